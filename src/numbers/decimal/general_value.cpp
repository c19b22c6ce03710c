/*
 * Settles zero and out-of-range numbers from M's digit count and k alone, then scales M by a power
 * of ten and applies the sign last.
 */
#include "numbers/decimal/general_value.hpp"

#include <cstdint>

#include "numbers/ten_powers.hpp"

namespace numbers::decimal {
namespace {

int digit_count(std::uint64_t m) {
    int count = 1;
    for (; m >= 10; m /= 10) ++count;
    return count;
}

}  // namespace

extended general_decimal_value(bool negative, std::uint64_t m, int k, pending_float_error& faults) {
    // Needed first: digit_count(0) is 1, so a zero M with a large k would read as 2^127.
    if (m == 0) return extended::from_parts(negative, 0, 0);
    // The number is 0.d1 d2 ... x 10^point_place, d1 the first digit of M.
    const int point_place = k + digit_count(m);
    // For example, M = 25 with k = 4931 gives 4933 and stops here.
    if (point_place >= decimal_range)
        return extended::from_parts(negative, extended::exponent_bias + 127, std::uint64_t{1} << 63);
    if (point_place <= -decimal_range) return extended::from_parts(negative, 0, 0);

    const extended exact_m = extended::from_uint(m);  // exact: below 10^18
    if (k == 0) return negative ? exact_m.negated() : exact_m;
    const extended power = power_of_ten(k > 0 ? k : -k, faults);
    // A negative power of ten has no exact binary form, so multiplying by one would add a
    // rounding.
    const extended value = k > 0 ? multiply(exact_m, power, faults) : divide(exact_m, power, faults);
    return negative ? value.negated() : value;
}

}  // namespace numbers::decimal
