#include "numbers/fixed_decimals.hpp"

#include "numbers/double_bits.hpp"
#include <cstdint>

namespace numbers {
namespace {

// A product of up to 128 bits: high x 2^64 + low.
struct wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// a x b for a below 2^53 and b below 2^32, in 32-bit halves of a.
wide times(std::uint64_t a, std::uint32_t b) {
    const std::uint64_t low_part = (a & 0xFFFFFFFFu) * b;
    const std::uint64_t high_part = (a >> 32) * b;  // below 2^53
    wide w;
    w.low = low_part + (high_part << 32);
    w.high = (high_part >> 32) + (w.low < low_part ? 1 : 0);
    return w;
}

bool bit_at(const wide& w, int i) {
    if (i < 64) return ((w.low >> i) & 1) != 0;
    if (i < 128) return ((w.high >> (i - 64)) & 1) != 0;
    return false;
}

// w / 2^s rounded down, for 0 < s and a result that fits 64 bits.
std::uint64_t shifted_down(const wide& w, int s) {
    if (s >= 128) return 0;
    if (s >= 64) return w.high >> (s - 64);
    return (w.low >> s) | (w.high << (64 - s));
}

}  // namespace

std::string fixed_decimals(double value, int decimals) {
    const auto bits = numbers::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) significand |= std::uint64_t{1} << 52;
    // |value| = significand x 2^exponent exactly.
    const int exponent = (biased == 0 ? 1 : biased) - 1075;

    // |value| x 10^decimals = significand x 5^decimals x 2^(exponent + decimals),
    // the first factor exact in 128 bits; rounded to a whole number, half away
    // from zero: up when the bit just below the point is set.
    std::uint32_t five_power = 1;
    for (int i = 0; i < decimals; ++i) five_power *= 5;
    const wide product = times(significand, five_power);
    const int scale = exponent + decimals;
    std::uint64_t digits = 0;
    if (scale >= 0) {
        digits = product.low << scale;  // below 2^62 by the precondition
    } else {
        digits = shifted_down(product, -scale) + (bit_at(product, -scale - 1) ? 1 : 0);
    }

    std::string text = std::to_string(digits);
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
        text.insert(text.size() - places, 1, '.');
    }
    if (value < 0 && digits != 0) text.insert(0, 1, '-');
    return text;
}

}  // namespace numbers
