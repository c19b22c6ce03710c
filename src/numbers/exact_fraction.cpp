#include "numbers/exact_fraction.hpp"

#include <cmath>

namespace numbers {

double nearest_quotient(std::uint64_t dividend, std::uint64_t divisor) {
    if (dividend == 0) return 0;
    // The quotient's leading 54 bits in `kept` (53 for the double and one to
    // round by), x 2^exponent; `sticky` tells whether anything is left below.
    constexpr std::uint64_t low = std::uint64_t{1} << 53;
    constexpr std::uint64_t high = std::uint64_t{1} << 54;
    std::uint64_t kept = dividend / divisor;
    std::uint64_t remainder = dividend % divisor;
    int exponent = 0;
    bool sticky = false;
    while (kept >= high) {
        sticky = sticky || (kept & 1) != 0;
        kept >>= 1;
        ++exponent;
    }
    while (kept < low) {
        // The next bit of the quotient by long division: twice the remainder
        // against the divisor, compared without forming 2 x remainder, which
        // may not fit 64 bits.
        const bool bit = remainder >= divisor - remainder;
        remainder = bit ? remainder - (divisor - remainder) : remainder * 2;
        kept = kept * 2 + (bit ? 1 : 0);
        --exponent;
    }
    sticky = sticky || remainder != 0;

    std::uint64_t significand = kept >> 1;
    const bool round_bit = (kept & 1) != 0;
    if (round_bit && (sticky || (significand & 1) != 0)) ++significand;  // may reach 2^53: still exact
    // Every quotient lies between 2^-64 and 2^64, where a double is normal
    // and scaling it by a power of two is exact.
    return std::ldexp(static_cast<double>(significand), exponent + 1);
}

}  // namespace numbers
