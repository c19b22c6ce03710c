#include "batch/batch_output.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "batch/fraction_entry.hpp"
#include "batch/row_fields.hpp"
#include "batch/visible_text.hpp"
#include "calculator/pitch_error.hpp"
#include "calculator/screen_texts.hpp"
#include "numbers/fixed_decimals.hpp"

namespace batch {
namespace {

using calculator::harmonic_count;

// The screen's table as plain rows: each harmonic number where the screen has
// it, its new position in the columns of its field, and "*" after the cell the
// screen shows in red.
void append_table(output_buffer& out, const worked_entry& entry) {
    out += calculator::table_header_text;
    out += '\n';
    for (int k = 1; k <= calculator::table_rows; ++k) {
        const std::size_t row_start = out.size();
        for (int h = k; h <= harmonic_count; h += calculator::table_rows) {
            char number[4];
            const auto digits = static_cast<std::size_t>(row_field::whole_digits(number, static_cast<unsigned>(h)) - number);
            // The screen's columns: the number ends in column 9, 27, 45 or 63,
            // and its value starts two columns later.
            const auto number_end = static_cast<std::size_t>(9 + 18 * ((h - 1) / calculator::table_rows));
            out.append(number_end - digits - (out.size() - row_start), ' ');
            out.append(std::string_view(number, digits));
            out += "  ";
            append_aligned_value_field(out, calculator::new_harm(entry.shift, h));
            if (h == entry.shift.base_harm) out += '*';
        }
        out += '\n';
    }
    out += '\n';
}

// TSV has no quoting: a Tab, a line end, a NUL or a backslash in the entry is
// written as \t, \n, \r, \0 or \\.
bool escaped_in_tsv(char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\\'; }

void append_tsv_text(output_buffer& out, std::string_view text) {
    // The common case in one piece (find_first_of would look each character
    // up in the four with a call of its own).
    if (std::none_of(text.begin(), text.end(), escaped_in_tsv)) {
        out += text;
        return;
    }
    for (const char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
}

bool is_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t j = 1; j < length; ++j)
            if ((static_cast<unsigned char>(text[i + j]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// The start of an entry longer than the plain-text mode keeps ends in "...".
constexpr std::string_view cut_mark = "...";

// A JSON string, with the cut mark inside when the entry went on. An entry
// that is not UTF-8 has its bytes from 128 up written as the characters of
// the same codes, so the line stays valid JSON.
void append_json_string(output_buffer& out, std::string_view text, bool cut) {
    static constexpr char hex[] = "0123456789abcdef";
    const bool utf8 = is_utf8(text);
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || (u >= 0x80 && !utf8)) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    if (cut) out += cut_mark;
    out += '"';
}

// The three settings in the panel's fields, each after its own text.
void append_settings(output_buffer& out, const calculator::voice_settings& settings,
                     const std::array<std::string_view, 3>& before, plus_sign plus) {
    out += before[0];
    append_base_harm_field(out, settings.base_harm);
    out += before[1];
    append_shift_field(out, settings.transpose, plus);
    out += before[2];
    append_shift_field(out, settings.detune, plus);
}

calculator::voice_settings settings_of(const worked_entry& entry) {
    return {.base_harm = static_cast<int>(entry.shift.base_harm),
            .transpose = entry.shift.transpose,
            .detune = entry.shift.detune};
}

// The four panel fields of an accepted entry, each after its own text.
void append_panel(output_buffer& out, const worked_entry& entry, const std::array<std::string_view, 4>& before,
                  plus_sign plus = plus_sign::kept) {
    out += before[0];
    append_value_field(out, entry.calc_harm);
    append_settings(out, settings_of(entry), {before[1], before[2], before[3]}, plus);
}

// The ratio the shown settings sound at and its distance from the entry in
// cents, in fixed decimals, each after its own text.
void append_pitch(output_buffer& out, const worked_entry& entry, const std::array<std::string_view, 2>& before) {
    const calculator::voice_settings settings = settings_of(entry);
    out += before[0];
    out += numbers::fixed_decimals(calculator::sounding_ratio(settings), ratio_decimals);
    out += before[1];
    out += numbers::fixed_decimals(calculator::error_cents(entry.calc_harm, settings), cents_decimals);
}

// Enough of an entry to know it by in a message, so that it stays one line.
constexpr std::size_t shown_entry_characters = 80;

void append_text_line(output_buffer& out, const worked_entry& entry, bool detail) {
    append_visible(out, entry.text, std::string_view::npos, entry.text_cut);
    append_panel(out, entry, {": Calc. Harm. ", ", Based on Harm. ", ", Transpose ", " semitones, Detune "});
    out += " steps";
    if (detail) {
        append_pitch(out, entry, {", sounds at ", ", error "});
        out += " cents";
    }
    out += '\n';
}

// The entry and the four panel fields of a row, through one pointer into
// room asked for once: the common row, an entry with nothing to escape and
// fields that the row's own writers take. Nothing where they do not, and
// then the bytes written here are not kept.
// An entry of 4 to 8 bytes, the commonest, as one word with zeros past its
// end (first byte lowest), so that it is tested and copied without a loop or
// a call whose length, 4 or 5 bytes, is a coin flip on entries in no order.
// Empty for other lengths and on machines with the other byte order.
std::optional<std::uint64_t> short_text_word(std::string_view text) {
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    const std::size_t size = text.size();
    if (size < 4 || size > 8) return std::nullopt;
    // Two four-byte reads, the second ending at the text's end; where they
    // overlap they hold the same bytes.
    std::uint32_t head = 0, tail = 0;
    std::memcpy(&head, text.data(), 4);
    std::memcpy(&tail, text.data() + size - 4, 4);
    return head | (std::uint64_t{tail} << (8 * (size - 4)));
}

constexpr std::uint64_t every_byte(unsigned char c) { return 0x0101010101010101u * c; }

// Whether some byte of the word is zero: the borrow of a byte that was zero
// reaches its top bit, and a byte's own top bit is ruled out by ~word.
bool has_zero_byte(std::uint64_t word) { return ((word - every_byte(1)) & ~word & every_byte(0x80)) != 0; }

// escaped_in_tsv for the `size` bytes of a short_text_word.
bool short_text_escaped(std::uint64_t word, std::size_t size) {
    // The zeros past the end made blanks, which are kept as they are.
    const std::uint64_t past_end = size == 8 ? 0 : ~std::uint64_t{0} << (8 * size);
    const std::uint64_t padded = word | (past_end & every_byte(' '));
    return has_zero_byte(padded) || has_zero_byte(padded ^ every_byte('\t')) ||
           has_zero_byte(padded ^ every_byte('\n')) || has_zero_byte(padded ^ every_byte('\r')) ||
           has_zero_byte(padded ^ every_byte('\\'));
}

// The row from its entry on; `word` is the entry's short_text_word where it
// has one, stored whole (the room covers eight bytes, and the fields after
// the entry write over the zeros).
char* tsv_panel(char* at, const worked_entry& entry, std::optional<std::uint64_t> word) {
    if (word) std::memcpy(at, &*word, sizeof *word);
    else if (!entry.text.empty()) std::memcpy(at, entry.text.data(), entry.text.size());
    at += entry.text.size();
    if (entry.text_cut) {
        std::memcpy(at, cut_mark.data(), cut_mark.size());
        at += cut_mark.size();
    }
    *at++ = '\t';
    if ((at = row_field::two_decimals(at, entry.calc_harm)) == nullptr) return nullptr;
    *at++ = '\t';
    const calculator::voice_settings settings = settings_of(entry);
    using row_field::base_harm_field;
    using row_field::shift_field;
    if ((at = row_field::whole_text<base_harm_field>(at, settings.base_harm, plus_sign::kept)) == nullptr) return nullptr;
    *at++ = '\t';
    if ((at = row_field::whole_text<shift_field>(at, settings.transpose, plus_sign::kept)) == nullptr) return nullptr;
    *at++ = '\t';
    return row_field::whole_text<shift_field>(at, settings.detune, plus_sign::kept);
}

void append_tsv_row(output_buffer& out, const worked_entry& entry, bool table, bool detail) {
    constexpr std::size_t panel_room = cut_mark.size() + 4 * (1 + row_field::room_bytes);
    static_assert(panel_room >= sizeof(std::uint64_t));
    const std::optional<std::uint64_t> word = short_text_word(entry.text);
    const bool plain = word ? !short_text_escaped(*word, entry.text.size())
                            : std::none_of(entry.text.begin(), entry.text.end(), escaped_in_tsv);
    char* const end = plain ? tsv_panel(out.room(entry.text.size() + panel_room), entry, word) : nullptr;
    if (end != nullptr) {
        out.written_to(end);
    } else {
        append_tsv_text(out, entry.text);
        if (entry.text_cut) out += cut_mark;
        append_panel(out, entry, {"\t", "\t", "\t", "\t"});
    }
    if (detail) append_pitch(out, entry, {"\t", "\t"});
    if (table) append_new_positions(out, entry.shift, '\t', '\t');
    out += '\n';
}

void append_json_object(output_buffer& out, const worked_entry& entry, bool table) {
    constexpr plus_sign json = plus_sign::dropped;  // JSON has no plus sign in front of a number
    out += "{\"entry\":";
    append_json_string(out, entry.text, entry.text_cut);
    append_panel(out, entry, {",\"calc_harm\":", ",\"base_harm\":", ",\"transpose\":", ",\"detune\":"}, json);
    append_pitch(out, entry, {",\"sounds_at\":", ",\"error_cents\":"});
    if (table) {
        out += ",\"new\":";
        append_new_positions(out, entry.shift, '[', ',');
        out += ']';
    }
    out += "}\n";
}

// Where harmonic h lands with settings: h x 2^(steps / 1512), as the
// settings' own ratio sounds_at is base_harm x that power (exactly, as
// base_harm is a power of two).
double landing(const settings_entry& entry, int h) { return h * (entry.sounds_at / entry.settings.base_harm); }

std::string settings_figure(const settings_entry& entry, int h) {
    return numbers::fixed_decimals(landing(entry, h), ratio_decimals);
}

// The table of the way back: the screen's four columns of sixteen rows, wide
// enough for six decimals, "*" after harmonic base_harm (which sounds at the
// ratio shown).
void append_settings_table(output_buffer& out, const settings_entry& entry) {
    const auto cell = [&out](std::string_view number, std::string_view value) {
        out.append(5 - number.size(), ' ');
        out += number;
        out.append(12 - value.size(), ' ');
        out += value;
    };
    for (int column = 0; column < 4; ++column) {
        if (column > 0) out += "  ";
        cell("Harm.", "New");
    }
    out += '\n';
    for (int k = 1; k <= calculator::table_rows; ++k) {
        for (int h = k; h <= harmonic_count; h += calculator::table_rows) {
            if (h > k) out += h - calculator::table_rows == entry.settings.base_harm ? " " : "  ";
            cell(std::to_string(h), settings_figure(entry, h));
            if (h == entry.settings.base_harm) out += '*';
        }
        out += '\n';
    }
    out += '\n';
}

}  // namespace

void append_header(output_buffer& out, const output_options& options) {
    if (options.format != output_format::tsv) return;
    out += options.settings ? "entry\tbase_harm\ttranspose\tdetune\tsounds_at"
                            : "entry\tcalc_harm\tbase_harm\ttranspose\tdetune";
    if (options.detail && !options.settings) out += "\tsounds_at\terror_cents";
    if (options.table)
        for (int h = 1; h <= harmonic_count; ++h) out += "\tnew_" + std::to_string(h);
    out += '\n';
}

void append_result(output_buffer& out, const output_options& options, const worked_entry& entry) {
    switch (options.format) {
        case output_format::text:
            append_text_line(out, entry, options.detail);
            if (options.table) append_table(out, entry);
            break;
        case output_format::tsv: append_tsv_row(out, entry, options.table, options.detail); break;
        case output_format::json: append_json_object(out, entry, options.table); break;
    }
}

void append_settings_result(output_buffer& out, const output_options& options, const settings_entry& entry) {
    switch (options.format) {
        case output_format::text:
            append_visible(out, entry.text, std::string_view::npos, entry.text_cut);
            append_settings(out, entry.settings, {": Based on Harm. ", ", Transpose ", " semitones, Detune "},
                            plus_sign::kept);
            out += " steps, sounds at ";
            out += numbers::fixed_decimals(entry.sounds_at, ratio_decimals);
            out += '\n';
            if (options.table) append_settings_table(out, entry);
            break;
        case output_format::tsv:
            append_tsv_text(out, entry.text);
            if (entry.text_cut) out += cut_mark;
            append_settings(out, entry.settings, {"\t", "\t", "\t"}, plus_sign::kept);
            out += '\t';
            out += numbers::fixed_decimals(entry.sounds_at, ratio_decimals);
            if (options.table) {
                for (int h = 1; h <= harmonic_count; ++h) {
                    out += '\t';
                    out += settings_figure(entry, h);
                }
            }
            out += '\n';
            break;
        case output_format::json:
            out += "{\"entry\":";
            append_json_string(out, entry.text, entry.text_cut);
            append_settings(out, entry.settings, {",\"base_harm\":", ",\"transpose\":", ",\"detune\":"},
                            plus_sign::dropped);
            out += ",\"sounds_at\":";
            out += numbers::fixed_decimals(entry.sounds_at, ratio_decimals);
            if (options.table) {
                out += ",\"new\":[";
                for (int h = 1; h <= harmonic_count; ++h) {
                    if (h > 1) out += ',';
                    out += settings_figure(entry, h);
                }
                out += ']';
            }
            out += "}\n";
            break;
    }
}

std::string diagnostic(const settings_entry& entry) {
    std::string word;
    append_visible(word, entry.word_text, shown_entry_characters, false);
    const std::string name(setting_name(entry.word));
    std::string why;
    switch (entry.problem) {
        case settings_problem::none: return why;
        case settings_problem::too_few:
        case settings_problem::too_many: why = "three whole numbers wanted: BASE TRANSPOSE DETUNE"; break;
        case settings_problem::not_whole: why = name + " '" + word + "' is not a whole number"; break;
        case settings_problem::base_harm: why = name + " " + word + " is not 1, 2, 4, 8 or 16"; break;
        case settings_problem::transpose: why = name + " " + word + " is outside -24 to +12"; break;
        case settings_problem::detune: why = name + " " + word + " is outside -63 to +62"; break;
    }
    if (entry.text.find_first_not_of(" \t") == std::string_view::npos) return "empty entry: " + why;
    std::string said;
    append_visible(said, entry.text, shown_entry_characters, entry.text_cut);
    return said + ": " + why;
}

std::string diagnostic(const worked_entry& entry) {
    const bool blank = entry.number_start == entry.text.size();
    if (blank && entry.rejected == rejection::no_value) return "empty entry: no value";

    std::string parts;
    const auto add = [&parts](std::string_view part) {
        if (!parts.empty()) parts += "; ";
        parts += part;
    };
    // A fraction that gives no number says only why: where reading stopped
    // does not matter then.
    const bool bad_fraction = entry.fraction_problem != fraction_fault::none;
    if (entry.stopped_early && !bad_fraction) {
        const std::string_view read = entry.number_text();
        std::string read_as = "read as ";
        append_visible(read_as, read);
        add(read.empty() ? std::string("no number") : read_as);
        add(entry.cut_at_line_end ? std::string("reading stops after 255 characters, the most an entry holds")
                                  : "reading stops at " + character_name(entry.text.substr(entry.number_end)));
    }
    switch (entry.rejected) {
        case rejection::none: break;
        case rejection::no_value: add("reads as zero, no value"); break;
        case rejection::out_of_range: add("outside the range 0.25 to 31.99"); break;
        case rejection::too_large: add("too large for a number (error " + std::to_string(entry.error_number) + ")"); break;
    }
    switch (entry.fraction_problem) {
        case fraction_fault::none: break;
        case fraction_fault::zero_divisor: add("a fraction whose divisor is zero"); break;
        case fraction_fault::too_many_digits:
            add("more digits than a fraction holds (" + std::to_string(fraction_digits) + " each for P and Q)");
            break;
        case fraction_fault::not_whole: add("a fraction takes whole numbers: P/Q or P:Q"); break;
    }
    if (parts.empty()) return parts;
    std::string said;
    append_visible(said, entry.text, shown_entry_characters, entry.text_cut);
    return said + ": " + parts;
}

}  // namespace batch
