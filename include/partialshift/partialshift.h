/* partialshift: the transposition arithmetic of the partialshift calculator
 * for other programs, with the very routines the calculator uses, so that a
 * patch editor gets the settings the calculator shows, to the last bit, near
 * a step edge too.
 *
 * Plain C types across the boundary, no global state: every function may be
 * called from any thread at any time. No function keeps a pointer it was
 * given. The arithmetic assumes the floating-point environment a C program
 * starts with (rounding to nearest).
 *
 * Versions: PARTIALSHIFT_VERSION_* are the release's; the interface grows by
 * additions only, each raising PARTIALSHIFT_INTERFACE_VERSION, and a program
 * can ask the library it runs with for both.
 */
#ifndef PARTIALSHIFT_PARTIALSHIFT_H
#define PARTIALSHIFT_PARTIALSHIFT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PARTIALSHIFT_VERSION_MAJOR 0
#define PARTIALSHIFT_VERSION_MINOR 3
#define PARTIALSHIFT_VERSION_PATCH 0
#define PARTIALSHIFT_INTERFACE_VERSION 1

/* The harmonics a voice has, and the characters of an entry the calculator reads. */
#define PARTIALSHIFT_HARMONICS 63
#define PARTIALSHIFT_ENTRY_LENGTH 255

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
#define PARTIALSHIFT_EXPORT
#else
#define PARTIALSHIFT_EXPORT __attribute__((visibility("default")))
#endif

/* The release, such as "0.3.0". */
PARTIALSHIFT_EXPORT const char *partialshift_version(void);
/* PARTIALSHIFT_INTERFACE_VERSION of the library in use. */
PARTIALSHIFT_EXPORT int partialshift_interface_version(void);

/* What each function returns. */
typedef enum partialshift_status {
    PARTIALSHIFT_ACCEPTED = 0,     /* a ratio from 0.25 up to (not including) 32, worked out */
    PARTIALSHIFT_OUT_OF_RANGE = 1, /* a ratio below 0.25, 32 or above, or not a number */
    PARTIALSHIFT_NO_VALUE = 2,     /* zero, or a text that holds no number */
    PARTIALSHIFT_TOO_LARGE = 3,    /* a text whose number is beyond the largest double */
    PARTIALSHIFT_BAD_ARGUMENT = 4  /* a null pointer, or settings outside their ranges */
} partialshift_status;

/* Why reading a number stopped where it did. */
typedef enum partialshift_stop {
    PARTIALSHIFT_STOP_END = 0,        /* at the end of the text, or only blanks follow */
    PARTIALSHIFT_STOP_CHARACTER = 1,  /* at a character that is not part of the number */
    PARTIALSHIFT_STOP_ENTRY_LENGTH = 2 /* at PARTIALSHIFT_ENTRY_LENGTH characters, the most
                                         an entry holds; what follows is not read */
} partialshift_stop;

/* A number read from text, in every form the calculator's entry line takes
 * (2.7, 27E-1, 2.7D0, &H1B, &O33, ...). Offsets count bytes from the text's
 * start. */
typedef struct partialshift_reading {
    double value;        /* the number rounded to a double; 0 for none or too large */
    size_t number_start; /* the number's first character, after leading blanks */
    size_t number_end;   /* just after its last character */
    int stop;            /* a partialshift_stop */
    int status;          /* PARTIALSHIFT_ACCEPTED, _NO_VALUE or _TOO_LARGE: the
                            range is not tested here */
} partialshift_reading;

/* Reads the number at the start of text[0 .. length). Returns reading->status,
 * or PARTIALSHIFT_BAD_ARGUMENT (reading untouched) when reading is null or text
 * is null with a length above 0. */
PARTIALSHIFT_EXPORT int partialshift_read_ratio(const char *text, size_t length,
                                                partialshift_reading *reading);

/* The settings for a ratio, as the calculator shows them. */
typedef struct partialshift_settings {
    int status;     /* a partialshift_status; the fields below hold only when ACCEPTED */
    double ratio;   /* the ratio worked out */
    int base_harm;  /* Based on Harm.: 1, 2, 4, 8 or 16 */
    int transpose;  /* -24 .. +12 semitones */
    int detune;     /* -63 .. +62 steps of 50/63 cent */
    double shift;   /* ratio / base_harm: harmonic h lands at h x shift */
} partialshift_settings;

/* Works out the settings for a ratio. Returns settings->status, or
 * PARTIALSHIFT_BAD_ARGUMENT when settings is null. Only the ACCEPTED status
 * sets the fields after it; any other leaves them 0. */
PARTIALSHIFT_EXPORT int partialshift_settings_for_ratio(double ratio, partialshift_settings *settings);

/* Reads a ratio as partialshift_read_ratio does and works it out, as the
 * calculator does with a typed entry. */
PARTIALSHIFT_EXPORT int partialshift_settings_for_text(const char *text, size_t length,
                                                       partialshift_settings *settings);

/* Where harmonics 1 to 63 land after the shift: positions[h - 1] for harmonic
 * h. Returns PARTIALSHIFT_ACCEPTED, or PARTIALSHIFT_BAD_ARGUMENT when a pointer
 * is null or the settings were not accepted (positions untouched). */
PARTIALSHIFT_EXPORT int partialshift_positions(const partialshift_settings *settings,
                                               double positions[PARTIALSHIFT_HARMONICS]);

/* The ratio at which harmonic base_harm sounds with these settings:
 * base_harm x 2^((100 x transpose + 50/63 x detune) / 1200), correctly
 * rounded. Returns PARTIALSHIFT_ACCEPTED, or PARTIALSHIFT_BAD_ARGUMENT
 * (ratio untouched) when ratio is null, base_harm is not 1, 2, 4, 8 or 16,
 * transpose is outside -24 .. +12 or detune outside -63 .. +62. */
PARTIALSHIFT_EXPORT int partialshift_sounds_at(int base_harm, int transpose, int detune, double *ratio);

#ifdef __cplusplus
}
#endif

#endif /* PARTIALSHIFT_PARTIALSHIFT_H */
