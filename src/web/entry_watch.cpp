/*
 * Follows the entry line from the keys alone. note() edits codes_ key by key, and Enter turns it
 * into the echoed text and an outcome, which comes from running the codes through the console's
 * own number reader. The line then starts empty for the next entry.
 */
#include "web/entry_watch.hpp"

#include "calculator/screen_texts.hpp"
#include "console/input_line.hpp"
#include "console/numeric_item.hpp"
#include "display/glyphs.hpp"

namespace web {
namespace {

// The entry's value as the console reads it, and where the calculator puts it.
entry_outcome outcome_of(const std::string& codes) {
    console::input_line line;
    for (const char c : codes) line.text[line.length++] = static_cast<std::uint8_t>(c);
    numbers::pending_float_error faults;
    const double value = console::read_numeric_item(line, faults).to_double(faults);
    // Zero is tested before the range, so it counts as the end whatever the limits are. The upper
    // limit itself is refused.
    if (value == 0) return entry_outcome::end;
    if (value < calculator::lowest_entry || value >= calculator::entry_limit) return entry_outcome::refused;
    return entry_outcome::result;
}

}  // namespace

std::optional<taken_entry> entry_watch::note(console::key k) {
    // Enter on an empty line also yields an entry, with empty text.
    if (k.code == console::enter_code) {
        taken_entry taken{screen_text(codes_), outcome_of(codes_)};
        codes_.clear();
        return taken;
    }
    if (k.code == console::backspace_code || (k.code == 0 && k.scan == console::left_scan)) {
        if (!codes_.empty()) codes_.pop_back();
    } else if (k.code == console::escape_code) {
        codes_.clear();
    } else if (codes_.size() < console::input_line::capacity) {
        codes_ += static_cast<char>(k.code);
    }
    return std::nullopt;
}

std::string screen_text(const std::string& codes) {
    std::string text;
    for (const char c : codes) text += display::glyph_text(static_cast<std::uint8_t>(c), display::glyph_set::unicode);
    return text;
}

}  // namespace web
