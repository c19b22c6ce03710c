# The results at a detune step's edge hang on every double step rounding to
# double. A target whose compiler carries doubles in a wider format
# (FLT_EVAL_METHOD 2: long double, as the x87 unit of 32-bit x86 does by
# default) or does not say how it evaluates them (-1) would give other settings
# near an edge than every other build, so it is refused here, before anything
# is built. 0 (each type in itself) and 1 (float in double) keep doubles
# double. The check runs with the flags the build uses, again whenever they
# change.
include(CheckCXXSourceCompiles)

function(partialshift_flt_eval_method_is value result)
  string(MD5 flags_key "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE}}")
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("
    #include <cfloat>
    static_assert(${value});
    int main() { return 0; }" PARTIALSHIFT_FLT_EVAL_${result}_${flags_key})
  set(${result} ${PARTIALSHIFT_FLT_EVAL_${result}_${flags_key}} PARENT_SCOPE)
endfunction()

partialshift_flt_eval_method_is("FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1" doubles_are_double)
if(NOT doubles_are_double)
  partialshift_flt_eval_method_is("FLT_EVAL_METHOD == 2" doubles_in_long_double)
  if(doubles_in_long_double)
    set(how "carries doubles in long double (FLT_EVAL_METHOD 2)")
  else()
    set(how "does not evaluate doubles as double (FLT_EVAL_METHOD is neither 0 nor 1)")
  endif()
  message(FATAL_ERROR
    "${CMAKE_CXX_COMPILER} with the flags \"${CMAKE_CXX_FLAGS}\" ${how}: the detune near a step edge "
    "would differ from every other build. On 32-bit x86 work doubles in SSE2: add -msse2 -mfpmath=sse "
    "to CMAKE_CXX_FLAGS (cmake/i686-linux-gnu.cmake and cmake/mingw-w64-i686.cmake do).")
endif()
message(STATUS "Doubles evaluated as double (FLT_EVAL_METHOD 0 or 1)")
