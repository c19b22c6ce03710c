// The extended type's integer arithmetic against this machine's x87 on
// arbitrary bit patterns: products, quotients, rounding to a double and to an
// integer, and comparisons must give the same bits (any NaN for a NaN) and the
// same fault, as error numbers: overflow 6, division by zero and invalid
// divisions 11, other invalid operations 5.
//
// Input: two 10-byte values (significand, then sign and exponent), then a byte
// that picks the checks.
#include <cfenv>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/extended.hpp"
#include "console/float_error.hpp"

namespace {

[[noreturn]] void fail(const char* what, const console::extended& a, const console::extended& b) {
    std::fprintf(stderr, "extended: %s for %04x:%016llx and %04x:%016llx\n", what,
                 (a.negative() ? 0x8000 : 0) | a.biased_exponent(),
                 static_cast<unsigned long long>(a.significand()), (b.negative() ? 0x8000 : 0) | b.biased_exponent(),
                 static_cast<unsigned long long>(b.significand()));
    std::abort();
}

// A value in the canonical x87 form: the explicit top bit set exactly when the
// exponent is not 0 (the x87 takes other patterns as invalid operands).
console::extended value_from(const std::uint8_t* bytes) {
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    const auto high = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    const auto exponent = static_cast<std::uint16_t>(high & 0x7FFF);
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    significand = exponent == 0 ? significand & ~top : significand | top;
    return console::extended::from_parts((high & 0x8000) != 0, exponent, significand);
}

long double as_x87(const console::extended& x) {
    long double v = 0;
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.significand();
    const auto high = static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biased_exponent());
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &high, 2);
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The error number that the x87's exception flags stand for after a step.
std::uint8_t fault_number(int flags, bool division) {
    if (flags & FE_INVALID) return division ? 11 : 5;
    if (flags & FE_DIVBYZERO) return 11;
    if (flags & FE_OVERFLOW) return 6;
    return 0;
}

template <typename Step>
int x87_flags(Step step) {
    std::feclearexcept(FE_ALL_EXCEPT);
    step();
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}

void check_operation(const console::extended& a, const console::extended& b, bool division) {
    const long double x = as_x87(a);
    const long double y = as_x87(b);
    volatile long double result = 0;
    const int flags = x87_flags([&] { result = division ? x / y : x * y; });
    console::pending_float_error faults;
    const console::extended got = division ? console::divide(a, b, faults) : console::multiply(a, b, faults);
    const long double want = result;
    const bool differs = std::isnan(want) ? !got.is_nan()
                                          : as_x87(got) != want || got.negative() != static_cast<bool>(std::signbit(want));
    if (differs) {
        fail(division ? "quotient differs from the x87" : "product differs from the x87", a, b);
    }
    const bool nan_operand = a.is_nan() || b.is_nan();
    if (!nan_operand && faults.peek() != fault_number(flags, division)) {
        fail(division ? "quotient's fault differs from the x87" : "product's fault differs from the x87", a, b);
    }
}

void check_to_double(const console::extended& a) {
    const long double x = as_x87(a);
    volatile double result = 0;
    const int flags = x87_flags([&] { result = static_cast<double>(x); });
    console::pending_float_error faults;
    const double got = a.to_double(faults);
    const double want = result;
    if (std::isnan(want) ? !std::isnan(got) : std::memcmp(&got, &want, sizeof got) != 0) {
        fail("rounding to a double differs from the x87", a, a);
    }
    if (!a.is_nan() && faults.peek() != ((flags & FE_OVERFLOW) ? 6 : 0)) {
        fail("rounding to a double: fault differs from the x87", a, a);
    }
}

void check_integer_and_order(const console::extended& a, const console::extended& b) {
    const long double x = as_x87(a);
    const long double y = as_x87(b);
    if (a.is_finite()) {
        const long double want = std::nearbyintl(x);  // to nearest, ties to even, by default
        const console::extended got = a.rounded_to_integer();
        if (as_x87(got) != want || got.negative() != static_cast<bool>(std::signbit(want))) {
            fail("rounding to an integer differs from the x87", a, a);
        }
        if (!a.is_zero() && a.binary_exponent() != std::ilogbl(x)) fail("binary exponent differs", a, a);
    }
    const std::partial_ordering order = a <=> b;
    const bool consistent = std::isnan(x) || std::isnan(y)
                                ? order == std::partial_ordering::unordered
                                : (x < y ? order == std::partial_ordering::less
                                         : x > y ? order == std::partial_ordering::greater
                                                 : order == std::partial_ordering::equivalent);
    if (!consistent || (a == b) != (x == y)) fail("comparison differs from the x87", a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 20) return 0;
    const console::extended a = value_from(data);
    const console::extended b = value_from(data + 10);
    check_operation(a, b, false);
    check_operation(a, b, true);
    check_to_double(a);
    check_integer_and_order(a, b);
    return 0;
}
