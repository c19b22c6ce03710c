#include "batch/batch_output.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "batch/visible_text.hpp"
#include "calculator/screen_texts.hpp"
#include "numbers/field_format.hpp"
#include "numbers/field_text.hpp"

namespace batch {
namespace {

using calculator::harmonic_count;

// The calculator's formats are one field each: read once, they give the same
// text as format_field without reading the format for every value.
struct calculator_fields {
    numbers::field_description value;
    numbers::field_description base_harm;
    numbers::field_description shift;
};

const calculator_fields& fields() {
    static const calculator_fields f{*numbers::sole_field(calculator::value_format),
                                     *numbers::sole_field(calculator::base_harm_format),
                                     *numbers::sole_field(calculator::shift_format)};
    return f;
}

// Whether a leading plus is shown (JSON has none in front of a number).
enum class plus_sign : std::uint8_t { kept, dropped };

// The field text exactly as the screen shows it, without the blanks that
// right-align it, written straight into the output.
void append_field(std::string& out, const numbers::field_description& f, double value,
                  plus_sign plus = plus_sign::kept) {
    const std::size_t at = out.size();
    numbers::append_field_text(out, f, value, numbers::field_fill::none);
    if (plus == plus_sign::dropped && out.size() > at && out[at] == '+') out.erase(at, 1);
}

std::string new_harm_field(const worked_entry& entry, int h) {
    return numbers::format_value(fields().value, calculator::new_harm(entry.shift, h));
}

// The screen's table as plain rows: each harmonic number where the screen has
// it, its new position in the columns of its field, and "*" after the cell the
// screen shows in red.
void append_table(std::string& out, const worked_entry& entry) {
    out += calculator::table_header_text;
    out += '\n';
    for (int k = 1; k <= calculator::table_rows; ++k) {
        std::string row;
        for (int h = k; h <= harmonic_count; h += calculator::table_rows) {
            const std::string number = std::to_string(h);
            // The screen's columns: the number ends in column 9, 27, 45 or 63,
            // and its value starts two columns later.
            const auto number_end = static_cast<std::size_t>(9 + 18 * ((h - 1) / calculator::table_rows));
            row.append(number_end - number.size() - row.size(), ' ');
            row += number;
            row += "  ";
            row += new_harm_field(entry, h);
            if (h == entry.shift.base_harm) row += '*';
        }
        out += row;
        out += '\n';
    }
    out += '\n';
}

// TSV has no quoting: a Tab, a line end, a NUL or a backslash in the entry is
// written as \t, \n, \r, \0 or \\.
bool escaped_in_tsv(char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\\'; }

void append_tsv_text(std::string& out, std::string_view text) {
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

// A JSON string. An entry that is not UTF-8 has its bytes from 128 up written
// as the characters of the same codes, so the line stays valid JSON.
void append_json_string(std::string& out, std::string_view text) {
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
    out += '"';
}

// The four panel fields of an accepted entry, each after its own text.
void append_panel(std::string& out, const worked_entry& entry, const std::array<std::string_view, 4>& before,
                  plus_sign plus = plus_sign::kept) {
    const calculator_fields& f = fields();
    out += before[0];
    append_field(out, f.value, entry.calc_harm, plus);
    out += before[1];
    append_field(out, f.base_harm, entry.shift.base_harm, plus);
    out += before[2];
    append_field(out, f.shift, entry.shift.transpose, plus);
    out += before[3];
    append_field(out, f.shift, entry.shift.detune, plus);
}

// The start of an entry longer than the plain-text mode keeps ends in "...".
constexpr std::string_view cut_mark = "...";

void append_text_line(std::string& out, const worked_entry& entry) {
    append_visible(out, entry.text, std::string_view::npos, entry.text_cut);
    append_panel(out, entry, {": Calc. Harm. ", ", Based on Harm. ", ", Transpose ", " semitones, Detune "});
    out += " steps\n";
}

void append_tsv_row(std::string& out, const worked_entry& entry, bool table) {
    append_tsv_text(out, entry.text);
    if (entry.text_cut) out += cut_mark;
    append_panel(out, entry, {"\t", "\t", "\t", "\t"});
    if (table) {
        for (int h = 1; h <= harmonic_count; ++h) {
            out += '\t';
            append_field(out, fields().value, calculator::new_harm(entry.shift, h));
        }
    }
    out += '\n';
}

void append_json_object(std::string& out, const worked_entry& entry, bool table) {
    constexpr plus_sign json = plus_sign::dropped;  // JSON has no plus sign in front of a number
    out += "{\"entry\":";
    append_json_string(out, entry.text);
    if (entry.text_cut) out.insert(out.size() - 1, cut_mark);
    append_panel(out, entry, {",\"calc_harm\":", ",\"base_harm\":", ",\"transpose\":", ",\"detune\":"}, json);
    if (table) {
        out += ",\"new\":[";
        for (int h = 1; h <= harmonic_count; ++h) {
            if (h > 1) out += ',';
            append_field(out, fields().value, calculator::new_harm(entry.shift, h), json);
        }
        out += ']';
    }
    out += "}\n";
}

}  // namespace

void append_header(std::string& out, const output_options& options) {
    if (options.format != output_format::tsv) return;
    out += "entry\tcalc_harm\tbase_harm\ttranspose\tdetune";
    if (options.table)
        for (int h = 1; h <= harmonic_count; ++h) out += "\tnew_" + std::to_string(h);
    out += '\n';
}

void append_result(std::string& out, const output_options& options, const worked_entry& entry) {
    switch (options.format) {
        case output_format::text:
            append_text_line(out, entry);
            if (options.table) append_table(out, entry);
            break;
        case output_format::tsv: append_tsv_row(out, entry, options.table); break;
        case output_format::json: append_json_object(out, entry, options.table); break;
    }
}

std::string diagnostic(const worked_entry& entry) {
    // Enough of an entry to know it by, so that a message stays one line.
    constexpr std::size_t shown_entry_characters = 80;
    const bool blank = entry.number_start == entry.text.size();
    if (blank && entry.rejected == rejection::no_value) return "empty entry: no value";

    std::string parts;
    const auto add = [&parts](std::string_view part) {
        if (!parts.empty()) parts += "; ";
        parts += part;
    };
    if (entry.stopped_early) {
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
    if (parts.empty()) return parts;
    std::string said;
    append_visible(said, entry.text, shown_entry_characters, entry.text_cut);
    return said + ": " + parts;
}

}  // namespace batch
