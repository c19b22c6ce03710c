// Fixed decimals and the exact quotient against MPFR: the decimals of the
// exact value rounded once, half away from zero (mpfr_round), and the exact
// quotient rounded once to 53 bits.
#include <gtest/gtest.h>

#include "numbers/double_bits.hpp"
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numbers/exact_fraction.hpp"
#include "numbers/fixed_decimals.hpp"
#include "numbers/number_scan.hpp"
#include "support/mpfr_caches.hpp"
#include "support/mpfr_number.hpp"

namespace numbers {
namespace {

using test_support::mpfr_number;

// value x 10^decimals is exact in 53 + 30 bits; mpfr_round takes it to the
// nearest whole number, halves away from zero, and its digits are the text.
std::string reference_fixed(double value, int decimals) {
    mpfr_number scaled(128, value);
    unsigned long power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    mpfr_mul_ui(scaled.get(), scaled.get(), power, MPFR_RNDN);
    mpfr_round(scaled.get(), scaled.get());
    char* digits = nullptr;
    mpfr_asprintf(&digits, "%.0Rf", scaled.get());
    std::string text = digits;
    mpfr_free_str(digits);
    if (text[0] == '-') text.erase(0, 1);
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
        text.insert(text.size() - places, 1, '.');
    }
    return (value < 0 && text.find_first_not_of("0.") != std::string::npos ? "-" : "") + text;
}

TEST(fixed_decimals_reference, random_doubles_of_every_magnitude_it_takes) {
    std::mt19937_64 random(26);
    for (int i = 0; i < 200000; ++i) {
        // Exponents from 2^-40 to 2^31, any significand, either sign.
        const int exponent = static_cast<int>(random() % 72) - 40;
        const double unit = std::ldexp(1.0, exponent);
        const double value = unit + std::ldexp(static_cast<double>(random() >> 12), exponent - 52);
        const double signed_value = (random() & 1) != 0 ? -value : value;
        const int decimals = static_cast<int>(random() % (most_fixed_decimals + 1));
        ASSERT_EQ(fixed_decimals(signed_value, decimals), reference_fixed(signed_value, decimals))
            << numbers::bit_cast<std::uint64_t>(signed_value) << " with " << decimals;
    }
}

// Values that are halves at the last decimal, and their neighbours on
// either side: k/2^j for small j are exact halves at 6 decimals.
TEST(fixed_decimals_reference, halves_and_their_neighbours) {
    for (int j = 1; j <= 20; ++j) {
        for (int k = 1; k < 200; k += 2) {
            const double half = std::ldexp(static_cast<double>(k), -j);
            for (const double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)})
                for (int decimals = 0; decimals <= most_fixed_decimals; ++decimals)
                    ASSERT_EQ(fixed_decimals(v, decimals), reference_fixed(v, decimals)) << v << " " << decimals;
        }
    }
}

double reference_quotient(std::uint64_t dividend, std::uint64_t divisor) {
    const auto set = [](mpfr_number& n, std::uint64_t v) {  // unsigned long may have 32 bits only
        mpfr_set_ui(n.get(), static_cast<unsigned long>(v >> 32), MPFR_RNDN);
        mpfr_mul_2ui(n.get(), n.get(), 32, MPFR_RNDN);
        mpfr_add_ui(n.get(), n.get(), static_cast<unsigned long>(v & 0xFFFFFFFFu), MPFR_RNDN);
    };
    mpfr_number p(64);
    mpfr_number q(64);
    mpfr_number quotient(53);
    set(p, dividend);
    set(q, divisor);
    mpfr_div(quotient.get(), p.get(), q.get(), MPFR_RNDN);
    return quotient.nearest_double();
}

TEST(nearest_quotient_reference, random_whole_numbers_of_every_length) {
    std::mt19937_64 random(2710);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t p = random() >> (random() % 64);
        const std::uint64_t q = (random() >> (random() % 64)) | 1;
        ASSERT_EQ(nearest_quotient(p, q), reference_quotient(p, q)) << p << " / " << q;
    }
}

// So that 27/10 and the text 2.7 are one number: every two-decimal entry,
// and every one of the entry's range with three and four decimals.
TEST(nearest_quotient_reference, equals_the_reading_of_the_same_decimal) {
    for (const std::uint64_t scale : {100U, 1000U, 10000U}) {
        for (std::uint64_t n = scale / 4; n < 32 * scale; ++n) {
            std::string text = std::to_string(n);
            const std::size_t places = std::to_string(scale).size() - 1;
            text.insert(text.size() - places, 1, '.');
            pending_float_error faults;
            const double read = scan_number(text, faults).value.to_double(faults);
            ASSERT_EQ(nearest_quotient(n, scale), read) << text;
            ASSERT_EQ(nearest_quotient(n, scale), reference_quotient(n, scale)) << text;
        }
    }
}

}  // namespace
}  // namespace numbers
