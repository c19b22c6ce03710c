// Not a test: prints src/numbers/step_power_table.cpp, the nearest double to
// each 2^(r / 1512), r = 0 .. 1511, from MPFR. 2^r is exact in MPFR's
// precision, and its 1512th root rounded once to 53 bits is the double.
#include <mpfr.h>

#include <cstdio>

int main() {
    mpfr_t power;
    mpfr_t root;
    mpfr_init2(power, 2048);
    mpfr_init2(root, 53);
    std::puts("// Made by tests/tools/step_power_table.cpp: 2^(r / 1512) for r = 0 .. 1511,");
    std::puts("// each the nearest double. Do not edit; run the tool again.");
    std::puts("#include \"numbers/step_power.hpp\"");
    std::puts("");
    std::puts("namespace numbers {");
    std::puts("");
    std::puts("extern const double step_powers[steps_per_octave];");
    std::puts("const double step_powers[steps_per_octave] = {");
    for (unsigned long r = 0; r < 1512; ++r) {
        mpfr_set_ui_2exp(power, 1, static_cast<mpfr_exp_t>(r), MPFR_RNDN);
        mpfr_rootn_ui(root, power, 1512, MPFR_RNDN);
        std::printf("%s%a,%s", r % 3 == 0 ? "    " : " ", mpfr_get_d(root, MPFR_RNDN), r % 3 == 2 ? "\n" : "");
    }
    std::puts("};");
    std::puts("");
    std::puts("}  // namespace numbers");
    mpfr_clear(power);
    mpfr_clear(root);
    return 0;
}
