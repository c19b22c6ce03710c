# The date a build stamps on what it makes (the manual page's date, the times
# of the files in the packages), so that the same sources give the same bytes:
# SOURCE_DATE_EPOCH when the caller sets it; else, in a git checkout, the time
# of its last commit; else, in a source release, the time git wrote into
# cmake/source_date_epoch when it packed it. Only a copy without either falls
# back to the clock. The date chosen is put into the environment, where
# string(TIMESTAMP) and cpack take it.
set(source_date_file ${PROJECT_SOURCE_DIR}/cmake/source_date_epoch)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE top RESULT_VARIABLE failed
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # Only this project's own checkout: a release unpacked inside some other
    # repository must not take that one's date.
    if(NOT failed AND top STREQUAL PROJECT_SOURCE_DIR)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commit_time
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
      endif()
    endif()
  endif()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS ${source_date_file})
  file(STRINGS ${source_date_file} packed_time LIMIT_COUNT 1)
  if(packed_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${packed_time})
  endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(PARTIALSHIFT_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  message(STATUS "No SOURCE_DATE_EPOCH, git checkout or packed date: the build is stamped with today's date")
  string(TIMESTAMP PARTIALSHIFT_SOURCE_DATE_EPOCH "%s" UTC)
endif()
