# The Windows package: a .zip to unpack anywhere, the program beside its README
# and its manual page as plain text, made by cpack (the windows package
# preset). The program links the GCC run time statically, so it needs no DLL
# beyond the system's.
find_program(PARTIALSHIFT_GROFF groff REQUIRED)
# UTF-8 text without overstrikes (the page names a glyph beyond ASCII), as
# Notepad and every other Windows text viewer show it.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/partialshift.txt
  COMMAND ${PARTIALSHIFT_GROFF} -man -Tutf8 -P-cbou ${PROJECT_BINARY_DIR}/doc/partialshift.1
    > ${PROJECT_BINARY_DIR}/doc/partialshift.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/partialshift.1.in
  VERBATIM)
add_custom_target(manual_text ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/partialshift.txt)

install(TARGETS partialshift RUNTIME DESTINATION .)
install(FILES README.md doc/copyright DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/doc/partialshift.txt DESTINATION .)

set(CPACK_PACKAGE_NAME partialshift)
set(CPACK_PACKAGE_VENDOR "partialshift maintainers")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
include(CPack)
