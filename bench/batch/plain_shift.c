/* The plain-text mode's TSV rows the way a short C program would make them:
 * strtod, the band, the C library's log2, the floors and the carry, and
 * printf's fields (rounded half to even on the binary value, so some digits
 * differ from the program's, but the work is the same). With -t, the 63 new
 * positions as well.
 *
 *   plain_shift [-t] < entries > rows
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const int table = argc > 1 && strcmp(argv[1], "-t") == 0;
    fputs("entry\tcalc_harm\tbase_harm\ttranspose\tdetune", stdout);
    if (table)
        for (int h = 1; h <= 63; ++h) printf("\tnew_%d", h);
    fputc('\n', stdout);
    char line[4096];
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\r\n")] = '\0';
        const double x = strtod(line, NULL);
        if (!(x >= 0.25 && x < 32)) continue;
        const int b = x < 2 ? 1 : x < 4 ? 2 : x < 8 ? 4 : x < 16 ? 8 : 16;
        const double r = x / b;
        const double l = log2(r);
        int t = (int)floor(12 * l);
        int d = (int)floor(63 * (1200 * l - 100 * t) / 50);
        if (d >= 63) {
            ++t;
            d = (int)floor(63 * (1200 * l - 100 * t) / 50);
        }
        printf("%s\t%.2f\t%d\t%+d\t%+d", line, x, b, t, d);
        if (table)
            for (int h = 1; h <= 63; ++h) printf("\t%.2f", h * r);
        fputc('\n', stdout);
    }
    return fflush(stdout) == 0 ? 0 : 1;
}
