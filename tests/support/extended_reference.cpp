/*
 * Computes with MPFR what IEEE extended arithmetic gives, as a reference for the numbers library.
 * Operands are turned into 64-bit MPFR numbers without rounding, worked on there, and turned back
 * into sign, exponent and significand. Multiplication and division share one routine that rounds
 * to nearest within the format's exponent range and reads the fault from MPFR's flags. Those flags
 * and the exponent range are state shared by all MPFR calls in a thread, so the flags are cleared
 * before an operation and the range is put back after it.
 */
#include "support/extended_reference.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace test_support {
namespace {

using numbers::extended;

constexpr mpfr_prec_t extended_bits = 64;
// Infinities use this exponent too; the significand decides which of the two a value is.
constexpr std::uint16_t nan_exponent = extended::max_biased_exponent;
constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// 2^(e-1) <= |x| < 2^e in MPFR's terms: the largest extended value is just
// below 2^16384, the smallest subnormal 2^-16445; the same for doubles.
constexpr mpfr_exp_t extended_emax = 16384;
constexpr mpfr_exp_t extended_emin = -16444;
constexpr mpfr_exp_t double_emax = 1024;
// MPFR's mantissa lies in [1/2, 1), so the smallest subnormal double 2^-1074 is 1/2 x 2^-1073,
// hence -1073.
constexpr mpfr_exp_t double_emin = -1073;

// An MPFR number of up to 128 bits that keeps its digits in itself: no
// allocation, which would cost more than the arithmetic under the sanitizers.
class number {
public:
    static constexpr mpfr_prec_t most_bits = 128;

    // The precision must not exceed most_bits, or MPFR would write past the limbs. The number
    // starts as zero and needs no mpfr_clear, since MPFR did not allocate its digits.
    explicit number(mpfr_prec_t precision = extended_bits) {
        mpfr_custom_init(limbs_, precision);
        mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, precision, limbs_);
    }
    // The MPFR value points at the limbs of its own object, so a plain copy would go on using the
    // digits of the source.
    number(const number&) = delete;
    number& operator=(const number&) = delete;
    mpfr_ptr get() { return value_; }

private:
    // Rounded up to whole limbs: with 64-bit limbs (128 + 63) / 64 gives 2.
    mp_limb_t limbs_[(most_bits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS] = {};
    mpfr_t value_;
};

// An IEEE format's exponent range for the rounding in between.
class exponent_range {
public:
    // The old limits are read before the new ones are set, and the destructor restores them on
    // every way out of the scope.
    exponent_range(mpfr_exp_t emin, mpfr_exp_t emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    exponent_range(const exponent_range&) = delete;
    exponent_range& operator=(const exponent_range&) = delete;
    ~exponent_range() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// The top bit is the explicit leading one, and the bit below it marks the NaN as quiet.
extended quiet_nan() { return extended::from_parts(false, nan_exponent, top_bit | (top_bit >> 1)); }

// Shifting out the leading bit leaves the fraction. It must not be zero, which would be an
// infinity, and its highest bit must be clear, which sets a signalling NaN apart from a quiet one.
bool is_signalling(const extended& x) {
    return x.biased_exponent() == nan_exponent && (x.significand() << 1) != 0 &&
           (x.significand() & (top_bit >> 1)) == 0;
}

// Sets `x` from its parts without rounding: 64 bits fit in 64 bits' precision.
void set_unsigned(mpfr_ptr x, std::uint64_t value) {
    // The value goes in as two halves because unsigned long may have only 32 bits. The target
    // needs at least 64 bits of precision for the sum to be exact.
    mpfr_set_ui(x, static_cast<unsigned long>(value >> 32), MPFR_RNDN);
    mpfr_mul_2ui(x, x, 32, MPFR_RNDN);
    mpfr_add_ui(x, x, static_cast<unsigned long>(value & 0xFFFFFFFFu), MPFR_RNDN);
}

// Needs a non-negative integer below 2^64. The upper half is floor(x / 2^32), and the lower half
// is what remains after taking it away again: 2^32 + 5 gives 1 and 5. Each step is exact in 64
// bits.
std::uint64_t get_unsigned(mpfr_ptr integral_below_2_64) {
    number high;
    mpfr_div_2ui(high.get(), integral_below_2_64, 32, MPFR_RNDN);
    mpfr_rint_floor(high.get(), high.get(), MPFR_RNDN);
    const auto upper = static_cast<std::uint64_t>(mpfr_get_ui(high.get(), MPFR_RNDN));
    mpfr_mul_2ui(high.get(), high.get(), 32, MPFR_RNDN);
    mpfr_sub(high.get(), integral_below_2_64, high.get(), MPFR_RNDN);
    return (upper << 32) | static_cast<std::uint64_t>(mpfr_get_ui(high.get(), MPFR_RNDN));
}

// The fault an IEEE operation's flags stand for.
std::uint8_t fault_of_flags(bool division) {
    // The NaN flag stands for operations without a value, such as 0 x infinity or 0 / 0. For a
    // division these get the same code as a division by zero. Underflow is not looked at and so
    // gives no fault.
    if (mpfr_nanflag_p()) return division ? numbers::error_number::division_by_zero
                                          : numbers::error_number::argument_out_of_range;
    if (mpfr_divby0_p()) return numbers::error_number::division_by_zero;
    if (mpfr_overflow_p()) return numbers::error_number::overflow;
    return 0;
}

extended_outcome operate(const extended& a, const extended& b, bool division) {
    number x;
    number y;
    set_exact(x.get(), a);
    set_exact(y.get(), b);
    // This has to be decided from the original operands, because MPFR has only one kind of NaN and
    // no longer knows whether it was signalling.
    if (mpfr_nan_p(x.get()) || mpfr_nan_p(y.get())) {  // a NaN goes through; a signalling one is invalid
        const std::uint8_t invalid = division ? numbers::error_number::division_by_zero
                                              : numbers::error_number::argument_out_of_range;
        return {quiet_nan(), is_signalling(a) || is_signalling(b) ? invalid : std::uint8_t{0}};
    }
    number result;
    std::uint8_t fault = 0;
    {
        const exponent_range range(extended_emin, extended_emax);
        // The flags are sticky, so one left by an earlier call would be read as a fault of this
        // operation.
        mpfr_clear_flags();
        // The ternary value says in which direction the result was rounded. mpfr_subnormalize
        // needs it to shorten a subnormal result as if it had been rounded only once.
        int ternary = division ? mpfr_div(result.get(), x.get(), y.get(), MPFR_RNDN)
                               : mpfr_mul(result.get(), x.get(), y.get(), MPFR_RNDN);
        ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
        mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
        fault = fault_of_flags(division);
    }
    return {extended_of(result.get()), fault};
}

}  // namespace

// The target must have at least 64 bits of precision, or the value would be rounded.
void set_exact(mpfr_ptr out, const extended& x) {
    const int sign = x.negative() ? -1 : 1;
    if (x.biased_exponent() == nan_exponent) {
        // Only the top bit alone means infinity. Any other significand with this exponent becomes
        // a NaN, and so does zero.
        if ((x.significand() << 1) == 0 && x.significand() != 0) {
            mpfr_set_inf(out, sign);
        } else {
            mpfr_set_nan(out);
        }
        return;
    }
    // A zero significand is zero whatever the exponent says, and it keeps its sign.
    if (x.significand() == 0) {
        mpfr_set_zero(out, sign);
        return;
    }
    // significand x 2^(e - bias - 63), with e = 1 for the subnormals.
    const int exponent = (x.biased_exponent() == 0 ? 1 : x.biased_exponent()) - extended::exponent_bias - 63;
    // For 1.0 the significand is 2^63 and the exponent 16383 - 16383 - 63 = -63, which gives 1.
    // The sign goes on last, as the significand is set as a magnitude.
    set_unsigned(out, x.significand());
    mpfr_mul_2si(out, out, exponent, MPFR_RNDN);
    if (x.negative()) mpfr_neg(out, out, MPFR_RNDN);
}

// Expects a value already rounded to the format, with at most 64 bits and an exponent in range;
// nothing is rounded here.
extended extended_of(mpfr_srcptr x) {
    if (mpfr_nan_p(x)) return quiet_nan();
    const bool negative = mpfr_signbit(x) != 0;
    if (mpfr_inf_p(x)) return extended::infinity(negative);
    if (mpfr_zero_p(x)) return extended::from_parts(negative, 0, 0);
    // |x| = m 2^e with 1/2 <= m < 1: biased exponent e - 1 + bias, or a subnormal.
    const mpfr_exp_t e = mpfr_get_exp(x);
    const mpfr_exp_t biased = e - 1 + extended::exponent_bias;
    number scaled(number::most_bits);  // |x| has at most 64 bits; scaling keeps them
    mpfr_abs(scaled.get(), x, MPFR_RNDN);
    if (biased >= 1) {
        // Scaling by 2^(64 - e) puts the value into [2^63, 2^64), so the leading bit is set. For
        // 1.0, e is 1 and the result is 2^63.
        mpfr_mul_2si(scaled.get(), scaled.get(), 64 - e, MPFR_RNDN);
        return extended::from_parts(negative, static_cast<std::uint16_t>(biased), get_unsigned(scaled.get()));
    }
    // Subnormals share one scale, 2^16445, which turns the smallest of them, 2^-16445, into 1.
    mpfr_mul_2si(scaled.get(), scaled.get(), extended::exponent_bias - 1 + 63, MPFR_RNDN);
    return extended::from_parts(negative, 0, get_unsigned(scaled.get()));
}

extended_outcome reference_multiply(const extended& a, const extended& b) { return operate(a, b, false); }
extended_outcome reference_divide(const extended& a, const extended& b) { return operate(a, b, true); }

// The same steps as in operate, with the precision and exponent range of a double. Only overflow
// is reported; a NaN returns early, and an infinite operand stays infinite without a fault.
double_outcome reference_to_double(const extended& a) {
    number x;
    set_exact(x.get(), a);
    if (mpfr_nan_p(x.get())) return {std::numeric_limits<double>::quiet_NaN(), 0};
    number d(std::numeric_limits<double>::digits);
    const exponent_range range(double_emin, double_emax);
    mpfr_clear_flags();
    int ternary = mpfr_set(d.get(), x.get(), MPFR_RNDN);
    ternary = mpfr_check_range(d.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(d.get(), ternary, MPFR_RNDN);
    const std::uint8_t fault = mpfr_overflow_p() ? numbers::error_number::overflow : std::uint8_t{0};
    return {mpfr_get_d(d.get(), MPFR_RNDN), fault};  // exact now
}

extended reference_rounded_to_integer(const extended& a) {
    number x;
    set_exact(x.get(), a);
    if (mpfr_nan_p(x.get()) || mpfr_inf_p(x.get())) return extended_of(x.get());
    number integral;
    mpfr_rint(integral.get(), x.get(), MPFR_RNDN);  // ties to even
    return extended_of(integral.get());
}

// Only for finite values other than zero, as the others have no MPFR exponent. MPFR counts from a
// mantissa below 1, so its exponent is one too high: 8 is 1/2 x 2^4 and gives 3.
int reference_binary_exponent(const extended& a) {
    number x;
    set_exact(x.get(), a);
    return static_cast<int>(mpfr_get_exp(x.get()) - 1);
}

// Empty for NaN, infinity and magnitudes from 2^64 up, which get_unsigned could not return. The
// sign is dropped.
std::optional<std::uint64_t> reference_integer_magnitude(const extended& a) {
    number x;
    set_exact(x.get(), a);
    if (!mpfr_number_p(x.get())) return std::nullopt;
    mpfr_rint(x.get(), x.get(), MPFR_RNDN);
    mpfr_abs(x.get(), x.get(), MPFR_RNDN);
    if (mpfr_cmp_ui_2exp(x.get(), 1, 64) >= 0) return std::nullopt;
    return get_unsigned(x.get());
}

extended reference_from_double(double value) {
    number x;
    mpfr_set_d(x.get(), value, MPFR_RNDN);  // exact: 53 bits into 64
    return extended_of(x.get());
}

extended reference_from_unsigned(std::uint64_t value) {
    number x;
    set_unsigned(x.get(), value);
    return extended_of(x.get());
}

extended reference_from_signed(std::int64_t value) {
    number x;
    // Negating in unsigned arithmetic also works for the lowest value, whose magnitude 2^63 does
    // not fit the signed type.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    set_unsigned(x.get(), magnitude);
    if (value < 0) mpfr_neg(x.get(), x.get(), MPFR_RNDN);
    return extended_of(x.get());
}

std::partial_ordering reference_order(const extended& a, const extended& b) {
    number x;
    number y;
    set_exact(x.get(), a);
    set_exact(y.get(), b);
    // Has to come first: a NaN is neither less nor greater and would otherwise end up as
    // equivalent. Zeros of opposite sign do compare as equivalent.
    if (mpfr_unordered_p(x.get(), y.get())) return std::partial_ordering::unordered;
    if (mpfr_less_p(x.get(), y.get())) return std::partial_ordering::less;
    if (mpfr_greater_p(x.get(), y.get())) return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

std::string describe(const extended& x) {
    char text[64];
    // Sign, biased exponent and significand in hexadecimal, so values one bit apart look
    // different: 1.0 is +3fff:8000000000000000.
    std::snprintf(text, sizeof text, "%c%04x:%016llx", x.negative() ? '-' : '+', x.biased_exponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

extended reference_decimal(std::string_view text) {
    number x;
    const exponent_range range(extended_emin, extended_emax);
    mpfr_clear_flags();
    int ternary = mpfr_set_str(x.get(), std::string(text).c_str(), 10, MPFR_RNDN);
    ternary = mpfr_check_range(x.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(x.get(), ternary, MPFR_RNDN);
    return extended_of(x.get());
}

}  // namespace test_support
