// The C interface over the calculator's own routines: the number reader and
// the entry rules of the plain-text mode, the transposition arithmetic and the
// settings' pitch. Nothing here works anything out itself; it only converts
// between the C types and the program's, and keeps exceptions inside.
#include "partialshift/partialshift.h"

#include <cmath>
#include <string_view>

#include "batch/work_entry.hpp"
#include "calculator/entry_rules.hpp"
#include "console/input_line.hpp"
#include "calculator/transposition.hpp"
#include "calculator/voice_settings.hpp"

namespace {

// The C header states the entry length as a constant of its own, so a change to the line's
// capacity alone stops the build here.
static_assert(PARTIALSHIFT_ENTRY_LENGTH == console::input_line::capacity);

int status_of(batch::rejection r) {
    switch (r) {
        case batch::rejection::none: return PARTIALSHIFT_ACCEPTED;
        case batch::rejection::no_value: return PARTIALSHIFT_NO_VALUE;
        case batch::rejection::out_of_range: return PARTIALSHIFT_OUT_OF_RANGE;
        case batch::rejection::too_large: return PARTIALSHIFT_TOO_LARGE;
    }
    // Reached only by a value that is none of the four enumerators above.
    return PARTIALSHIFT_BAD_ARGUMENT;
}

void fill(partialshift_settings& out, int status, double ratio, const calculator::transposition_result& shift) {
    // Everything is cleared first, so a rejected ratio leaves its status and zeros, with nothing
    // left over from an earlier call in the same struct.
    out = partialshift_settings{};
    out.status = status;
    if (status != PARTIALSHIFT_ACCEPTED) return;
    out.ratio = ratio;
    out.base_harm = static_cast<int>(shift.base_harm);
    out.transpose = shift.transpose;
    out.detune = shift.detune;
    out.shift = shift.ratio;
}

// The length alone bounds the text, which needs no terminating zero; a null pointer with length 0
// becomes an empty view.
std::string_view text_of(const char* text, std::size_t length) {
    return length == 0 ? std::string_view{} : std::string_view(text, length);
}

}  // namespace

extern "C" {

const char* partialshift_version(void) { return PARTIALSHIFT_VERSION; }

int partialshift_interface_version(void) { return PARTIALSHIFT_INTERFACE_VERSION; }

int partialshift_read_ratio(const char* text, size_t length, partialshift_reading* reading) {
    // A null text passes only with length 0, where it is read as an empty entry.
    if (reading == nullptr || (text == nullptr && length > 0)) return PARTIALSHIFT_BAD_ARGUMENT;
    try {
        const batch::worked_entry w = batch::read_entry(text_of(text, length));
        *reading = partialshift_reading{};
        reading->number_start = w.number_start;
        reading->number_end = w.number_end;
        // The cut at the line's end is tested first, so it is the stop reported when both flags
        // are set.
        reading->stop = w.cut_at_line_end ? PARTIALSHIFT_STOP_ENTRY_LENGTH
                        : w.stopped_early ? PARTIALSHIFT_STOP_CHARACTER
                                          : PARTIALSHIFT_STOP_END;
        // Of the entry rules only those of reading: the range is the caller's.
        const calculator::rejection r = calculator::judge_entry(w.calc_harm, w.rejected == batch::rejection::too_large);
        // A value outside the range still counts as accepted here, while
        // partialshift_settings_for_text() reports the same entry as out of range.
        reading->status = r == calculator::rejection::out_of_range ? PARTIALSHIFT_ACCEPTED : status_of(r);
        // Follows the status just set: a number too large gives 0, and every other status passes
        // on the value as read.
        reading->value = reading->status == PARTIALSHIFT_TOO_LARGE ? 0 : w.calc_harm;
        return reading->status;
    } catch (...) {
        // No exception may cross into a C caller, so each becomes a status; if read_entry() itself
        // threw, *reading is as the caller left it.
        return PARTIALSHIFT_BAD_ARGUMENT;
    }
}

int partialshift_settings_for_ratio(double ratio, partialshift_settings* settings) {
    if (settings == nullptr) return PARTIALSHIFT_BAD_ARGUMENT;
    try {
        const batch::worked_entry w = batch::work_value(ratio);
        // The rejection goes through fill() too, so the struct's status and the returned one are
        // the same.
        fill(*settings, status_of(w.rejected), w.calc_harm, w.shift);
        return settings->status;
    } catch (...) {
        return PARTIALSHIFT_BAD_ARGUMENT;
    }
}

int partialshift_settings_for_text(const char* text, size_t length, partialshift_settings* settings) {
    if (settings == nullptr || (text == nullptr && length > 0)) return PARTIALSHIFT_BAD_ARGUMENT;
    try {
        const batch::worked_entry w = batch::work_entry(text_of(text, length));
        fill(*settings, status_of(w.rejected), w.calc_harm, w.shift);
        return settings->status;
    } catch (...) {
        return PARTIALSHIFT_BAD_ARGUMENT;
    }
}

int partialshift_positions(const partialshift_settings* settings, double positions[PARTIALSHIFT_HARMONICS]) {
    // Settings that were rejected hold no shift to work from, only the zeros from fill(), so they
    // are refused and positions is left unwritten.
    if (settings == nullptr || positions == nullptr || settings->status != PARTIALSHIFT_ACCEPTED)
        return PARTIALSHIFT_BAD_ARGUMENT;
    calculator::transposition_result shift;
    // Only the ratio is carried back from the C struct; the other members of shift keep their
    // defaults, so new_harm() has to need nothing but the ratio.
    shift.ratio = settings->shift;
    // Harmonics count from 1 and the array from 0: harmonic 1 goes to positions[0], and the
    // caller's array needs room for PARTIALSHIFT_HARMONICS values.
    for (int h = 1; h <= PARTIALSHIFT_HARMONICS; ++h) positions[h - 1] = calculator::new_harm(shift, h);
    return PARTIALSHIFT_ACCEPTED;
}

int partialshift_sounds_at(int base_harm, int transpose, int detune, double* ratio) {
    const calculator::voice_settings s{base_harm, transpose, detune};
    // The settings are checked before sounding_ratio() sees them, and on a fault *ratio keeps what
    // it held.
    if (ratio == nullptr || calculator::check_settings(s) != calculator::settings_fault::none)
        return PARTIALSHIFT_BAD_ARGUMENT;
    *ratio = calculator::sounding_ratio(s);
    return PARTIALSHIFT_ACCEPTED;
}

}  // extern "C"
