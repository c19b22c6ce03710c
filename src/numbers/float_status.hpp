#pragma once
// Whether this machine keeps floating-point status flags, and the flag bits the
// fault rules work with. Where <cfenv> defines the three live faults the bits
// are the hardware's and a step's faults are read from the status; elsewhere
// (WebAssembly has no status flags) the bits are our own and the faults are told
// from each step's operands and result.
#include <cfenv>

namespace numbers::float_flag {

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
inline constexpr bool in_hardware = true;
inline constexpr int invalid = FE_INVALID;
inline constexpr int division_by_zero = FE_DIVBYZERO;
inline constexpr int overflow = FE_OVERFLOW;
#else
inline constexpr bool in_hardware = false;
inline constexpr int invalid = 1;
inline constexpr int division_by_zero = 2;
inline constexpr int overflow = 4;
#endif

inline constexpr int live = invalid | division_by_zero | overflow;

}  // namespace numbers::float_flag
