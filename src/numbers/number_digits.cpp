#include "numbers/number_digits.hpp"

#include <cmath>
#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"
#include "numbers/ten_powers.hpp"

namespace numbers {

namespace {
const extended ten_to_17 = extended::from_uint(100'000'000'000'000'000ULL);
}  // namespace

digit_string number_to_digits(double v) {
    digit_string out;
    out.negative = v < 0;  // false for negative zero and NaN
    if (v == 0 || !std::isfinite(v)) return out;

    // Faults of the conversion are never reported: even the largest doubles
    // stay far inside the extended range, and whatever the scaling records
    // ends here.
    pending_float_error scratch;
    const ten_powers& table = ten_power_table();

    const extended magnitude = extended::from_double(v).magnitude();
    // k estimates the decimal exponent from the binary one: 19728 / 65536 lies
    // just below log10 2, and the shift of a signed value floors.
    const std::int32_t e = magnitude.binary_exponent();
    std::int32_t k = (e * std::int32_t{19728}) >> 16;

    extended y = scale10(magnitude, 17 - k, scratch).rounded_to_integer();
    if (y >= table.e18) {  // the estimate was one low: 19 digits
        y = divide(y, extended::from_uint(table.exact[1]), scratch);
        ++k;
    } else if (y < ten_to_17) {
        // For negative e the estimate can be one high instead (e x 19728/65536
        // then lies above e x log10 2): 17 digits. Scale once more from |v|.
        --k;
        y = scale10(magnitude, 17 - k, scratch).rounded_to_integer();
    }
    std::uint64_t n = y.rounded_to_integer().integer_magnitude();
    for (std::size_t i = digit_string::significant_digits; i-- > 0;) {
        out.digits[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    out.exponent = k + 1;
    return out;
}

}  // namespace numbers
