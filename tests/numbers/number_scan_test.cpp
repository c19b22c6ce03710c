// Reading numbers from an entered line, down to the double the caller stores.
#include "numbers/number_scan.hpp"
#include "console/numeric_item.hpp"
#include "numbers/double_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace numbers {
namespace {

// Bytes beyond the capacity are cut off, and a zero byte inside the text survives because the
// length is set separately. The terminator goes to text[length], so a full line needs room for one
// byte more than the capacity. The read position stays as a new input_line has it.
console::input_line line_of(std::string_view bytes) {
    console::input_line line;
    const std::size_t length = bytes.size() < console::input_line::capacity ? bytes.size() : console::input_line::capacity;
    std::memcpy(line.text.data(), bytes.data(), length);
    line.text[length] = 0;
    line.length = length;
    return line;
}

// What the caller stores for a line: the first item rounded to a double.
struct stored_item {
    double value;
    std::uint8_t fault;
};

// One fault record passes through both the reading and the narrowing to double, so a fault from
// either shows. 2E308 needs this: it fits the extended format and overflows only in to_double.
stored_item store_first_item(std::string_view bytes) {
    console::input_line line = line_of(bytes);
    pending_float_error faults;
    const extended item = console::read_numeric_item(line, faults);
    const double value = item.to_double(faults);
    return {value, faults.peek()};
}

struct typed_case {
    std::string line;  // the bytes as typed; keys without a character are byte 0
    double result;
    std::uint8_t fault;
};

// What a number past the top of the decimal range reads as, without a fault. 1E400 is still inside
// that range, so it stays an extended value and overflows on becoming a double.
const double two_to_127 = std::ldexp(1.0, 127);

// The sign counts even when no number follows it, hence -0.0 for "-" and "--4". Radix numbers keep
// their low 16 bits as a signed value: &HFFFF is -1, &H8000 is -32768 and &H10000 is 0. A digit
// outside the radix ends the number, so "&18" is octal 1.
const typed_case typed_lines[] = {
    {"", 0.0, 0},
    {"     ", 0.0, 0},
    {"abc", 0.0, 0},
    {".", 0.0, 0},
    {"+", 0.0, 0},
    {"E5", 0.0, 0},
    {"+-4", 0.0, 0},
    {"-", -0.0, 0},
    {"-0", -0.0, 0},
    {"--4", -0.0, 0},
    {"-&H10", -0.0, 0},
    {"4.5", 4.5, 0},
    {"  4.5  ", 4.5, 0},
    {"+4.5", 4.5, 0},
    {"4.5abc", 4.5, 0},
    {"4.5.6", 4.5, 0},
    {"4,5", 4.0, 0},
    {"4 5", 4.0, 0},
    {"4#", 4.0, 0},
    {"4%", 4.0, 0},
    {"-4.5", -4.5, 0},
    {".5", 0.5, 0},
    {"5.", 5.0, 0},
    {"00.10", 0.1, 0},
    {"1e1", 10.0, 0},
    {"1D1", 10.0, 0},
    {"1E", 1.0, 0},
    {"1E+", 1.0, 0},
    {"2.5E-1", 0.25, 0},
    {"0E5000", 0.0, 0},
    {"&H1F", 31.0, 0},
    {"&h1f", 31.0, 0},
    {"&O17", 15.0, 0},
    {"&Q17", 15.0, 0},
    {"&17", 15.0, 0},
    {"&18", 1.0, 0},
    {"&B101", 5.0, 0},
    {"&HFFFF", -1.0, 0},
    {"&H8000", -32768.0, 0},
    {"&H10000", 0.0, 0},
    {"&H", 0.0, 0},
    {"&", 0.0, 0},
    {"1E5000", two_to_127, 0},
    {"1E99999", two_to_127, 0},
    {"-1E5000", -two_to_127, 0},
    {"1E-400", 0.0, 0},
    {"1E-5000", 0.0, 0},
    {"2E308", HUGE_VAL, error_number::overflow},
    {"1E400", HUGE_VAL, error_number::overflow},
    {"31.99", 31.99, 0},
    {"0.00012262364528365032", 0.00012262364528365033, 0},
    {"69993141.42012793579", 69993141.42012793, 0},
    {"\t7", 7.0, 0},
    {std::string{'\0', '5'}, 0.0, 0},
    {std::string{'5', '\0'}, 5.0, 0},
};

TEST(typed_lines, read_as_the_stored_double) {
    for (const typed_case& c : typed_lines) {
        const stored_item got = store_first_item(c.line);
        // Comparing bits tells -0.0 from 0.0, which == would take for equal.
        EXPECT_EQ(bits_of(got.value), bits_of(c.result)) << '"' << c.line << "\" gave " << got.value;
        EXPECT_EQ(got.fault, c.fault) << '"' << c.line << '"';
    }
}

// Rounding first to 64 and then to 53 bits gives the neighbour of the nearest
// double for these, and the nineteenth digit is dropped rather than rounded.
TEST(typed_lines, differ_from_the_nearest_double_where_rounding_twice_or_dropping_digits_shows) {
    // The table above fixes what the reader gives for these two texts. Here the same texts must
    // miss the result of strtod, so a reader changed to round the whole text once would fail.
    for (const char* text : {"0.00012262364528365032", "69993141.42012793579"}) {
        EXPECT_NE(bits_of(store_first_item(text).value), bits_of(std::strtod(text, nullptr))) << text;
    }
}

struct consumed_case {
    std::string text;
    std::size_t consumed;
};

// A sign, a point, an exponent letter or a radix prefix counts as consumed even when no digits
// follow: "-.x" takes 2 and "1E+" takes 3. Radix digits past 16 bits are taken too, so "&HFFFFFF,"
// gives 8. Text that cannot start a number takes nothing.
TEST(scan_number, consumes_exactly_the_number) {
    const consumed_case cases[] = {
        {"", 0},        {"abc", 0},        {"E5", 0},       {".", 1},        {"-", 1},
        {"+-4", 1},     {"-&H10", 1},      {"-.x", 2},      {"4.5.6", 3},    {"4.5abc", 3},
        {"4#", 1},      {"1E", 2},         {"1E+", 3},      {"1d-2x", 4},    {"0E5000", 6},
        {"000", 3},     {"0.0E+7,", 6},    {"1E99999", 7},  {"&", 1},        {"&H", 2},
        {"&18", 2},     {"&H10000", 7},    {"&HFFFFFF,", 8}, {"&b1012", 5},  {"&Z", 1},
        {"1.2.3", 3},   {std::string{'\0', '5'}, 0}, {std::string{'5', '\0'}, 1},
    };
    for (const consumed_case& c : cases) {
        pending_float_error faults;
        EXPECT_EQ(scan_number(c.text, faults).consumed, c.consumed) << '"' << c.text << '"';
    }
}

// The view ends in the middle of a longer string, where the next byte is another digit. A reader
// that looked for a terminator instead of the given length would go on into it.
TEST(scan_number, never_reads_beyond_the_given_text) {
    const std::string text = "12345E+67";
    pending_float_error faults;
    const scanned_number cut = scan_number(std::string_view(text).substr(0, 3), faults);
    EXPECT_EQ(cut.consumed, 3u);
    EXPECT_EQ(cut.value.to_double(faults), 123.0);
    // Eight bytes leave "12345E+6", cut between the two exponent digits, so the value is 12345 x
    // 10^6.
    const scanned_number cut_in_exponent = scan_number(std::string_view(text).substr(0, 8), faults);
    EXPECT_EQ(cut_in_exponent.consumed, 8u);
    EXPECT_EQ(cut_in_exponent.value.to_double(faults), 1.2345e10);
}

// A dropped digit raises the power of ten by one. The 22 digits of "1234567890123456789900E-2"
// keep 18 and drop 4, so the power is 4 - 2 = 2 and the value 123456789012345678 x 10^2. The
// longest texts have 255 bytes and pass through line_of, so a line capacity below that would cut
// them and change the results.
TEST(scan_number, counts_dropped_digits_and_leading_zeros) {
    const struct {
        std::string text;
        double result;
    } cases[] = {
        // Twenty digits: the last two are dropped but still place the point.
        {"12345678901234567899", 12345678901234567800.0},
        {"1234567890123456789900E-2", 12345678901234567800.0},
        {"0." + std::string(252, '0') + "1", 1e-253},
        {std::string(250, '0') + "17", 17.0},
        {"1" + std::string(254, '0'), 1e254},
        {"0.5e-4931", 0.0},  // tiny, and silent
    };
    for (const auto& c : cases) {
        const stored_item got = store_first_item(c.text);
        EXPECT_EQ(got.value, c.result) << c.text;
        EXPECT_EQ(got.fault, 0) << c.text;
    }
}

// Just above the lower limit with several digits, the power of ten needed for
// the quotient is beyond the extended range itself.
TEST(scan_number, power_of_ten_beyond_the_range_records_overflow) {
    pending_float_error faults;
    const scanned_number number = scan_number("12E-4933", faults);
    EXPECT_EQ(faults.peek(), error_number::overflow);
    // Dividing by the infinite power leaves zero. This zero comes with a fault, unlike the silent
    // one for numbers below the decimal range.
    EXPECT_TRUE(number.value.is_zero());
}

// The ends of the decimal range go by the place of the first significant
// digit (0.d1 d2 ... x 10^P saturates from P = 4933 up and is zero from
// P = -4933 down), however many digits follow it, where the point stands, and
// whichever reading (with or without leading zeros, up to 18 digits or more)
// takes the text. Just inside the low end the power of ten itself overflows.
TEST(scan_number, saturates_by_the_place_of_the_first_significant_digit) {
    // The cases sit on both sides of each limit. 123456789012345678E4915 has 18 digits before the
    // point, so P = 18 + 4915 = 4933 and it saturates; with E4914, P is 4932 and it is read
    // normally. At the low end 1E-4933 has P = -4932 and overflows to zero, while -1E-4934 has P =
    // -4933 and is zero without a fault.
    enum class end : std::uint8_t { saturated, zero, inside, overflow_to_zero };
    const struct {
        std::string text;
        end expected;
    } cases[] = {
        {"1E4932", end::saturated},
        {"-1E4932", end::saturated},
        {"0.1E4933", end::saturated},
        {"0001E4932", end::saturated},
        {"123456789012345678E4915", end::saturated},
        {"1234567890123456789E4914", end::saturated},
        {"12345678901234567890E4913", end::saturated},
        {"01234567890123456789E4914", end::saturated},
        {"9.99E4931", end::inside},
        {"-0.999E4932", end::inside},
        {"123456789012345678E4914", end::inside},
        {"1234567890123456789E4913", end::inside},
        {"0.0000000000000000000001E4953", end::inside},
        {"0.1E-4933", end::zero},
        {"0.1E-4932", end::overflow_to_zero},
        {"-1E-4934", end::zero},
        {"123456789012345678E-4951", end::zero},
        {"1234567890123456789E-4952", end::zero},
        {"1E-4933", end::overflow_to_zero},
        {"123456789012345678E-4950", end::overflow_to_zero},
    };
    for (const auto& c : cases) {
        pending_float_error faults;
        const extended value = scan_number(c.text, faults).value;
        // The sign is expected on zero and saturated results as well, so -1E-4934 has to give a
        // negative zero.
        const bool negative = c.text[0] == '-';
        EXPECT_EQ(value.negative(), negative) << c.text;
        switch (c.expected) {
            case end::saturated:
                // Exponent 127 with only the top significand bit set is exactly 2^127; the sign
                // was checked before the switch.
                EXPECT_EQ(value.biased_exponent(), extended::exponent_bias + 127) << c.text;
                EXPECT_EQ(value.significand(), std::uint64_t{1} << 63) << c.text;
                EXPECT_EQ(faults.peek(), 0) << c.text;
                break;
            case end::zero:
                EXPECT_TRUE(value.is_zero()) << c.text;
                EXPECT_EQ(faults.peek(), 0) << c.text;
                break;
            case end::inside:
                EXPECT_TRUE(value.is_finite() && !value.is_zero()) << c.text;
                // All the inside cases lie near the top of the range, so an exponent above 127
                // shows that the value was really scaled and not replaced by 2^127.
                EXPECT_GT(value.biased_exponent(), extended::exponent_bias + 127) << c.text;
                EXPECT_EQ(faults.peek(), 0) << c.text;
                break;
            case end::overflow_to_zero:
                // The value alone looks the same as in the zero case; only the recorded overflow
                // tells the two apart.
                EXPECT_TRUE(value.is_zero()) << c.text;
                EXPECT_EQ(faults.peek(), error_number::overflow) << c.text;
                break;
        }
    }
}

// Blanks before the item, blanks after it, one comma and the blanks behind that comma are passed
// over. "4 , 5" therefore stops at 4, on the 5, while "4,,5" stops at 2, on the second comma. Tab
// and newline count as blanks, a carriage return does not. With "abc" the position does not move
// at all, so a caller looping until the end of the line would not finish.
TEST(read_numeric_item, leaves_the_read_position_behind_blanks_and_one_comma) {
    const struct {
        std::string line;
        std::size_t position;
    } cases[] = {
        {"", 0},          {"   ", 3},        {"4.5", 3},      {"  4.5  ", 7},  {"4,5", 2},
        {"4 , 5", 4},     {"4 5", 2},        {"\t\n4\n,\t5", 6}, {"4,,5", 2},  {"abc", 0},
        {"  x", 2},       {"4\r", 1},
    };
    for (const auto& c : cases) {
        console::input_line line = line_of(c.line);
        pending_float_error faults;
        (void)console::read_numeric_item(line, faults);
        EXPECT_EQ(line.read_position, c.position) << '"' << c.line << '"';
    }
}

// The line object carries the position from call to call. The items are parted in turn by a comma
// and a blank, by a blank and a comma, and by blanks alone. The fifth read starts at the end of
// the line and must give 0 without a fault or a move past the length.
TEST(read_numeric_item, reads_one_item_after_another) {
    console::input_line line = line_of(" 1.5, -2 ,&H10  3E2");
    pending_float_error faults;
    double items[5] = {};
    for (double& item : items) item = console::read_numeric_item(line, faults).to_double(faults);
    EXPECT_EQ(items[0], 1.5);
    EXPECT_EQ(items[1], -2.0);
    EXPECT_EQ(items[2], 16.0);
    EXPECT_EQ(items[3], 300.0);
    EXPECT_EQ(items[4], 0.0);  // nothing left
    EXPECT_EQ(line.read_position, line.length);
    EXPECT_EQ(faults.peek(), 0);
}

}  // namespace
}  // namespace numbers
