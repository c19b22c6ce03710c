#include "batch/visible_text.hpp"

#include <array>
#include <cstdint>

namespace batch {
namespace {

char32_t code_point(std::string_view text, std::size_t length) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    switch (length) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

// Characters a terminal acts on instead of showing: the C0 and C1 controls
// and DEL.
bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Characters that show nothing, or reorder the text around them, or break
// its line: a message that read backwards from the middle, or hid part of
// an entry, would not show what it names.
bool invisible(char32_t c) {
    return c == 0x61C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

bool acts(char32_t c) { return control(c) || invisible(c); }

// Printable ASCII other than the backslash: shown as it is.
bool plain(char c) { return c >= 0x20 && c < 0x7F && c != '\\'; }

template <class Out>
void append_escaped_bytes(Out& out, std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += "\\x";
        out += hex[u >> 4];
        out += hex[u & 0xF];
    }
}

// One character's visible form; returns the bytes it took.
template <class Out>
std::size_t append_character(Out& out, std::string_view text) {
    if (plain(text[0])) {
        out += text[0];
        return 1;
    }
    if (text[0] == '\\') {
        out += "\\\\";
        return 1;
    }
    const std::size_t length = utf8_length(text);
    if (length == 0) {
        append_escaped_bytes(out, text.substr(0, 1));
        return 1;
    }
    if (acts(code_point(text, length))) append_escaped_bytes(out, text.substr(0, length));
    else out += text.substr(0, length);
    return length;
}

struct control_name {
    char code;
    const char* name;
};

constexpr std::array<control_name, 10> control_names{{
    {' ', "a space"},
    {'\0', "a NUL"},
    {'\a', "a bell"},
    {'\b', "a backspace"},
    {'\t', "a tab"},
    {'\n', "a line feed"},
    {'\v', "a vertical tab"},
    {'\f', "a form feed"},
    {'\r', "a carriage return"},
    {'\x1b', "an escape"},
}};

}  // namespace

std::size_t utf8_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the second byte's range, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || b(1) < low || b(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    return length;
}

namespace {

// Into a text or the output alike.
template <class Out>
void append_visible_to(Out& out, std::string_view text, std::size_t most_characters, bool more_follows) {
    std::size_t at = 0;
    // Most entries are printable ASCII throughout, taken in one piece.
    while (at < text.size() && at < most_characters && plain(text[at])) ++at;
    out += text.substr(0, at);
    std::size_t shown = at;
    while (at < text.size() && shown < most_characters) {
        at += append_character(out, text.substr(at));
        ++shown;
    }
    if (at < text.size() || more_follows) out += "...";
}

}  // namespace

void append_visible(std::string& out, std::string_view text, std::size_t most_characters, bool more_follows) {
    append_visible_to(out, text, most_characters, more_follows);
}

void append_visible(output_buffer& out, std::string_view text, std::size_t most_characters, bool more_follows) {
    append_visible_to(out, text, most_characters, more_follows);
}

std::string character_name(std::string_view text) {
    if (text.empty()) return "the line end";
    for (const control_name& c : control_names)
        if (text[0] == c.code) return c.name;
    const std::size_t length = utf8_length(text);
    std::string name;
    if (length == 0) {
        name = "the byte ";
        append_escaped_bytes(name, text.substr(0, 1));
    } else if (acts(code_point(text, length))) {
        name = control(code_point(text, length)) ? "the control character " : "the invisible character ";
        append_escaped_bytes(name, text.substr(0, length));
    } else {
        name = "'";
        append_character(name, text);
        name += "'";
    }
    return name;
}

}  // namespace batch
