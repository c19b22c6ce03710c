// The field engine's shortcut against its general path (18 digits in extended
// arithmetic, then the layout): the very same text for every two-decimal entry
// the calculator accepts, every value its table shows, and many random values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calculator/transposition.hpp"
#include "numbers/fast_field.hpp"
#include "numbers/decimal/fast_value.hpp"
#include "numbers/double_bits.hpp"
#include "numbers/ten_powers.hpp"
#include "numbers/field_format.hpp"
#include "numbers/field_layout.hpp"
#include "numbers/number_digits.hpp"
#include "numbers/number_scan.hpp"
#include "support/two_decimal_entries.hpp"

namespace {

using numbers::field_description;

// "###.##", "##" and "+##", and a few other shapes the shortcut takes.
constexpr field_description value_field{6, 3, 2, true, false};
constexpr field_description base_field{2, 2, 0, false, false};
constexpr field_description shift_field{3, 2, 0, false, true};
constexpr field_description other_fields[] = {
    {5, 1, 3, true, false},   // #.###
    {6, 3, 1, true, true},    // +###.#
    {3, 0, 2, true, false},   // .##
    {1, 1, 0, false, false},  // #
    {13, 12, 0, false, false},
    {5, 1, 2, true, true},    // +#.##
};

std::string general(const field_description& field, double v) {
    return numbers::lay_out_field(field, numbers::number_to_digits(v));
}

// The engine's text with the shortcut, and whether they agree.
::testing::AssertionResult same_text(const field_description& field, double v) {
    const std::string expected = general(field, v);
    const std::string shown = numbers::format_value(field, v);
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "value " << std::hexfloat << v << std::defaultfloat << " (" << v
                                         << ") width " << field.width << ": shortcut '" << shown << "', general '"
                                         << expected << "'";
}

double read(const std::string& text) {
    numbers::pending_float_error faults;
    return numbers::scan_number(text, faults).value.to_double(faults);
}

TEST(fast_field, gives_the_general_text_for_every_two_decimal_entry_and_its_table) {
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const std::string& entry = two_decimal.text;
        const double calc_harm = read(entry);
        const calculator::transposition_result shift = calculator::compute_transposition(calc_harm);
        ASSERT_TRUE(same_text(value_field, calc_harm)) << entry;
        ASSERT_TRUE(same_text(base_field, shift.base_harm)) << entry;
        ASSERT_TRUE(same_text(shift_field, shift.transpose)) << entry;
        ASSERT_TRUE(same_text(shift_field, shift.detune)) << entry;
        for (int h = 1; h <= 63; ++h) ASSERT_TRUE(same_text(value_field, calculator::new_harm(shift, h))) << entry;
    }
}

TEST(fast_field, gives_the_general_text_for_random_values) {
    std::mt19937_64 random(20261223);
    std::uniform_real_distribution<double> table_range(0.0, 130.0);
    std::uniform_int_distribution<std::uint64_t> exponent(1023 - 13, 1023 + 38);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t{1} << 52) - 1);
    std::uniform_int_distribution<int> halves(0, 2'000'000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    const auto any_bits = [&] {
        const std::uint64_t bits = (exponent(random) << 52) | fraction(random) | ((random() & 1) << 63);
        return numbers::double_from_bits(bits);
    };
    // A few units in the last place from a decimal half, where the shortcut
    // has to decline or be right.
    const auto near_half = [&] {
        double v = (halves(random) + 0.5) / (random() % 2 == 0 ? 100.0 : 1000.0);
        for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n > 0 ? 1e9 : -1e9);
        return v;
    };
    // Every value in "###.##", and in one of the other fields in turn.
    const field_description fields[] = {base_field,      shift_field,     other_fields[0], other_fields[1],
                                        other_fields[2], other_fields[3], other_fields[4]};
    std::size_t turn = 0;
    for (int i = 0; i < 75'000; ++i) {
        for (const double v : {table_range(random), -table_range(random), any_bits(), near_half()}) {
            ASSERT_TRUE(same_text(value_field, v));
            ASSERT_TRUE(same_text(fields[turn++ % std::size(fields)], v));
        }
    }
}

// Values that lie exactly on a half at the last decimal shown: odd multiples
// of 2^-(r+1) for r decimals. The shortcut answers them itself, rounding away
// from zero, and must give the general path's text.
TEST(fast_field, gives_the_general_text_for_exact_halves) {
    const field_description fields[] = {value_field,     base_field,      shift_field,     other_fields[0],
                                        other_fields[1], other_fields[2], other_fields[3], other_fields[4],
                                        other_fields[5]};
    // Every exact half below 1000 of none to three decimals (odd multiples of
    // 1/2, 1/4, 1/8 and 1/16), in every field, with either sign.
    for (int q = 1; q < 8000; q += 2) {
        for (const double half : {q / 2.0, q / 4.0, q / 8.0, q / 16.0}) {
            for (const field_description& field : fields) {
                ASSERT_TRUE(same_text(field, half));
                ASSERT_TRUE(same_text(field, -half));
            }
        }
    }
    // The shortcut answers them, rather than leaving them to the general path.
    char text[numbers::fast_field_room];
    for (const double half : {0.125, 0.375, 1.625, 99.875, -0.125, -2.625})
        EXPECT_NE(numbers::fast_field_text(value_field, half, text), 0U) << half;
    for (const double half : {0.5, 1.5, 2.5, 10.5, -0.5, -2.5})
        EXPECT_NE(numbers::fast_field_text(shift_field, half, text), 0U) << half;
    // Odd multiples of 2^-(r+1) over the shortcut's whole range of
    // magnitudes, in every field, with either sign.
    std::mt19937_64 random(2512);
    std::uniform_int_distribution<int> octave(-3, 37);
    for (int i = 0; i < 200'000; ++i) {
        const field_description& field = fields[static_cast<std::size_t>(i) % std::size(fields)];
        const int r = static_cast<int>(field.decimal_positions);
        const int e = octave(random);
        // q odd with 2^(e+r) <= q < 2^(e+r+1): v = q * 2^-(r+1) near 2^(e-1).
        const int width = std::max(e + r + 1, 1);
        const std::uint64_t q = ((random() >> (64 - width)) | (std::uint64_t{1} << (width - 1))) | 1;
        const double v = std::ldexp(static_cast<double>(q), -(r + 1)) * (random() % 2 == 0 ? 1 : -1);
        ASSERT_TRUE(same_text(field, v));
    }
}

// Doubles a few units in the last place from a decimal half, j + 1/2 units of
// the last decimal shown, over the shortcut's whole range of magnitudes and
// every field: where the value's 18 digits may round to the half itself, the
// shortcut must decline, and elsewhere give the same text.
TEST(fast_field, gives_the_general_text_next_to_decimal_halves) {
    const field_description fields[] = {value_field,     base_field,      shift_field,     other_fields[0],
                                        other_fields[1], other_fields[2], other_fields[3], other_fields[4],
                                        other_fields[5]};
    std::mt19937_64 random(2513);
    std::uniform_int_distribution<int> digits(1, 15);
    std::uniform_int_distribution<int> ulps(-4, 4);
    for (int i = 0; i < 300'000; ++i) {
        const field_description& field = fields[static_cast<std::size_t>(i) % std::size(fields)];
        const auto r = static_cast<std::size_t>(field.decimal_positions);
        const std::uint64_t j = random() % numbers::fast_field::ten_powers[static_cast<std::size_t>(digits(random))];
        double v = (static_cast<double>(j) + 0.5) / static_cast<double>(numbers::fast_field::ten_to[r]);
        for (int n = ulps(random); n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n > 0 ? 1e300 : -1e300);
        ASSERT_TRUE(same_text(field, random() % 2 == 0 ? v : -v));
    }
}

// Formats the calculator does not use but the engine takes, with the texts
// its 18 digits give: a value just below a decimal half that those digits
// round up (the shortcut must decline it, not only exact halves), and a minus
// that takes the place of the plus sign, not a digit's.
TEST(fast_field, keeps_the_general_rounding_and_sign_in_other_formats) {
    struct shown {
        const char* format;
        double value;
        const char* text;
    };
    const shown cases[] = {
        {"#.###", 1.0605, "1.061"}, {"#.###", 2.0605, "2.061"}, {"+#.##", -0.25, "-0.25"},
        {"+#.##", 0.25, "+0.25"},   {"+#.##", -0.004, "-0.00"}, {"+##", -0.4, " -0"},
    };
    for (const shown& c : cases) {
        const auto field = numbers::sole_field(c.format);
        ASSERT_TRUE(field) << c.format;
        EXPECT_EQ(numbers::format_value(*field, c.value), c.text) << c.format << " " << c.value;
        EXPECT_TRUE(same_text(*field, c.value));
    }
}

// Exact halves, zeros, negative values rounding to zero and values that do
// not fit: the shortcut declines or agrees.
TEST(fast_field, gives_the_general_text_at_the_edges) {
    for (const double v : {0.0, -0.0, 0.125, -0.125, 0.005, 2.675, 1.005, 125.995, 99.995, 999.996, -0.001, -99.999,
                           0.4, 0.5, 15.5, 99.5, -0.4, 1e-300, 0x1p-11, 0x1p-12, 0x1p36, 0x1p36 - 1, 1e17,
                           1.0605, 2.0605, -0.25, 0.25, -0.004}) {
        EXPECT_TRUE(same_text(value_field, v));
        EXPECT_TRUE(same_text(base_field, v));
        EXPECT_TRUE(same_text(shift_field, v));
        for (const field_description& f : other_fields) EXPECT_TRUE(same_text(f, v));
    }
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        char text[numbers::fast_field_room];
        EXPECT_EQ(numbers::fast_field_text(value_field, v, text), 0U);
    }
}

}  // namespace

// The number reader's shortcut against the general path's arithmetic: the
// power of ten from scale10, then one product or quotient.
namespace {

bool same_bits(const numbers::extended& a, const numbers::extended& b) {
    return a.biased_exponent() == b.biased_exponent() && a.significand() == b.significand() &&
           a.negative() == b.negative();
}

numbers::extended general_value(std::uint64_t m, int k) {
    numbers::pending_float_error faults;
    const numbers::extended mm = numbers::extended::from_uint(m);
    if (k == 0) return mm;
    const numbers::extended power = numbers::scale10(numbers::extended::from_int(1), k > 0 ? k : -k, faults);
    return k > 0 ? numbers::multiply(mm, power, faults) : numbers::divide(mm, power, faults);
}

::testing::AssertionResult same_value(std::uint64_t m, int k) {
    const numbers::extended fast = numbers::decimal::fast_decimal_value(m, k);
    if (fast.is_zero()) return ::testing::AssertionSuccess();  // declined: the general path reads it
    const numbers::extended expected = general_value(m, k);
    if (same_bits(fast, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << m << "e" << k << ": shortcut " << std::hex << fast.biased_exponent()
                                         << ":" << fast.significand() << ", general " << expected.biased_exponent()
                                         << ":" << expected.significand();
}

TEST(fast_number, gives_the_general_value_for_every_two_decimal_entry) {
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const auto hundredths = static_cast<std::uint64_t>(two_decimal.hundredths);
        // "2.70" is M = 270 with k = -2; "2.7" is 27 with k = -1, and so on.
        // None of them lies near a tie: the shortcut answers for all.
        ASSERT_FALSE(numbers::decimal::fast_decimal_value(hundredths, -2).is_zero()) << hundredths;
        ASSERT_TRUE(same_value(hundredths, -2));
        if (hundredths % 10 == 0) {
            ASSERT_TRUE(same_value(hundredths / 10, -1));
        }
    }
}

TEST(fast_number, reads_every_two_decimal_entry_as_the_general_path_does) {
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const std::string& entry = two_decimal.text;
        numbers::pending_float_error faults;
        const numbers::extended read_value = numbers::scan_number(entry, faults).value;
        const numbers::extended expected = general_value(static_cast<std::uint64_t>(two_decimal.hundredths), -2);
        ASSERT_EQ(read_value, expected) << entry;
        ASSERT_EQ(read_value.to_double(faults), expected.to_double(faults)) << entry;
    }
}

TEST(fast_number, gives_the_general_value_for_random_digits_and_exponents) {
    std::mt19937_64 random(1223);
    std::uniform_int_distribution<int> digit_count(1, 18);
    std::uniform_int_distribution<int> exponent(-27, 27);
    for (int i = 0; i < 300'000; ++i) {
        std::uint64_t m = 0;
        for (int d = digit_count(random); d > 0; --d) m = m * 10 + random() % 10;
        if (m == 0) m = 1;
        ASSERT_TRUE(same_value(m, exponent(random)));
        // Round numbers and halves: quotients that are exact or sit on a tie.
        ASSERT_TRUE(same_value(m % 100'000 * 5 + 5, exponent(random)));
    }
    // The edges of the reach, and of the 32-bit M that takes the shorter product.
    for (int k = -27; k <= 27; ++k)
        for (const std::uint64_t m : {std::uint64_t{1}, std::uint64_t{5}, std::uint64_t{999'999'999'999'999'999},
                                      std::uint64_t{1} << 59, std::uint64_t{123'456'789'012'345'678},
                                      std::uint64_t{0xFFFF'FFFF}, std::uint64_t{0x1'0000'0000},
                                      std::uint64_t{0x8000'0000}, std::uint64_t{0x7FFF'FFFF}})
            ASSERT_TRUE(same_value(m, k));
    // Products m * 5^k of 65 bits that end in a 1: exact ties, rounded to even.
    std::uint64_t five_power = 1;
    for (int k = 1; k <= 27; ++k) {
        five_power *= 5;
        const std::uint64_t m = ((~std::uint64_t{0}) / five_power + 1) | 1;
        for (std::uint64_t step = 0; step < 8; step += 2) ASSERT_TRUE(same_value(m + step, k));
    }
}

// (a * b) mod p for p < 2^63, without a wider integer type.
std::uint64_t product_mod(std::uint64_t a, std::uint64_t b, std::uint64_t p) {
    std::uint64_t result = 0;
    for (a %= p; b != 0; b >>= 1) {
        if ((b & 1) != 0) result = (result + a) % p;
        a = (a + a) % p;
    }
    return result;
}

constexpr std::uint64_t ten_to_18 = 1'000'000'000'000'000'000;  // 10^18: up to 18 digits

// ceil(5^j x 2^s) for a power p = 5^j, or 10^18 where that is larger: the
// bounds of the m below in integers, exactly, on every host.
std::uint64_t ceiling_of_scaled(std::uint64_t p, int s) {
    if (s >= 0) return s >= 63 || p > (ten_to_18 >> s) ? ten_to_18 : std::min(p << s, ten_to_18);
    if (s <= -64) return 1;
    const std::uint64_t below = p >> -s;
    return (below << -s) == p ? below : below + 1;
}

// Quotients m / 10^j as near a rounding half as they come: with the extended
// significand S = m * 2^a / 5^j (a = 63 - e - j for 2^e <= m / 10^j < 2^(e+1)),
// the part of S below the unit is (m * 2^a mod 5^j) / 5^j, which is nearest to
// one half for m * 2^a = (5^j +- 1) / 2 mod 5^j, 1 / (2 * 5^j) away. A shortcut
// that kept too few bits of the reciprocal would round these the other way.
TEST(fast_number, gives_the_general_value_next_to_rounding_halves) {
    int checked = 0;
    for (int j = 1; j <= 27; ++j) {
        std::uint64_t five_power = 1;
        for (int i = 0; i < j; ++i) five_power *= 5;
        const std::uint64_t half_inverse = (five_power + 1) / 2;  // 1/2 mod 5^j
        for (int e = -100; e <= 60; ++e) {
            const int a = 63 - e - j;
            if (a < 0) continue;
            // m from 2^e x 10^j = 5^j x 2^(e + j) up to twice that, below 10^18.
            const std::uint64_t low = ceiling_of_scaled(five_power, e + j);
            const std::uint64_t high = ceiling_of_scaled(five_power, e + j + 1);
            if (high <= 1 || low >= ten_to_18) continue;
            std::uint64_t inverse = 1;  // 1/2^a mod 5^j
            for (int i = 0; i < a; ++i) inverse = product_mod(inverse, half_inverse, five_power);
            for (const std::uint64_t near_half : {(five_power - 1) / 2, (five_power + 1) / 2}) {
                const std::uint64_t m0 = product_mod(near_half, inverse, five_power);
                // The first t with m0 + t 5^j >= low, and three more.
                const auto p = static_cast<std::int64_t>(five_power);
                const std::int64_t gap = static_cast<std::int64_t>(low) - static_cast<std::int64_t>(m0);
                const std::int64_t first = gap >= 0 ? (gap + p - 1) / p : -(-gap / p);
                for (std::int64_t t = first < 0 ? 0 : first; t < first + 4; ++t) {
                    if (m0 >= ten_to_18 || static_cast<std::uint64_t>(t) > (ten_to_18 - m0) / five_power) break;  // past 10^18
                    const std::uint64_t m = m0 + static_cast<std::uint64_t>(t) * five_power;
                    if (m < low || m >= high || m >= ten_to_18 || m < 1) break;
                    ASSERT_TRUE(same_value(m, -j));
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);  // the construction found its cases
}

// The reader's shortcut for plain digits with a point and an exponent, such as
// "2.70" or "2.5E-1", against its general reading, which the same number
// takes with 19 more leading zeros: they count against the shortcut's 18
// digits, but not as significant digits.
::testing::AssertionResult read_alike(const std::string& text) {
    numbers::pending_float_error faults;
    const numbers::scanned_number plain = numbers::scan_number(text, faults);
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::string padded = text.substr(0, sign) + std::string(19, '0') + text.substr(sign);
    const numbers::scanned_number general = numbers::scan_number(padded, faults);
    if (same_bits(plain.value, general.value) && plain.consumed + 19 == general.consumed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << text << "': " << std::hex << plain.value.biased_exponent() << ":"
                                         << plain.value.significand() << " of " << std::dec << plain.consumed
                                         << " bytes, with the zeros " << std::hex << general.value.biased_exponent()
                                         << ":" << general.value.significand() << " of " << std::dec
                                         << general.consumed;
}

TEST(fast_number, reads_every_entry_and_table_value_as_its_general_reading) {
    for (const test_support::two_decimal_entry& two_decimal : test_support::two_decimal_entries()) {
        const std::string& entry = two_decimal.text;
        ASSERT_TRUE(read_alike(entry));
        const calculator::transposition_result shift = calculator::compute_transposition(read(entry));
        for (int h = 1; h <= 63; ++h) {
            const std::string shown = numbers::format_value(value_field, calculator::new_harm(shift, h));
            ASSERT_TRUE(read_alike(shown.substr(shown.find_first_not_of(' '))));
        }
    }
}

// Exponents beyond the shortcut's reach: the power of ten from the table of
// the doubles' powers and from scale10 beyond it, with the general reading's
// M and k, and near the ends of the decimal range the general reading itself.
TEST(fast_number, reads_far_exponents_as_the_general_arithmetic_gives_them) {
    for (const std::uint64_t m : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{31'99},
                                  std::uint64_t{123'456'789'012'345'678}, std::uint64_t{999'999'999'999'999'999}}) {
        for (int k = -700; k <= 700; ++k) {
            const std::string text = std::to_string(m) + "E" + std::to_string(k);
            numbers::pending_float_error faults;
            const numbers::scanned_number read_number = numbers::scan_number(text, faults);
            const numbers::extended expected = general_value(m, k);
            ASSERT_TRUE(same_bits(read_number.value, expected)) << text;
            ASSERT_EQ(read_number.consumed, text.size()) << text;
            ASSERT_EQ(faults.peek(), 0) << text;
        }
    }
    for (const char* text : {"1E4899", "1E-4899", "9.9E4900", "1E4900", "1E-4900", "123456789012345678E4914",
                             "0.000000000000000001E-4914", "1E4931", "1.2E4932", "1E-4950", "-5E-4960", "1E9999",
                             "1E99999", "4.5E-399", "2.7D360", "2.7D361", "-2.7d-361", "31.99E4000"})
        ASSERT_TRUE(read_alike(text));
    // 19 digits, of which the general reading keeps 18; with a leading zero
    // they go to the general reading.
    for (const char* text : {"69993141.42012793579", ".1234567890123456789", "1234567890123456789",
                             "-9999999999999999999E-30", "1000000000000000001D5", "9.999999999999999999E4880",
                             "1.234567890123456789E-4890", "0.123456789012345678", "0123456789012345678",
                             "1234567890123456789.", "1234567890123456789E", "5.000000000000000005e-1x"})
        ASSERT_TRUE(read_alike(text));
}

TEST(fast_number, reads_random_plain_numbers_as_their_general_reading) {
    std::mt19937_64 random(25);
    std::uniform_int_distribution<int> digit_count(1, 21);  // beyond the 18 the shortcut takes
    for (int i = 0; i < 300'000; ++i) {
        std::string text = random() % 4 == 0 ? (random() % 2 == 0 ? "-" : "+") : "";
        const int count = digit_count(random);
        const int point = static_cast<int>(random() % static_cast<std::uint64_t>(count + 2)) - 1;  // -1: none
        const bool leading_zeros = random() % 4 == 0;
        for (int d = 0; d < count; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + (leading_zeros && d < count / 2 ? 0 : random() % 10));
        }
        if (point == count) text += '.';
        // An exponent part as often as not, with or without a sign and digits.
        if (random() % 2 == 0) {
            text += "EeDd"[random() % 4];
            if (random() % 3 == 0) text += random() % 2 == 0 ? '-' : '+';
            for (int d = static_cast<int>(random() % 6); d > 0; --d) text += static_cast<char>('0' + random() % 10);
        }
        ASSERT_TRUE(read_alike(text));
    }
}

}  // namespace
