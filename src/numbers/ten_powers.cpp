// The powers of ten of the decimal conversions, and scaling by them.
// The large powers are worked out once, exactly, with a small big-integer
// product, and then rounded to the nearest extended value.
#include "numbers/ten_powers.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <vector>

namespace numbers {
namespace {

// Little-endian 32-bit digits of an unsigned integer.
using big_integer = std::vector<std::uint32_t>;

void multiply_small(big_integer& value, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& digit : value) {
        const std::uint64_t product = std::uint64_t{digit} * factor + carry;
        digit = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) value.push_back(static_cast<std::uint32_t>(carry));
}

// Bit `index` of the value (0 beyond its end).
bool bit_at(const big_integer& value, std::size_t index) {
    const std::size_t word = index / 32;
    return word < value.size() && ((value[word] >> (index % 32)) & 1u) != 0;
}

bool any_bit_below(const big_integer& value, std::size_t index) {
    for (std::size_t word = 0; word < value.size() && word * 32 < index; ++word) {
        const std::size_t bits = index - word * 32;
        const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : ((std::uint32_t{1} << bits) - 1);
        if ((value[word] & mask) != 0) return true;
    }
    return false;
}

// The nearest extended value to value * 2^power.
extended nearest_extended(const big_integer& value, int power) {
    const std::size_t length = (value.size() - 1) * 32 + static_cast<std::size_t>(std::bit_width(value.back()));
    if (length <= 64) {  // exact
        const std::uint64_t small = value[0] | (value.size() > 1 ? std::uint64_t{value[1]} << 32 : 0);
        const extended m = extended::from_uint(small);
        return extended::from_parts(false, static_cast<std::uint16_t>(m.biased_exponent() + power), m.significand());
    }
    const std::size_t low = length - 64;  // index of the significand's lowest bit
    std::uint64_t significand = 0;
    for (std::size_t i = 0; i < 64; ++i) {
        if (bit_at(value, low + i)) significand |= std::uint64_t{1} << i;
    }
    int exponent = extended::exponent_bias + power + static_cast<int>(length) - 1;
    const bool round = bit_at(value, low - 1);
    const bool sticky = any_bit_below(value, low - 1);
    if (round && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return extended::from_parts(false, static_cast<std::uint16_t>(exponent), significand);
}

ten_powers build_table() {
    ten_powers table{};
    std::uint32_t exact = 1;
    for (std::uint32_t& entry : table.exact) {
        entry = exact;
        exact *= 10;
    }
    // 10^n = 5^n * 2^n; 5^n is built up in steps of 5^8.
    big_integer five_power{1};
    int reached = 0;
    for (std::size_t i = 0; i < table.binary.size(); ++i) {
        const int target = 8 << i;
        for (; reached < target; reached += 8) multiply_small(five_power, 390625);
        table.binary[i] = nearest_extended(five_power, target);
    }
    table.e18 = extended::from_uint(1'000'000'000'000'000'000u);
    return table;
}

}  // namespace

const ten_powers& ten_power_table() {
    static const ten_powers table = build_table();
    return table;
}

extended scale10(const extended& x, int n, pending_float_error& faults) {
    const ten_powers& table = ten_power_table();
    const extended& largest = table.binary.back();  // 10^4096
    extended value = x;
    if (n > 4096) {
        value = multiply(value, largest, faults);
        n -= 4096;
    } else if (n < -4096) {
        value = divide(value, largest, faults);
        n += 4096;
    }
    // Callers keep |n| < 12288, so one step is all it takes; further steps only
    // keep a call beyond that reach within the table.
    while (n / 8 >= 1024 || -n / 8 >= 1024) {
        value = n > 0 ? multiply(value, largest, faults) : divide(value, largest, faults);
        n += n > 0 ? -4096 : 4096;
    }
    if (n == 0) return value;
    const int count = n > 0 ? n : -n;
    extended p = extended::from_uint(table.exact[static_cast<std::size_t>(count % 8)]);
    for (std::size_t i = 0; i < table.binary.size(); ++i) {
        if (((count / 8) >> i) & 1) p = multiply(p, table.binary[i], faults);
    }
    return n > 0 ? multiply(value, p, faults) : divide(value, p, faults);
}

extended power_of_ten(int n, pending_float_error& faults) {
    constexpr int tabled = 361;
    // Up to 10^360 the products stay far inside the extended range: filling
    // the table records no fault, so none is lost by reading it.
    static const std::array<extended, tabled> powers = [] {
        std::array<extended, tabled> made{};
        pending_float_error none;
        for (int i = 0; i < tabled; ++i)
            made[static_cast<std::size_t>(i)] = scale10(extended::from_int(1), i, none);
        return made;
    }();
    if (n >= 0 && n < tabled) return powers[static_cast<std::size_t>(n)];
    return scale10(extended::from_int(1), n, faults);
}

}  // namespace numbers
