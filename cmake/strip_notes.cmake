# Run by cpack on the staged files before it packs them, after its own strip:
# the programs lose the compilers' .comment notes as well, which nothing reads
# at run time (Debian's own packaging drops them the same way).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/bin/[^/]+$")
foreach(program IN LISTS staged)
  execute_process(COMMAND "${CPACK_PARTIALSHIFT_OBJCOPY}" --remove-section=.comment "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
