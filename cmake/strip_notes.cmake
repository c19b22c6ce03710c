# Run by cpack on the staged files before it packs them, after its own strip:
# the programs and shared libraries lose the compilers' .comment notes as well,
# which nothing reads at run time (Debian's own packaging drops them the same
# way). Links to a library are left to the file they name.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/(bin/[^/]+|lib/(.+/)?lib[^/]+\\.so(\\.[0-9]+)*)$")
foreach(binary IN LISTS staged)
  if(NOT IS_SYMLINK "${binary}")
    execute_process(COMMAND "${CPACK_PARTIALSHIFT_OBJCOPY}" --remove-section=.comment "${binary}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
