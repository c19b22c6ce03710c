#pragma once
// The plain-text forms of a worked entry: a line a person reads (with the table
// of the 63 new positions on request), tab-separated values, or JSON Lines;
// and the one line that says why an entry gave no result or how it was read.
#include <cstdint>
#include <string>

#include "batch/output_buffer.hpp"
#include "batch/settings_entry.hpp"
#include "batch/work_entry.hpp"

namespace batch {

enum class output_format : std::uint8_t { text, tsv, json };

struct output_options {
    output_format format = output_format::text;
    bool table = false;  // add the new positions of harmonics 1 to 63
    bool detail = false;  // text and TSV: where the settings sound, and how far off (JSON always)
    // How the entries are read:
    bool fractions = false;  // P/Q and P:Q as fractions
    bool settings = false;   // BASE TRANSPOSE DETUNE, the way back, instead of ratios
};

// The fixed decimals of the figures beyond the screen's: the ratio the
// settings sound at (and, on the way back, where the harmonics land), and
// the error in cents.
inline constexpr int ratio_decimals = 6;
inline constexpr int cents_decimals = 3;

// The header line that names the columns (TSV only; nothing for the others).
void append_header(output_buffer& out, const output_options& options);

// The result of an accepted entry, ending in a line end.
void append_result(output_buffer& out, const output_options& options, const worked_entry& entry);

// The result of settings without a problem, ending in a line end.
void append_settings_result(output_buffer& out, const output_options& options, const settings_entry& entry);

// What standard error says about the entry, without the program's name and
// line end: why it was not worked, and where reading stopped before its end.
// Empty when there is nothing to say.
std::string diagnostic(const worked_entry& entry);
std::string diagnostic(const settings_entry& entry);

}  // namespace batch
