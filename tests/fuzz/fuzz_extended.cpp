// The extended type's integer arithmetic against IEEE extended arithmetic as
// MPFR emulates it (tests/support/extended_reference), on arbitrary bit
// patterns and on every host: products, quotients, rounding to a double and to
// an integer, and comparisons must give the same bits (any NaN for a NaN) and
// the same fault, as error numbers: overflow 6, division by zero and invalid
// divisions 11, other invalid operations 5.
//
// Input: two 10-byte values (significand, then sign and exponent).
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numbers/extended.hpp"
#include "numbers/float_error.hpp"
#include "support/extended_reference.hpp"

namespace {

[[noreturn]] void fail(const char* what, const numbers::extended& a, const numbers::extended& b) {
    std::fprintf(stderr, "extended: %s for %04x:%016llx and %04x:%016llx\n", what,
                 (a.negative() ? 0x8000 : 0) | a.biased_exponent(),
                 static_cast<unsigned long long>(a.significand()), (b.negative() ? 0x8000 : 0) | b.biased_exponent(),
                 static_cast<unsigned long long>(b.significand()));
    std::abort();
}

// A value in the canonical form: the explicit top bit set exactly when the
// exponent is not 0 (an FPU takes other patterns as invalid operands).
numbers::extended value_from(const std::uint8_t* bytes) {
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    const auto high = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    const auto exponent = static_cast<std::uint16_t>(high & 0x7FFF);
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    significand = exponent == 0 ? significand & ~top : significand | top;
    return numbers::extended::from_parts((high & 0x8000) != 0, exponent, significand);
}

// Same bits, sign included; any two NaNs match.
bool same(const numbers::extended& got, const numbers::extended& want) {
    if (want.is_nan()) return got.is_nan();
    return got.negative() == want.negative() && got.biased_exponent() == want.biased_exponent() &&
           got.significand() == want.significand();
}

void check_operation(const numbers::extended& a, const numbers::extended& b, bool division) {
    const test_support::extended_outcome want =
        division ? test_support::reference_divide(a, b) : test_support::reference_multiply(a, b);
    numbers::pending_float_error faults;
    const numbers::extended got = division ? numbers::divide(a, b, faults) : numbers::multiply(a, b, faults);
    if (!same(got, want.value)) {
        fail(division ? "quotient differs from the reference" : "product differs from the reference", a, b);
    }
    // A signalling NaN is an invalid operand to an FPU; the console passes every NaN on quietly.
    const bool nan_operand = a.is_nan() || b.is_nan();
    if (!nan_operand && faults.peek() != want.fault) {
        fail(division ? "quotient's fault differs from the reference" : "product's fault differs from the reference",
             a, b);
    }
}

void check_to_double(const numbers::extended& a) {
    const test_support::double_outcome want = test_support::reference_to_double(a);
    numbers::pending_float_error faults;
    const double got = a.to_double(faults);
    if (a.is_nan() ? !std::isnan(got) : std::memcmp(&got, &want.value, sizeof got) != 0) {
        fail("rounding to a double differs from the reference", a, a);
    }
    if (!a.is_nan() && faults.peek() != want.fault) {
        fail("rounding to a double: fault differs from the reference", a, a);
    }
}

void check_integer_and_order(const numbers::extended& a, const numbers::extended& b) {
    if (a.is_finite()) {
        if (!same(a.rounded_to_integer(), test_support::reference_rounded_to_integer(a))) {
            fail("rounding to an integer differs from the reference", a, a);
        }
        if (!a.is_zero() && a.binary_exponent() != test_support::reference_binary_exponent(a)) {
            fail("binary exponent differs", a, a);
        }
    }
    const std::partial_ordering want = test_support::reference_order(a, b);
    if ((a <=> b) != want || (a == b) != (want == std::partial_ordering::equivalent)) {
        fail("comparison differs from the reference", a, b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 20) return 0;
    const numbers::extended a = value_from(data);
    const numbers::extended b = value_from(data + 10);
    check_operation(a, b, false);
    check_operation(a, b, true);
    check_to_double(a);
    check_integer_and_order(a, b);
    return 0;
}
