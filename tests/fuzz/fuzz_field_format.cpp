// The field engine on arbitrary format texts and values. Every call must end,
// must stay within a length bound (the literal text of the format plus a field
// that the value can widen by a few dozen characters at most), must fail
// exactly when no numeric field lies ahead of the cursor, and must leave the
// cursor on the start of a field or at 0. For the calculator's own formats
// "###.##", "##" and "+##" the text must equal the exact decimal value rounded
// half away from zero, in the field's width or widened behind the "%" marker.
//
// The digit string under every field is checked as well: the 18 significant
// digits of the value, correctly rounded or one unit off. And where the format
// is one field and nothing else, the text must be the general path's (the
// layout of those 18 digits) whether or not the engine's shortcut took it.
//
// Input: byte 0 chooses the format (the rest of the input as text, or one of the
// three formats), how the values are made and how many there are; then 8 bytes
// per value; then the format text.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/field_format.hpp"
#include "numbers/field_layout.hpp"
#include "numbers/number_digits.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view format, double value, std::string_view got) {
    std::fprintf(stderr, "field engine: %s: format \"%.*s\", value %.17g, result \"%.*s\"\n", what,
                 static_cast<int>(format.size()), format.data(), value, static_cast<int>(got.size()),
                 got.data());
    std::abort();
}

// At most this much longer than the format: the field's widening in fixed
// notation (up to about 20 integer digits), or the exponent in exponential
// notation, plus the marker.
constexpr std::size_t widening_bound = 30;

// Whether a numeric field starts at or after `from`, reading "_" escapes the
// way literal text does: every unescaped "#" belongs to some field.
bool field_ahead(std::string_view format, std::size_t from) {
    for (std::size_t i = from; i < format.size(); ++i) {
        if (format[i] == '_') {
            ++i;
        } else if (format[i] == '#') {
            return true;
        }
    }
    return false;
}

struct calculator_format {
    std::string_view text;
    int integer_positions;
    int decimal_positions;
    bool leading_plus;
    double checked_below;  // magnitudes for which the exact rounding is promised
};

constexpr std::array<calculator_format, 3> calculator_formats{{
    {"###.##", 3, 2, false, 1000.0},
    {"##", 2, 0, false, 1e6},
    {"+##", 2, 0, true, 1e6},
}};

// |v| written out exactly, rounded half up at `decimals` places: the integer
// digits (none for zero) and the decimals.
struct exact_rounding {
    std::string integer_digits;
    std::string decimals;
};

exact_rounding round_exactly(double v, int decimals) {
    // Every finite double has a finite decimal expansion; 1100 places hold all of it.
    std::array<char, 1500> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.1100f", std::fabs(v));
    std::string text(buffer.data());
    const auto point = text.find('.');
    std::string kept = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i > 0) ++kept[i - 1];
        else kept.insert(kept.begin(), '1');
    }
    exact_rounding r;
    const std::size_t integer_count = kept.size() - static_cast<std::size_t>(decimals);
    r.integer_digits = kept.substr(0, integer_count);
    r.decimals = kept.substr(integer_count);
    const auto first = r.integer_digits.find_first_not_of('0');
    r.integer_digits = first == std::string::npos ? "" : r.integer_digits.substr(first);
    return r;
}

std::string expected_text(const calculator_format& f, double v) {
    const bool negative = v < 0;
    const exact_rounding r = round_exactly(v, f.decimal_positions);
    int positions = f.integer_positions - (negative && !f.leading_plus ? 1 : 0);
    std::string body;
    if (negative) body += '-';
    else if (f.leading_plus) body += '+';
    body += r.integer_digits.empty() ? "0" : r.integer_digits;
    if (f.decimal_positions > 0) body += "." + r.decimals;
    const int integer_count = static_cast<int>(r.integer_digits.size());
    const int width = static_cast<int>(f.text.size()) + std::max(0, integer_count - positions);
    std::string out = integer_count > positions ? "%" : "";
    out.append(static_cast<std::size_t>(std::max(0, width - static_cast<int>(body.size()))), ' ');
    return out + body;
}

// The 18 significant digits of |v| as an integer, with the decimal exponent E
// of 0.d1d2... x 10^E.
struct eighteen_digits {
    std::uint64_t digits = 0;
    long exponent = 1;
};

eighteen_digits correctly_rounded(double v) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.17e", std::fabs(v));  // d.ddd...e+XX, 18 digits
    eighteen_digits r;
    for (const char* p = buffer.data(); *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') r.digits = r.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    r.exponent = std::strtol(std::strchr(buffer.data(), 'e') + 1, nullptr, 10) + 1;
    return r;
}

// number_to_digits gives |v| rounded to 18 digits, at most one unit off in the
// last digit (its two roundings), a carry into a new digit included.
void check_digits(double v) {
    const numbers::digit_string got = numbers::number_to_digits(v);
    if (got.negative != (v < 0)) fail("digit string: wrong sign", "", v, "");
    eighteen_digits mine;
    for (const char d : got.digits) mine.digits = mine.digits * 10 + static_cast<std::uint64_t>(d - '0');
    mine.exponent = got.exponent;
    if (v == 0) {
        if (mine.digits != 0 || mine.exponent != 1) fail("digit string of zero", "", v, "");
        return;
    }
    const eighteen_digits want = correctly_rounded(v);
    constexpr std::uint64_t smallest = 100000000000000000;  // 10^17
    const bool close =
        (mine.exponent == want.exponent &&
         (mine.digits > want.digits ? mine.digits - want.digits : want.digits - mine.digits) <= 1) ||
        (mine.exponent == want.exponent + 1 && mine.digits == smallest && want.digits >= 10 * smallest - 1) ||
        (mine.exponent + 1 == want.exponent && want.digits == smallest && mine.digits >= 10 * smallest - 1);
    if (!close) {
        std::fprintf(stderr, "field engine: digits of %.17g: 0.%018llu E%ld, correctly rounded 0.%018llu E%ld\n", v,
                     static_cast<unsigned long long>(mine.digits), mine.exponent,
                     static_cast<unsigned long long>(want.digits), want.exponent);
        std::abort();
    }
}

double value_from(const std::uint8_t* bytes, bool decimal) {
    if (decimal) {
        // A short decimal such as 2.675 or -99.995: the cases where rounding bites.
        std::int32_t whole;
        std::memcpy(&whole, bytes, sizeof whole);
        const int places = bytes[4] % 5;
        return whole / std::pow(10.0, places);
    }
    double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    const std::size_t choice = (mode >> 4) & 3;  // 0: the input's own format
    const bool decimal_values = (mode & 0x08) != 0;
    std::size_t value_count = 1 + (mode & 0x07);
    std::size_t at = 1;
    value_count = std::min(value_count, (size - at) / 8);

    std::array<double, 8> values{};
    for (std::size_t i = 0; i < value_count; ++i, at += 8) values[i] = value_from(data + at, decimal_values);
    const std::string_view own(reinterpret_cast<const char*>(data) + at, size - at);
    const std::string_view format = choice == 0 ? own : calculator_formats[choice - 1].text;

    const std::optional<numbers::field_description> sole = numbers::sole_field(format);
    numbers::field_format engine;
    engine.set(format);
    for (std::size_t i = 0; i < value_count; ++i) {
        const double v = values[i];
        if (std::isfinite(v)) check_digits(v);
        const std::size_t before = engine.cursor();
        const bool ahead = field_ahead(format, before);
        const std::optional<std::string> result = engine.next(v);
        if (result.has_value() != ahead) fail("a field found where there is none, or missed", format, v, "");
        if (!result) {
            if (engine.cursor() != before) fail("the cursor moved on a failed call", format, v, "");
            continue;
        }
        if (result->size() > format.size() + widening_bound) fail("result too long", format, v, *result);
        const std::size_t c = engine.cursor();
        if (c >= format.size() && c != 0) fail("cursor past the format", format, v, *result);
        if (c != 0 && format[c] != '#' && format[c] != '+' && format[c] != '.') {
            fail("cursor not on a field", format, v, *result);
        }
        if (sole) {
            const std::string general = std::isfinite(v) ? numbers::lay_out_field(*sole, numbers::number_to_digits(v))
                                                         : numbers::lay_out_non_finite(*sole, v);
            if (*result != general) fail(("not the general path's \"" + general + "\"").c_str(), format, v, *result);
        }
        if (choice != 0) {
            const calculator_format& f = calculator_formats[choice - 1];
            if (std::isfinite(v) && std::fabs(v) < f.checked_below && *result != expected_text(f, v)) {
                fail(("not the exact rounding \"" + expected_text(f, v) + "\"").c_str(), format, v, *result);
            }
        }
    }
    return 0;
}
