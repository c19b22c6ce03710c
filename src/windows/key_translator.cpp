#include "windows/key_translator.hpp"

#include <array>

#include "display/glyphs.hpp"

namespace windows {
namespace {

bool held(const key_record& r, std::uint32_t bits) { return (r.control_state & bits) != 0; }

bool alt_held(const key_record& r) { return held(r, control::left_alt | control::right_alt); }
bool ctrl_held(const key_record& r) { return held(r, control::left_ctrl | control::right_ctrl); }

// Shift, Ctrl, Alt, the Windows and menu keys and the lock keys alone give no key.
bool modifier_only(std::uint16_t virtual_key) {
    switch (virtual_key) {
        case virtual_keys::shift: case virtual_keys::control: case virtual_keys::menu:
        case 0x14: case 0x90: case 0x91:                       // Caps, Num and Scroll Lock
        case 0x5B: case 0x5C: case 0x5D:                       // Windows keys, menu key
        case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5:  // left/right forms
            return true;
        default:
            return false;
    }
}

// The PC keyboard's scan codes for the cursor pad (scan codes 71 to 83) with
// Ctrl and with Alt held; 0 where the PC gives none.
struct pad_scans {
    std::uint8_t ctrl, alt;
};
constexpr std::array<pad_scans, 13> cursor_pad = {{
    {119, 151},  // 71 Home
    {141, 152},  // 72 Up
    {132, 153},  // 73 Page Up
    {0, 0},      // 74 keypad minus
    {115, 155},  // 75 Left
    {143, 0},    // 76 keypad centre
    {116, 157},  // 77 Right
    {0, 0},      // 78 keypad plus
    {117, 159},  // 79 End
    {145, 160},  // 80 Down
    {118, 161},  // 81 Page Down
    {146, 162},  // 82 Insert
    {147, 163},  // 83 Delete
}};

// The scan code a key without a character gives on the PC, with Alt winning
// over Ctrl over Shift.
std::uint8_t scan_without_character(const key_record& r) {
    const auto scan = static_cast<std::uint8_t>(r.virtual_scan & 0xFF);
    const bool alt = alt_held(r), ctrl = ctrl_held(r), shift = held(r, control::shift);
    if (scan >= 59 && scan <= 68) {  // F1..F10
        if (alt) return static_cast<std::uint8_t>(scan + 45);
        if (ctrl) return static_cast<std::uint8_t>(scan + 35);
        if (shift) return static_cast<std::uint8_t>(scan + 25);
        return scan;
    }
    if (scan == 87 || scan == 88) {  // F11, F12
        const int f12 = scan - 87;
        if (alt) return static_cast<std::uint8_t>(139 + f12);
        if (ctrl) return static_cast<std::uint8_t>(137 + f12);
        if (shift) return static_cast<std::uint8_t>(135 + f12);
        return static_cast<std::uint8_t>(133 + f12);
    }
    if (scan >= 71 && scan <= 83 && alt && !held(r, control::enhanced_key)) {
        return 0;  // Alt with keypad digits composes a character, given on release
    }
    if (scan >= 71 && scan <= 83 && (alt || ctrl)) {
        const pad_scans& p = cursor_pad[static_cast<std::size_t>(scan - 71)];
        if (alt && p.alt != 0) return p.alt;
        if (ctrl && p.ctrl != 0) return p.ctrl;
    }
    return scan;
}

// Alt with a character key gives that key's scan code alone on the PC; the
// digit row (scan codes 2 to 13: 1..9, 0, -, =) gives 120 to 131 instead.
std::uint8_t alt_scan(const key_record& r) {
    const auto scan = static_cast<std::uint8_t>(r.virtual_scan & 0xFF);
    if (scan >= 2 && scan <= 13) return static_cast<std::uint8_t>(scan + 118);
    return scan;
}

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void key_translator::emit(console::key k, std::uint16_t times) {
    // A held key comes as one record with a repeat count.
    for (std::uint16_t i = 0; i < (times == 0 ? 1 : times); ++i) keys_.push_back(k);
}

std::optional<std::uint8_t> key_translator::character_code(char16_t unit) {
    char32_t character = unit;
    if (is_high_surrogate(character)) {
        high_surrogate_ = unit;  // the second half comes in the next record
        return std::nullopt;
    }
    const char16_t high = high_surrogate_;
    high_surrogate_ = 0;
    if (is_low_surrogate(character)) {
        if (high == 0) return std::nullopt;  // a lone second half is dropped
        character = 0x10000 + ((char32_t{high} - 0xD800) << 10) + (character - 0xDC00);
    }
    // Control characters and ASCII are their own codes; the rest are looked
    // up in the code page, and a character it lacks gives no key.
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    return display::code_of(character);
}

void key_translator::feed(const key_record& r) {
    if (!r.key_down) {
        // A character typed as Alt plus keypad digits comes when Alt is let go.
        if (r.virtual_key == virtual_keys::menu && r.unicode_char != 0) {
            if (auto code = character_code(r.unicode_char)) emit({*code, 0}, 1);
        }
        return;
    }
    const auto scan = static_cast<std::uint8_t>(r.virtual_scan & 0xFF);
    // Some consoles (wine's among them) give Esc without its character.
    const char16_t unicode_char = r.virtual_key == virtual_keys::escape && r.unicode_char == 0 ? u'\x1b' : r.unicode_char;
    if (unicode_char != 0) {
        // AltGr arrives as Ctrl+Alt with the character it makes: that counts
        // as the character, like any other layout's character.
        if (alt_held(r) && !ctrl_held(r)) {
            high_surrogate_ = 0;
            emit({0, alt_scan(r)}, r.repeat_count);
            return;
        }
        if (auto code = character_code(unicode_char)) emit({*code, scan}, r.repeat_count);
        return;
    }
    if (modifier_only(r.virtual_key)) return;
    // Ctrl+letter as its control character even where the console gives none.
    if (ctrl_held(r) && !alt_held(r) && r.virtual_key >= 'A' && r.virtual_key <= 'Z') {
        emit({static_cast<std::uint8_t>(r.virtual_key - 'A' + 1), scan}, r.repeat_count);
        return;
    }
    // A key the PC does not have gives nothing the editor could read.
    if (const std::uint8_t pc_scan = scan_without_character(r); pc_scan != 0) emit({0, pc_scan}, r.repeat_count);
}

std::optional<console::key> key_translator::next() {
    if (keys_.empty()) return std::nullopt;
    const console::key k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace windows
