// Number reading on arbitrary lines. scan_number must never read past its text,
// must agree with a plain reading of the number syntax on how many bytes belong
// to the number, and must give the value that a direct computation gives where
// that is cheap: every "&" form, the zero and saturated cases, and decimals
// whose scaling power of ten is exact (then one rounding of M x 10^k, M the
// first 18 significant digits, is the correctly rounded value of M x 10^k,
// which MPFR gives too, on every host). read_numeric_item must walk a line
// item by item without passing its end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"
#include "console/input_line.hpp"
#include "console/numeric_item.hpp"
#include "numbers/number_scan.hpp"
#include "support/extended_reference.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "number reading: %s for the text \"", what);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) std::fputc(u, stderr);
        else std::fprintf(stderr, "\\x%02x", u);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

using numbers::extended;

bool digit(char c) { return c >= '0' && c <= '9'; }

// What the syntax alone says about a decimal number at the start of a text.
struct decimal_reading {
    std::size_t consumed = 0;
    bool negative = false;
    std::string mantissa_digits;  // every digit of the mantissa, in order
    std::size_t digits_before_point = 0;
    bool has_digits = false;
    long exponent = 0;  // with its sign, saturated at 9999
};

decimal_reading read_decimal(std::string_view t) {
    decimal_reading r;
    std::size_t at = 0;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
        r.negative = t[at] == '-';
        ++at;
    }
    bool point = false;
    for (; at < t.size(); ++at) {
        if (digit(t[at])) {
            r.mantissa_digits += t[at];
            if (!point) ++r.digits_before_point;
        } else if (t[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    r.has_digits = !r.mantissa_digits.empty();
    if (r.has_digits && at < t.size() &&
        (t[at] == 'E' || t[at] == 'e' || t[at] == 'D' || t[at] == 'd')) {
        ++at;
        bool minus = false;
        if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
            minus = t[at] == '-';
            ++at;
        }
        long magnitude = 0;
        for (; at < t.size() && digit(t[at]); ++at) {
            magnitude = std::min(9999L, magnitude * 10 + (t[at] - '0'));
        }
        r.exponent = minus ? -magnitude : magnitude;
    }
    r.consumed = at;
    return r;
}

// The "&" forms, read the plain way: the whole digit run, then the 16-bit check.
struct based_reading {
    std::size_t consumed = 0;
    long value = 0;
};

based_reading read_based(std::string_view t) {
    std::size_t at = 1;
    long base = 8;
    if (at < t.size()) {
        const char c = t[at];
        if (c == 'H' || c == 'h') base = 16;
        if (c == 'B' || c == 'b') base = 2;
        if (c == 'H' || c == 'h' || c == 'B' || c == 'b' || c == 'O' || c == 'o' || c == 'Q' ||
            c == 'q') {
            ++at;
        }
    }
    const std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    long value = 0;
    bool overflow = false;
    for (; at < t.size(); ++at) {
        char c = t[at];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const auto d = alphabet.find(c);
        if (d == std::string_view::npos || static_cast<long>(d) >= base) break;
        value = value * base + static_cast<long>(d);
        if (value > 65535) {
            overflow = true;
            value = 0;
        }
    }
    based_reading r;
    r.consumed = at;
    r.value = overflow ? 0 : (value >= 32768 ? value - 65536 : value);
    return r;
}

// The value of a decimal reading when it is cheap to know for certain.
std::optional<extended> expected_decimal(const decimal_reading& r) {
    const extended zero = extended::from_parts(r.negative, 0, 0);
    if (!r.has_digits) return zero;
    const auto first = r.mantissa_digits.find_first_not_of('0');
    if (first == std::string::npos) return zero;
    const std::string significant = r.mantissa_digits.substr(first);
    const long n = static_cast<long>(significant.size());
    const long point_place = static_cast<long>(r.digits_before_point) - static_cast<long>(first);
    const long e = point_place + r.exponent;
    constexpr auto saturated_exponent = static_cast<std::uint16_t>(extended::exponent_bias + 127);  // 2^127
    if (e >= 4933) return extended::from_parts(r.negative, saturated_exponent, std::uint64_t{1} << 63);
    if (e <= -4933) return zero;
    // M keeps the first 18 significant digits and cuts the rest off (no
    // rounding); they only raise the exponent.
    const long kept = std::min(n, 18L);
    const long k = e - kept;
    if (k > 27 || k < -27) return std::nullopt;
    const std::string canonical =
        (r.negative ? "-" : "") + significant.substr(0, static_cast<std::size_t>(kept)) + "e" + std::to_string(k);
    return test_support::reference_decimal(canonical);
}

// Equal, zeros of the same sign only.
bool same_value(const extended& a, const extended& b) { return a == b && a.negative() == b.negative(); }

void check_scan(std::string_view text) {
    numbers::pending_float_error faults;
    const auto scanned = numbers::scan_number(text, faults);
    if (scanned.consumed > text.size()) fail("consumed past the end", text);
    if (faults.peek() != 0 && faults.peek() != numbers::error_number::overflow) {
        fail("a fault other than overflow", text);
    }
    const extended& got = scanned.value;

    if (!text.empty() && text[0] == '&') {
        const auto expected = read_based(text);
        if (scanned.consumed != expected.consumed) fail("\"&\" form: wrong length", text);
        if (!same_value(got, extended::from_int(expected.value))) {
            fail("\"&\" form: wrong value", text);
        }
        if (faults.peek() != 0) fail("\"&\" form: a fault", text);
        return;
    }
    const auto reading = read_decimal(text);
    if (scanned.consumed != reading.consumed) fail("decimal: wrong length", text);
    if (faults.peek() != 0) return;  // the power of ten overflowed; the value is lost
    if (const auto expected = expected_decimal(reading); expected && !same_value(got, *expected)) {
        fail("decimal: wrong value", text);
    }
}

bool blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n'; }

void check_items(std::string_view text) {
    console::input_line line;
    line.length = std::min(text.size(), console::input_line::capacity);
    for (std::size_t i = 0; i < line.length; ++i) line.text[i] = static_cast<std::uint8_t>(text[i]);
    line.text[line.length] = 0;
    // Each item is at least the blanks before a number; a line that stops
    // moving holds text that is no number, which nothing ever reads past.
    for (std::size_t round = 0; round <= line.length; ++round) {
        const std::size_t before = line.read_position;
        std::size_t number_start = before;
        while (number_start < line.length && blank(line.text[number_start])) ++number_start;
        const std::string_view rest(reinterpret_cast<const char*>(line.text.data()) + number_start,
                                    line.length - number_start);
        numbers::pending_float_error scan_faults;
        const auto alone = numbers::scan_number(rest, scan_faults);

        numbers::pending_float_error faults;
        const auto item = console::read_numeric_item(line, faults);
        if (line.read_position > line.length) fail("item read past the end of the line", text);
        if (line.read_position < before) fail("item read moved backwards", text);
        // Behind the number: blanks, then at most one comma and the blanks after it.
        std::size_t end = number_start + alone.consumed;
        while (end < line.length && blank(line.text[end])) ++end;
        if (end < line.length && line.text[end] == ',') {
            ++end;
            while (end < line.length && blank(line.text[end])) ++end;
        }
        if (line.read_position != end) fail("item does not end behind its blanks and comma", text);
        if (faults.peek() == 0 && !same_value(item, alone.value)) {
            fail("item differs from the number at its start", text);
        }
        if (line.read_position == before) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_scan(text);
    check_items(text);
    return 0;
}
