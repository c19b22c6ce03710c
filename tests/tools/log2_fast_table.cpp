// Not a test: prints src/numbers/log2/fast_table.cpp, the table of the
// logarithm's fast pass. For each index i = 1024 .. 2047 (a significand's top
// bits, m in [1, 2) between i/1024 and (i+1)/1024), a reciprocal R of 21 bits
// or fewer, R = 2^20 for i = 1024 and 2^19 for i = 2047 (m next to 1 or 2,
// where no table term may cancel against the series), else
// R = round(2^30 / (i + 1/2)); and log2(2^20 / R) = 20 - log2 R as the sum of
// two doubles, the nearest multiple of 2^-43 to it (so that adding the
// octaves to it is exact) and the nearest double to what is left, from MPFR
// at 320 bits.
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

int main() {
    mpfr_t value;
    mpfr_t rest;
    mpfr_init2(value, 320);
    mpfr_init2(rest, 320);
    std::puts("// Made by tests/tools/log2_fast_table.cpp (MPFR). Do not edit; run the tool again.");
    std::puts("#include \"numbers/log2/fast_pass.hpp\"");
    std::puts("");
    std::puts("namespace numbers::log2_steps {");
    std::puts("");
    std::puts("const fast_table_entry fast_table[fast_table_size] = {");
    for (int i = 1024; i < 2048; ++i) {
        const std::uint64_t r = i == 1024   ? std::uint64_t{1} << 20
                                : i == 2047 ? std::uint64_t{1} << 19
                                            : static_cast<std::uint64_t>(std::llround(std::ldexp(1.0, 30) / (i + 0.5)));
        mpfr_set_ui(value, static_cast<unsigned long>(r), MPFR_RNDN);
        mpfr_log2(value, value, MPFR_RNDN);
        mpfr_ui_sub(value, 20, value, MPFR_RNDN);
        mpfr_mul_2si(rest, value, 43, MPFR_RNDN);
        mpfr_rint(rest, rest, MPFR_RNDN);
        mpfr_div_2si(rest, rest, 43, MPFR_RNDN);
        const double hi = mpfr_get_d(rest, MPFR_RNDN);  // exact: 43 bits or fewer
        mpfr_sub_d(rest, value, hi, MPFR_RNDN);
        const double lo = mpfr_get_d(rest, MPFR_RNDN);
        std::printf("    {%llu, %a, %a},\n", static_cast<unsigned long long>(r), hi, lo);
    }
    std::puts("};");
    std::puts("");
    std::puts("}  // namespace numbers::log2_steps");
    mpfr_clear(value);
    mpfr_clear(rest);
    return 0;
}
