// The general path of the field engine: the 18 digits of a value laid out in
// its field, rounded half up at the last digit shown.
#include "numbers/field_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace numbers {

namespace {

// The digits shown, rounded half up at the digit after the last one. A carry
// past the first digit gives 1 followed by zeros, one digit longer.
struct rounded_digits {
    std::string digits;
    bool carried_out = false;
};

template <typename DigitAt>
rounded_digits round_digits(long long count, DigitAt digit_at) {
    rounded_digits r;
    r.digits.reserve(static_cast<std::size_t>(count) + 1);
    for (long long p = 1; p <= count; ++p) r.digits += digit_at(p);
    if (digit_at(count + 1) < '5') return r;
    std::size_t i = r.digits.size();
    while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
    if (i > 0) {
        ++r.digits[i - 1];
    } else {
        r.digits.insert(r.digits.begin(), '1');
        r.carried_out = true;
    }
    return r;
}

// The text right-aligned with blanks in `width`, after the overflow marker
// when it is set.
std::string field_text(bool overflow, std::string_view text, long long width) {
    const auto length = static_cast<long long>(text.size());
    const std::size_t fill = length < width ? static_cast<std::size_t>(width - length) : 0;
    std::string out;
    out.reserve(1 + fill + text.size());
    if (overflow) out += '%';
    out.append(fill, ' ');
    out += text;
    return out;
}

char sign_char(bool negative, bool leading_plus) {
    if (negative) return '-';
    return leading_plus ? '+' : '\0';
}

// The sign right before the first digit, the integer digits, the point and
// the decimals.
std::string mantissa_text(const field_description& field, bool negative, std::string_view integer_digits,
                          std::string_view decimals) {
    std::string text;
    if (const char sign = sign_char(negative, field.leading_plus)) text += sign;
    text += integer_digits;
    if (field.point) {
        text += '.';
        text += decimals;
    }
    return text;
}

std::string exponential_field(const field_description& field, const digit_string& value, long long integer_positions,
                              long long exponent) {
    long long p = integer_positions;
    const long long r = field.decimal_positions;
    long long w = field.width;
    // The minus took the only integer position of a field without decimals, or
    // of one with no "#" before the point: the mantissa needs one more.
    if (p < 0) {
        p = 0;
        ++w;
    }
    if (p + r == 0) {
        p = 1;
        ++w;
    }
    long long shown_exponent = exponent - p;
    rounded_digits m = round_digits(p + r, [&](long long pos) { return value.at(pos); });
    if (m.carried_out) {
        m.digits.pop_back();  // 1 followed by zeros, the same number of digits
        ++shown_exponent;
    }
    const std::string_view digits = m.digits;
    std::string text = mantissa_text(field, value.negative, digits.substr(0, static_cast<std::size_t>(p)),
                                     digits.substr(static_cast<std::size_t>(p)));
    std::string exponent_digits = std::to_string(shown_exponent < 0 ? -shown_exponent : shown_exponent);
    if (exponent_digits.size() < 2) exponent_digits.insert(exponent_digits.begin(), '0');
    text += 'E';
    text += shown_exponent < 0 ? '-' : '+';
    text += exponent_digits;
    w += 2 + static_cast<long long>(exponent_digits.size());
    return field_text(true, text, w);
}

}  // namespace

std::string lay_out_field(const field_description& field, const digit_string& value) {
    long long p = field.integer_positions;
    const long long r = field.decimal_positions;
    long long w = field.width;
    bool overflow = false;
    const auto widen_to = [&](long long c) {
        if (c <= p) return;
        overflow = true;
        w += c - p;
        p = c;
    };

    // Without a leading plus the minus takes an integer position.
    if (value.negative && !field.leading_plus) --p;

    // A magnitude below 10^-(r+1) shows as zero whatever its digits, so the
    // exponent can be clamped there; the clamp is never above -18. (At exactly
    // -18 for every field of up to 17 decimals; for longer fractions a fixed
    // -18 would shift tiny values' digits into view with a wrong magnitude.)
    long long e = std::max<long long>(value.exponent, -std::max<long long>(18, r + 1));
    if (e + r > 19) return exponential_field(field, value, p, e);

    // Below 0.1 the digits are preceded by -e zeros.
    const long long leading_zeros = e < 0 ? -e : 0;
    e = std::max<long long>(e, 0);
    long long c = e;  // integer digits
    widen_to(c);

    const auto digit_at = [&](long long pos) { return pos <= leading_zeros ? '0' : value.at(pos - leading_zeros); };
    rounded_digits shown;
    if (c + r == 0) {
        // A value below 1 in a field without decimals: 0, or 1 from a half up.
        if (digit_at(1) >= '5') {
            shown.digits = "1";
            c = 1;
        }
    } else {
        shown = round_digits(c + r, digit_at);
        if (shown.carried_out) ++c;
    }
    widen_to(c);
    // A minus that took the only integer position of a field without decimals
    // would leave no digit at all: the "0" needs a position of its own.
    if (c == 0 && r == 0 && p == 0) widen_to(1);

    const std::string_view digits = shown.digits;
    const std::string_view integer_digits = c == 0 ? std::string_view(p != 0 ? "0" : "")
                                                   : digits.substr(0, static_cast<std::size_t>(c));
    return field_text(overflow,
                      mantissa_text(field, value.negative, integer_digits, digits.substr(static_cast<std::size_t>(c))),
                      w);
}

std::string lay_out_non_finite(const field_description& field, double value) {
    std::string text;
    if (std::isnan(value)) {
        text = "NAN";
    } else {
        if (const char sign = sign_char(value < 0, field.leading_plus)) text += sign;
        text += "INF";
    }
    return field_text(true, text, field.width);
}

}  // namespace numbers
