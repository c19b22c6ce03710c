# The Windows package: a .zip to unpack anywhere, the program beside a short
# readme for its users, its manual page and its licence, all three as text with
# Windows line ends; made by cpack (the windows package preset). The program
# links the GCC run time statically, so it needs no DLL beyond the system's.
find_program(PARTIALSHIFT_GROFF groff REQUIRED)
set(zip_texts ${PROJECT_BINARY_DIR}/zip)
# UTF-8 text without overstrikes (the page names a glyph beyond ASCII), as
# Notepad and every other Windows text viewer show it.
add_custom_command(OUTPUT ${zip_texts}/partialshift.txt
  COMMAND ${PARTIALSHIFT_GROFF} -man -Tutf8 -P-cbou ${PROJECT_BINARY_DIR}/doc/partialshift.1
    > ${PROJECT_BINARY_DIR}/doc/partialshift.txt
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_BINARY_DIR}/doc/partialshift.txt -DOUTPUT=${zip_texts}/partialshift.txt
    -P ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/partialshift.1.in ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  VERBATIM)
set(zip_files ${zip_texts}/partialshift.txt)
foreach(pair IN ITEMS "doc/windows-readme.txt|README.txt" "LICENSE|LICENSE.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${zip_texts}/${target}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/${source} -DOUTPUT=${zip_texts}/${target}
      -P ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
    VERBATIM)
  list(APPEND zip_files ${zip_texts}/${target})
endforeach()
add_custom_target(zip_texts ALL DEPENDS ${zip_files})

install(TARGETS partialshift RUNTIME DESTINATION .)
install(FILES ${zip_files} DESTINATION .)

set(CPACK_PACKAGE_NAME partialshift)
set(CPACK_PACKAGE_VENDOR "the partialshift developers")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
include(${CMAKE_CURRENT_LIST_DIR}/package_date.cmake)
include(CPack)
