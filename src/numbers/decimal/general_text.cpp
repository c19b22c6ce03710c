#include "numbers/decimal/general_text.hpp"

namespace numbers::decimal {

exponent_part read_exponent(std::string_view text, std::size_t at) {
    int exponent = 0;
    if (at >= text.size() || !starts_exponent(text[at])) return {exponent, at};
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    for (; at < text.size() && is_decimal_digit(text[at]); ++at) {
        exponent = exponent * 10 + (text[at] - '0');
        if (exponent > exponent_limit) exponent = exponent_limit;
    }
    return {negative ? -exponent : exponent, at};
}

// The digits come in runs: the leading zeros, the significant digits before
// the point, the zeros after the point that come before any significant
// digit, and the digits after those. With the point at P in
// 0.d1 d2 ... dn x 10^P (d1 the first significant digit), and the first
// min(n, 18) digits kept as M, k is P + exponent - min(n, 18).
decimal_digits read_any_decimal(std::string_view text) {
    decimal_digits d;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        d.negative = text[at] == '-';
        ++at;
    }
    bool any_digit = false;
    bool seen_point = false;
    int significant = 0;          // n: digits from the first non-zero one on
    int significant_before = 0;   // of those, the ones before the point
    int zeros_after_point = 0;    // zeros between the point and the first significant digit
    const auto significant_run = [&] {
        const int first = significant;
        for (; at < text.size() && is_decimal_digit(text[at]); ++at, ++significant)
            if (significant < kept_digits) d.m = d.m * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (significant != first) any_digit = true;
    };
    for (; at < text.size() && text[at] == '0'; ++at) any_digit = true;
    significant_run();
    significant_before = significant;
    if (at < text.size() && text[at] == '.') {
        seen_point = true;
        ++at;
        if (significant == 0)
            for (; at < text.size() && text[at] == '0'; ++at, ++zeros_after_point) any_digit = true;
        significant_run();
    }
    if (!any_digit) {
        d.consumed = at;
        return d;
    }
    const exponent_part exponent = read_exponent(text, at);
    d.consumed = exponent.end;
    if (significant == 0) return d;

    const int point_place = significant_before > 0 ? significant_before
                            : seen_point            ? -zeros_after_point
                                                    : significant;
    const int used = significant < kept_digits ? significant : kept_digits;
    d.k = point_place + exponent.exponent - used;
    return d;
}

}  // namespace numbers::decimal
