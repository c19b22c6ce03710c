#include "display/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "display/glyphs.hpp"

namespace display {
namespace {

constexpr char escape = '\x1b';

// Keys without a character, with the PC scan codes they give alone and with
// Shift, Ctrl and Alt held.
enum class named { up, down, left, right, home, end, page_up, page_down, insert, del, centre,
                   f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12 };

struct scan_set {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<scan_set, 23> scan_codes = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {75, 75, 115, 155},   {77, 77, 116, 157},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {73, 73, 132, 153},   {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {76, 76, 143, 0},
    {59, 84, 94, 104},    {60, 85, 95, 105},    {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112},   {68, 93, 103, 113},   {133, 135, 137, 139}, {134, 136, 138, 140},
}};

// xterm's modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4); the PC keyboard
// lets Alt win over Ctrl over Shift.
std::uint8_t scan_with_modifier(named key, int modifier) {
    const scan_set& s = scan_codes[static_cast<std::size_t>(key)];
    const int bits = modifier > 1 ? modifier - 1 : 0;
    if (bits & 2) return s.alt;
    if (bits & 4) return s.ctrl;
    if (bits & 1) return s.shift;
    return s.plain;
}

std::optional<named> final_letter_key(char final) {
    switch (final) {
        case 'A': return named::up;
        case 'B': return named::down;
        case 'C': return named::right;
        case 'D': return named::left;
        case 'H': return named::home;
        case 'F': return named::end;
        case 'E': return named::centre;
        case 'P': return named::f1;
        case 'Q': return named::f2;
        case 'R': return named::f3;
        case 'S': return named::f4;
        default: return std::nullopt;
    }
}

// rxvt's Shift+arrows (CSI a..d) and Ctrl+arrows (SS3 a..d).
std::optional<named> rxvt_arrow(char final) {
    switch (final) {
        case 'a': return named::up;
        case 'b': return named::down;
        case 'c': return named::right;
        case 'd': return named::left;
        default: return std::nullopt;
    }
}

// The VT form: CSI number ~.
std::optional<named> tilde_key(int number) {
    switch (number) {
        case 1: case 7: return named::home;
        case 2: return named::insert;
        case 3: return named::del;
        case 4: case 8: return named::end;
        case 5: return named::page_up;
        case 6: return named::page_down;
        case 11: return named::f1;
        case 12: return named::f2;
        case 13: return named::f3;
        case 14: return named::f4;
        case 15: return named::f5;
        case 17: return named::f6;
        case 18: return named::f7;
        case 19: return named::f8;
        case 20: return named::f9;
        case 21: return named::f10;
        case 23: return named::f11;
        case 24: return named::f12;
        default: return std::nullopt;
    }
}

// Parameters of a CSI sequence: numbers split by ';', an empty one as 0.
// None for a private marker (< = > ?), which only the terminal's reports have.
std::optional<std::vector<int>> parse_parameters(std::string_view text) {
    std::vector<int> numbers{0};
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (c - '0');
        } else if (c == ';') {
            numbers.push_back(0);
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// An ASCII character that is its own key: not NUL, Backspace, Esc or Delete.
bool stands_for_itself(unsigned char c) { return c != 0 && c != 0x08 && c != escape && c < 0x7F; }

// What a terminal sends of its own accord, or in answer to a program (perhaps
// an earlier one) that switched a report on, and never for a key: bracketed
// paste markers, focus in and out, cursor position reports (a row other than
// 1, where xterm's modified F3 has one), mouse reports in the SGR and urxvt
// forms, and every answer with a private marker (device attributes) or an
// intermediate byte (mode reports). None of them is a key.
bool terminal_report(const std::optional<std::vector<int>>& parameters, bool no_intermediates, char final) {
    if (!parameters || !no_intermediates) return true;
    const std::vector<int>& p = *parameters;
    const bool none = p.size() == 1 && p[0] == 0;
    switch (final) {
        case '~': return p.size() == 1 && (p[0] == 200 || p[0] == 201);
        case 'I': case 'O': return none;
        case 'R': return p.size() == 2 && p[0] != 1;
        case 'M': return p.size() == 3;
        default: return false;
    }
}

}  // namespace

std::uint8_t alt_scan_code(char c) {
    // PC keyboard scan codes of the letter rows; Alt with a digit gives 120..129.
    static constexpr std::string_view qwerty_row = "qwertyuiop";   // 16..25
    static constexpr std::string_view home_row = "asdfghjkl";      // 30..38
    static constexpr std::string_view bottom_row = "zxcvbnm";      // 44..50
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (auto i = qwerty_row.find(c); i != std::string_view::npos) return static_cast<std::uint8_t>(16 + i);
    if (auto i = home_row.find(c); i != std::string_view::npos) return static_cast<std::uint8_t>(30 + i);
    if (auto i = bottom_row.find(c); i != std::string_view::npos) return static_cast<std::uint8_t>(44 + i);
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
    switch (c) {
        case '0': return 129;
        case '-': return 130;
        case '=': return 131;
        case '[': return 26;
        case ']': return 27;
        case ';': return 39;
        case '\'': return 40;
        case '`': return 41;
        case '\\': return 43;
        case ',': return 51;
        case '.': return 52;
        case '/': return 53;
        case '\r': return 28;
        case '\t': return 165;
        case '\x7f': case '\b': return 14;
        default: return 0;
    }
}

void key_decoder::feed(std::string_view bytes) {
    // A short piece at a time: what is kept stays short, so taking a key off
    // its front costs the same however much was read at once.
    constexpr std::size_t piece = 64;
    while (!bytes.empty()) {
        pending_.append(bytes.substr(0, piece));
        bytes.remove_prefix(std::min(piece, bytes.size()));
        drain(false);
    }
}

void key_decoder::time_out() {
    dropping_ = false;
    drain(true);
}

void key_decoder::drain(bool complete) {
    // The bytes taken go from the front once, not key by key.
    std::size_t taken = 0;
    for (;;) {
        if (dropping_) drop_rest();
        if (unread().empty() || (taken = decode_front(complete)) == 0) break;
        taken_ += taken;
    }
    pending_.erase(0, taken_);
    taken_ = 0;
}

void key_decoder::drop_rest() {
    // The bytes of a control sequence go on up to its final byte, which ends it.
    const std::string_view pending = unread();
    std::size_t i = 0;
    while (i < pending.size() && pending[i] >= 0x20 && pending[i] <= 0x3F) ++i;
    if (i < pending.size()) {
        dropping_ = false;
        if (pending[i] >= 0x40 && pending[i] <= 0x7E) ++i;
    }
    taken_ += i;
}

std::optional<console::key> key_decoder::next() {
    if (!has_key()) return std::nullopt;
    const console::key k = keys_[next_key_++];
    // Those read go when all are, or when they are most of what is kept.
    if (next_key_ == keys_.size()) {
        keys_.clear();
        next_key_ = 0;
    } else if (next_key_ >= 1024 && next_key_ * 2 >= keys_.size()) {
        keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(next_key_));
        next_key_ = 0;
    }
    return k;
}

std::optional<console::screen_position> key_decoder::take_position_report() {
    auto r = report_;
    report_.reset();
    return r;
}

std::size_t key_decoder::decode_front(bool complete) {
    const std::string_view pending = unread();
    // Characters that stand for themselves, the bulk of what is typed or
    // pasted, a run at a time.
    std::size_t run = 0;
    while (run < pending.size() && stands_for_itself(static_cast<unsigned char>(pending[run]))) ++run;
    if (run > 0) {
        std::size_t at = keys_.size();
        keys_.resize(at + run);
        for (const char c : pending.substr(0, run)) keys_[at++].code = static_cast<std::uint8_t>(c);
        return run;
    }
    const auto c = static_cast<unsigned char>(pending[0]);
    if (c == escape) return decode_escape(complete);
    if (c >= 0x80) return decode_multibyte(complete);
    if (c == 0) {
        emit(0, 3);  // Ctrl+@, as the PC keyboard gives Ctrl+2
    } else {
        emit(8);  // Delete and Backspace alike
    }
    return 1;
}

std::size_t key_decoder::decode_escape(bool complete) {
    const std::string_view pending = unread();
    if (pending.size() == 1) {
        if (!complete) return 0;
        emit(27);
        return 1;
    }
    const char second = pending[1];
    if (second == '[') return decode_csi(complete);
    if (second == 'O') {
        if (pending.size() == 2) {
            if (!complete) return 0;
            emit(0, alt_scan_code('O'));
            return 2;
        }
        // SS3: xterm's application cursor keys and F1..F4, and the keypad.
        const char final = pending[2];
        if (auto k = final_letter_key(final)) {
            emit(0, scan_with_modifier(*k, 1));
        } else if (auto ctrl = rxvt_arrow(final)) {
            emit(0, scan_with_modifier(*ctrl, 5));
        } else if (final == 'M') {
            emit(13);
        } else if (final >= 'j' && final <= 'y') {
            emit(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
        } else {
            emit(0);
        }
        return 3;
    }
    if (second == escape || static_cast<unsigned char>(second) >= 0x80) {
        // Esc before another Esc or a non-ASCII character stands alone.
        emit(27);
        return 1;
    }
    emit(0, alt_scan_code(second));
    return 2;
}

std::size_t key_decoder::decode_csi(bool complete) {
    const std::string_view pending = unread();
    const std::size_t size = pending.size();
    if (size == 2) {
        if (!complete) return 0;
        emit(0, alt_scan_code('['));
        return 2;
    }
    if (pending[2] == '[') {
        // The Linux console's F1..F5: CSI [ A..E.
        if (size == 3) {
            if (!complete) return 0;
            emit(0);
            return 3;
        }
        const char f = pending[3];
        emit(0, f >= 'A' && f <= 'E' ? static_cast<std::uint8_t>(59 + (f - 'A')) : 0);
        return 4;
    }
    if (pending[2] == 'M') {
        // An X10 mouse report: CSI M and three bytes of button and place.
        constexpr std::size_t mouse_report = 6;
        if (size < mouse_report && !complete) return 0;
        return std::min(size, mouse_report);
    }
    // Only the first longest_sequence bytes are looked at, however many came.
    const std::size_t end = std::min(size, longest_sequence);
    std::size_t i = 2;
    while (i < end && pending[i] >= 0x30 && pending[i] <= 0x3F) ++i;
    const std::size_t parameters_end = i;
    while (i < end && pending[i] >= 0x20 && pending[i] <= 0x2F) ++i;
    if (i == longest_sequence) {
        // Noise, not a key anyone pressed: it leaves nothing in the entry.
        dropping_ = true;
        return i;
    }
    if (i == size) {
        if (!complete) return 0;
        emit(0);
        return size;
    }
    const char final = pending[i];
    if (final < 0x40 || final > 0x7E) {
        // A broken sequence ends before the byte that broke it.
        emit(0);
        return i;
    }
    const auto parameters = parse_parameters(
        pending.substr(2, parameters_end - 2));
    const bool plain = parameters_end == i && parameters.has_value();
    if (plain && final == 'R' && expecting_report_ && parameters->size() == 2) {
        report_ = console::screen_position{(*parameters)[0], (*parameters)[1]};
        expecting_report_ = false;
        return i + 1;
    }
    if (terminal_report(parameters, parameters_end == i, final)) return i + 1;
    std::optional<named> k;
    int modifier = plain && parameters->size() >= 2 ? (*parameters)[1] : 1;
    if (plain && final == '~') {
        k = tilde_key((*parameters)[0]);
    } else if (plain && final == 'Z') {
        emit(0, 15);  // Shift+Tab
        return i + 1;
    } else if (plain && (k = rxvt_arrow(final))) {
        modifier = 2;
    } else if (plain) {
        k = final_letter_key(final);
    }
    emit(0, k ? scan_with_modifier(*k, modifier) : 0);
    return i + 1;
}

std::size_t key_decoder::decode_multibyte(bool complete) {
    const std::string_view pending = unread();
    const auto lead = static_cast<unsigned char>(pending[0]);
    if (encoding_ == input_encoding::latin1) {
        if (auto code = display::code_of(lead)) emit(*code);
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 1;  // not a lead byte: dropped
    }
    std::size_t i = 1;
    for (; i < length && i < pending.size(); ++i) {
        const auto c = static_cast<unsigned char>(pending[i]);
        if (!is_continuation(c)) return i;  // a cut-off character is dropped
        value = (value << 6) | (c & 0x3F);
    }
    if (i < length) return complete ? i : 0;
    const bool valid = value >= smallest && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    if (valid) {
        if (auto code = display::code_of(value)) emit(*code);
    }
    return length;
}

}  // namespace display
