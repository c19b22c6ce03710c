#pragma once
// A double's bits as an integer and back, and the fields of the format: the
// sign bit, 11 bits of biased exponent and 52 bits of fraction below an
// implicit leading 1.
#include <cstdint>

namespace numbers {

// The bits of a value as another type of the same size, as std::bit_cast
// gives them; through the compiler's builtin, since not every standard library
// we build with has std::bit_cast yet (emscripten's libc++).
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

constexpr std::uint64_t bits_of(double value) { return bit_cast<std::uint64_t>(value); }
constexpr double double_from_bits(std::uint64_t bits) { return bit_cast<double>(bits); }

namespace double_format {
inline constexpr int fraction_bits = 52;
inline constexpr int exponent_bias = 1023;
inline constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
inline constexpr std::uint64_t hidden_bit = std::uint64_t{1} << fraction_bits;  // the implicit leading 1
inline constexpr int max_biased_exponent = 0x7FF;  // infinities and NaNs
inline constexpr std::uint64_t infinity_bits = std::uint64_t{max_biased_exponent} << fraction_bits;
}  // namespace double_format

}  // namespace numbers
