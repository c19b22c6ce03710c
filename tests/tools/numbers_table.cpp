// Prints the results of the extended arithmetic and of number reading, one
// line per case, so that a build whose tests cannot use MPFR (a cross build
// without the target's MPFR) can be compared byte for byte with one whose
// tests compare the same operations with MPFR:
//
//   numbers_table > table.txt
//
// The cases come from a fixed seed of std::mt19937_64, whose sequence the
// standard fixes: products, quotients, comparisons, rounding to a double and
// to an integer of operand pairs near 1, at the ends of the range and at
// random, and random decimal texts through the reader, with their faults.
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include "numbers/extended.hpp"
#include "numbers/number_scan.hpp"

namespace {

using numbers::extended;

std::string hex(std::uint64_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return text;
}

std::string bits_of(const extended& x) {
    return hex((x.negative() ? 0x8000u : 0u) | x.biased_exponent(), 4) + ':' + hex(x.significand(), 16);
}

std::string bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return hex(bits, 16);
}

// A zero, an infinity, or a canonical value: the explicit top bit set exactly
// when the exponent is not 0.
extended random_operand(std::mt19937_64& random) {
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    std::uint64_t significand = random();
    if (random() % 4 == 0) significand &= ~((std::uint64_t{1} << (random() % 64)) - 1);  // short
    const bool negative = (random() & 1) != 0;
    if (random() % 16 == 0) return random() % 2 == 0 ? extended::from_parts(negative, 0, 0) : extended::infinity(negative);
    std::uint16_t exponent = 0;
    switch (random() % 5) {
        case 0: exponent = static_cast<std::uint16_t>(random() % 0x8000); break;                   // anywhere
        case 1: exponent = static_cast<std::uint16_t>(extended::exponent_bias - 70 + random() % 140); break;  // near 1
        case 2: exponent = static_cast<std::uint16_t>(random() % 70); break;                       // subnormal results
        case 3: exponent = static_cast<std::uint16_t>(0x7FFF - random() % 70); break;              // overflow, NaN
        default: exponent = static_cast<std::uint16_t>(extended::exponent_bias + 960 + random() % 140); break;  // double's top
    }
    significand = exponent == 0 ? significand & ~top : significand | top;
    return extended::from_parts(negative, exponent, significand);
}

void print_operations(std::ostream& out, std::mt19937_64& random) {
    for (int i = 0; i < 25000; ++i) {
        const extended a = random_operand(random);
        const extended b = random_operand(random);
        numbers::pending_float_error product_faults;
        const extended product = multiply(a, b, product_faults);
        numbers::pending_float_error quotient_faults;
        const extended quotient = divide(a, b, quotient_faults);
        numbers::pending_float_error double_faults;
        const double nearest = a.to_double(double_faults);
        const std::partial_ordering order = a <=> b;
        out << bits_of(a) << ' ' << bits_of(b) << " * " << bits_of(product) << ' '
            << int{product_faults.peek()} << " / " << bits_of(quotient) << ' ' << int{quotient_faults.peek()}
            << " double " << bits_of(nearest) << ' ' << int{double_faults.peek()} << " order "
            << (order == std::partial_ordering::less      ? '<'
                : order == std::partial_ordering::greater ? '>'
                : order == std::partial_ordering::equivalent ? '='
                                                              : '?');
        if (a.is_finite()) out << " integer " << bits_of(a.rounded_to_integer());
        out << '\n';
    }
}

std::string random_decimal(std::mt19937_64& random) {
    std::string text = random() % 2 == 0 ? "-" : "";
    const auto digits = static_cast<std::size_t>(1 + random() % 24);
    const auto point = static_cast<std::size_t>(random() % (digits + 2));  // past the end: no point
    for (std::size_t i = 0; i < digits; ++i) {
        if (i == point) text += '.';
        text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 3 != 0) {
        text += "EeDd"[random() % 4];
        const long exponent = static_cast<long>(random() % 10001) - 5000;
        text += std::to_string(exponent % (random() % 2 == 0 ? 40 : 5001));
    }
    return text;
}

void print_readings(std::ostream& out, std::mt19937_64& random) {
    for (int i = 0; i < 25000; ++i) {
        const std::string text = random_decimal(random);
        numbers::pending_float_error faults;
        const numbers::scanned_number read = numbers::scan_number(text, faults);
        out << text << ' ' << read.consumed << ' ' << bits_of(read.value) << ' ' << int{faults.peek()} << '\n';
    }
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::mt19937_64 random(20261225);
    print_operations(std::cout, random);
    print_readings(std::cout, random);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
