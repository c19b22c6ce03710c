/* A program built against the installed library, as a patch editor would be.
 *
 *   consumer            each line of standard input, as the plain-text mode's
 *                       TSV shows it: entry, base_harm, transpose, detune
 *   consumer edges      the ratios next to every step edge, one a line: the
 *                       settings' pitches 2^(n/1512) and two doubles either side
 */
#include <math.h>
#include <partialshift/partialshift.h>
#include <stdio.h>
#include <string.h>

static int print_edges(void) {
    for (int n = -3024; n < 1512; ++n) {
        /* n = 126 transpose + detune, detune in -63 .. 62 */
        int transpose = (n + 63 + 3024) / 126 - 24;
        int detune = n - 126 * transpose;
        double edge;
        if (partialshift_sounds_at(1, transpose, detune, &edge) != PARTIALSHIFT_ACCEPTED) return 1;
        double below = nextafter(nextafter(edge, 0), 0);
        for (int k = 0; k < 5; ++k, below = nextafter(below, 64)) printf("%.17g\n", below);
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc > 1 && strcmp(argv[1], "edges") == 0) return print_edges();
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        size_t length = strcspn(line, "\r\n");
        line[length] = '\0';
        partialshift_settings s;
        if (partialshift_settings_for_text(line, length, &s) != PARTIALSHIFT_ACCEPTED) continue;
        double positions[PARTIALSHIFT_HARMONICS];
        if (partialshift_positions(&s, positions) != PARTIALSHIFT_ACCEPTED || positions[0] != s.shift) return 1;
        printf("%s\t%d\t%+d\t%+d\n", line, s.base_harm, s.transpose, s.detune);
    }
    return 0;
}
