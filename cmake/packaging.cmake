# How the program is shipped. The packages: a Debian package and a tarball of
# what `cmake --install` installs, made by cpack (the package preset). The
# binary is stripped and, in the packages, the manual page and the changelog
# are compressed as Debian wants them. A static build (the static preset) runs
# on systems with an older C library than the one it was built with.
option(PARTIALSHIFT_STATIC "Link the program fully statically" OFF)
if(PARTIALSHIFT_STATIC)
  target_link_options(partialshift PRIVATE -static)
endif()

install(FILES doc/copyright doc/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Each Debian package carries the copyright and the changelog in a folder of
# its own name.
foreach(component IN ITEMS library development)
  set(name libpartialshift0)
  if(component STREQUAL development)
    set(name libpartialshift-dev)
  endif()
  install(FILES doc/copyright doc/changelog DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name} COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME partialshift)
set(CPACK_PACKAGE_VENDOR "partialshift maintainers")
set(CPACK_PACKAGE_CONTACT "partialshift maintainers <maintainers@users.noreply.c-seed-b20f2f28.example>")
set(partialshift_summary "harmonic shift calculator for the ORVEX Q7200 synthesizer")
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
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_documents.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Three Debian packages: the program (which links the layers statically and
# needs no library package), the shared library, and what a developer builds
# against it (header, archive, pkg-config and CMake files, the manual page).
# The tarballs hold all three.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program library development)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME partialshift)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libpartialshift0)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# The shlibs file, and the loader's cache refreshed by the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libpartialshift-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libpartialshift0 (= ${PROJECT_VERSION})")
# Each package's description starts with its own synopsis, which cpack takes
# from the first line when no summary for all of them is set.
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${partialshift_summary}\n${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION [=[exact transposition arithmetic of partialshift (shared library)
The settings that make one harmonic of an ORVEX Q7200 voice sound at a
frequency ratio, as the partialshift calculator works them out: the same
routines, so patch editors get the calculator's numbers to the last bit.
This package holds the shared library.]=])
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [=[exact transposition arithmetic of partialshift (development files)
The settings that make one harmonic of an ORVEX Q7200 voice sound at a
frequency ratio, as the partialshift calculator works them out: the same
routines, so patch editors get the calculator's numbers to the last bit.
This package holds the C header, the static library, the pkg-config and CMake
package files and the manual page.]=])
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

include(CPack)
