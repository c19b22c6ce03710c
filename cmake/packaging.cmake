# How the program is shipped. The packages: a Debian package and a tarball of
# what `cmake --install` installs, made by cpack (the package preset). The
# binary is stripped and, in the packages, the manual page and the changelog
# are compressed as Debian wants them. A static build (the static preset) runs
# on systems with an older C library than the one it was built with.
option(PARTIALSHIFT_STATIC "Link the program fully statically" OFF)
if(PARTIALSHIFT_STATIC)
  target_link_options(partialshift PRIVATE -static)
endif()

set(CPACK_PACKAGE_NAME partialshift)
set(CPACK_PACKAGE_VENDOR "the partialshift developers")
set(CPACK_PACKAGE_CONTACT "the partialshift developers <maintainers@users.noreply.c-seed-b20f2f28.example>")

# Debian's changelog from NEWS.md; the copyright file holds the licence.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog
  COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS.md -DOUTPUT=${PROJECT_BINARY_DIR}/doc/changelog
    -DPACKAGE=${CPACK_PACKAGE_NAME} -DMAINTAINER=${CPACK_PACKAGE_CONTACT}
    -P ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog)
install(FILES doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "harmonic shift calculator for the ORVEX Q7200 synthesizer")
set(CPACK_PACKAGE_DESCRIPTION [=[
A player types a frequency ratio between 0.25 and 31.99, such as 2.7; the
program refers it to a power-of-two harmonic and shows the transposition in
semitones and the fine detune in steps of 50/63 cent that make one harmonic of
a Q7200 voice sound at that ratio, with harmonics 1 to 63 after the shift, on
a 25x80 colour text screen in the terminal. The results are exact and the same
on every machine.]=])
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
if(PARTIALSHIFT_STATIC)
  string(APPEND CPACK_PACKAGE_FILE_NAME "-static")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_documents.cmake ${CMAKE_CURRENT_LIST_DIR}/strip_notes.cmake)
set(CPACK_PARTIALSHIFT_OBJCOPY ${CMAKE_OBJCOPY})
include(${CMAKE_CURRENT_LIST_DIR}/package_date.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
