# Replays the seed corpus and every kept crash input of each fuzz target as an
# ordinary test, through the same LLVMFuzzerTestOneInput, built by the normal
# compiler with the preset's sanitizers.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
list(LENGTH partialshift_fuzz_targets fuzz_count)
math(EXPR fuzz_last "${fuzz_count} - 1")
foreach(i RANGE 0 ${fuzz_last} 2)
  math(EXPR j "${i} + 1")
  list(GET partialshift_fuzz_targets ${i} name)
  list(GET partialshift_fuzz_targets ${j} uses)
  string(REPLACE "+" ";" uses ${uses})
  list(POP_FRONT uses library)
  add_executable(fuzz_replay_${name}
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE ${library} partialshift_warnings)
  if("vterm" IN_LIST uses)
    target_link_libraries(fuzz_replay_${name} PRIVATE PkgConfig::VTERM)
  endif()
  add_test(NAME fuzz_replay_${name}
    COMMAND fuzz_replay_${name}
      ${CMAKE_CURRENT_LIST_DIR}/corpus/${name}
      ${CMAKE_CURRENT_LIST_DIR}/regressions/${name})
endforeach()
