/* The least a line filter must do: read each line of standard input and
 * write one line for it, here a fixed line of the length given (the line end
 * included), with the C library's buffered streams. What the plain-text mode
 * does beyond this is its own work.
 *
 *   io_floor LENGTH < entries > answers
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const long length = argc > 1 ? strtol(argv[1], NULL, 10) : 0;
    if (length < 1 || length > 65536) {
        fputs("usage: io_floor LENGTH (1 to 65536)\n", stderr);
        return 2;
    }
    char* answer = malloc((size_t)length);
    if (answer == NULL) return 1;
    memset(answer, 'x', (size_t)length - 1);
    answer[length - 1] = '\n';
    char line[4096];
    while (fgets(line, sizeof line, stdin) != NULL)
        if (fwrite(answer, 1, (size_t)length, stdout) != (size_t)length) return 1;
    free(answer);
    return fflush(stdout) == 0 ? 0 : 1;
}
