# Replays the seed corpus and every kept crash input of each fuzz target as an
# ordinary test, through the same LLVMFuzzerTestOneInput, built by the normal
# compiler with the preset's sanitizers.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(name IN LISTS partialshift_fuzz_targets)
  if(NOT PARTIALSHIFT_TERMINAL_TESTS AND test_support IN_LIST partialshift_fuzz_library_${name})
    continue()  # reads the terminal through the emulator
  endif()
  if(NOT PARTIALSHIFT_MPFR_TESTS AND extended_reference IN_LIST partialshift_fuzz_library_${name})
    message(STATUS "No MPFR for the target: fuzz_replay_${name} is left to the native build")
    continue()
  endif()
  set(built_here ON)
  foreach(library IN LISTS partialshift_fuzz_library_${name})
    if(NOT TARGET ${library})
      set(built_here OFF)  # a platform this build has not (the terminal on Windows)
    endif()
  endforeach()
  if(NOT built_here)
    continue()
  endif()
  list(TRANSFORM partialshift_fuzz_sources_${name} PREPEND ${CMAKE_CURRENT_LIST_DIR}/ OUTPUT_VARIABLE sources)
  add_executable(fuzz_replay_${name}
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp
    ${sources}
    ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE ${partialshift_fuzz_library_${name}} partialshift_warnings)
  add_test(NAME fuzz_replay_${name}
    COMMAND fuzz_replay_${name}
      ${CMAKE_CURRENT_LIST_DIR}/corpus/${name}
      ${CMAKE_CURRENT_LIST_DIR}/regressions/${name})
  # A target that waits for a key the program never gives fails, in time.
  set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 120)
endforeach()
