#pragma once
// The build machine's x87 80-bit long double as the reference for the extended
// type: moving values between the two bit for bit.
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "console/extended.hpp"

namespace console::x87 {

inline constexpr bool present = LDBL_MANT_DIG == 64 && sizeof(long double) >= 10;
inline constexpr const char* absent = "long double is not the 80-bit extended format here; nothing to compare with";

inline long double to_hardware(const extended& x) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.significand();
    const auto top = static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biased_exponent());
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &top, 2);
    long double result = 0;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

inline extended from_hardware(long double value) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand = 0;
    std::uint16_t top = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    return extended::from_parts((top & 0x8000) != 0, static_cast<std::uint16_t>(top & 0x7FFF), significand);
}

}  // namespace console::x87
