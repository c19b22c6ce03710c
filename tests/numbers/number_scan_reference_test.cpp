// Number reading against IEEE extended arithmetic as MPFR emulates it, on every
// host: a decimal whose power of ten is exact (10^k, |k| <= 27, since 5^27 fits
// 64 bits) reads as one rounding of M x 10^k, M its first 18 significant
// digits (the rest are dropped, not rounded), which is the correctly rounded
// extended value of M x 10^k.
#include "numbers/number_scan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "support/extended_reference.hpp"
#include "support/mpfr_caches.hpp"

using test_support::describe;

namespace numbers {
namespace {

// A decimal text in any of the forms the reader takes, and the value of its
// first 18 significant digits as MPFR reads it ("-123e-7").
struct decimal_case {
    std::string text;
    std::string value;
};

decimal_case random_decimal(std::mt19937_64& random) {
    const std::size_t count = 1 + random() % 24;  // significant digits, some beyond the 18 kept
    std::string significant(1, static_cast<char>('1' + random() % 9));
    while (significant.size() < count) significant += static_cast<char>('0' + random() % 10);
    const std::string digits = std::string(random() % 4, '0') + significant;  // leading zeros

    decimal_case c;
    long places_after_point = 0;
    switch (random() % 3) {
        case 0: c.text = digits; break;  // no point
        case 1: c.text = digits + "."; break;
        default: {
            const std::size_t point = random() % (digits.size() + 1);
            c.text = digits.substr(0, point) + "." + digits.substr(point);
            places_after_point = static_cast<long>(digits.size() - point);
        }
    }
    const std::size_t kept = count < 18 ? count : 18;
    // The value is significant[0, kept) x 10^k: k from the point, the dropped
    // digits and an exponent chosen to keep |k| <= 27.
    const long k_without_exponent = static_cast<long>(count - kept) - places_after_point;
    const long k = static_cast<long>(random() % 55) - 27;
    const long exponent = k - k_without_exponent;
    if (exponent != 0 || random() % 2 == 0) {
        const char letters[] = {'E', 'e', 'D', 'd'};
        c.text += letters[random() % 4];
        if (exponent < 0) c.text += '-';
        else if (random() % 2 == 0) c.text += '+';
        c.text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    const bool negative = random() % 2 == 0;
    if (negative) c.text = "-" + c.text;
    else if (random() % 4 == 0) c.text = "+" + c.text;
    c.value = (negative ? "-" : "") + significant.substr(0, kept) + "e" + std::to_string(k);
    return c;
}

TEST(scan_number_against_reference, reads_decimals_with_an_exact_power_of_ten_correctly_rounded) {
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 200000; ++i) {
        const decimal_case c = random_decimal(random);
        pending_float_error faults;
        const scanned_number got = scan_number(c.text, faults);
        const extended want = test_support::reference_decimal(c.value);
        ASSERT_EQ(got.consumed, c.text.size()) << c.text;
        ASSERT_EQ(faults.peek(), 0) << c.text;
        ASSERT_TRUE(got.value.negative() == want.negative() && got.value.biased_exponent() == want.biased_exponent() &&
                    got.value.significand() == want.significand())
            << c.text << " reads as " << describe(got.value) << ", the reference gives " << describe(want);
    }
}

}  // namespace
}  // namespace numbers
