#pragma once
// A number of the MPFR library, the tests' reference for wide and exact
// arithmetic: the same precision and the same results on every host, whatever
// its own long double is.
#include <mpfr.h>

namespace test_support {

class mpfr_number {
public:
    explicit mpfr_number(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    mpfr_number(mpfr_prec_t precision, double d) : mpfr_number(precision) { mpfr_set_d(value_, d, MPFR_RNDN); }
    mpfr_number(const mpfr_number&) = delete;
    mpfr_number(mpfr_number&&) = delete;
    mpfr_number& operator=(const mpfr_number&) = delete;
    ~mpfr_number() { mpfr_clear(value_); }

    mpfr_ptr get() { return value_; }
    [[nodiscard]] mpfr_srcptr get() const { return value_; }
    [[nodiscard]] double nearest_double() const { return mpfr_get_d(value_, MPFR_RNDN); }

private:
    mpfr_t value_;
};

}  // namespace test_support
