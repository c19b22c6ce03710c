#pragma once
// The 256 character codes of the screen as terminal text, and back from typed
// characters to codes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace display {

// How the terminal can show the code page glyphs.
enum class glyph_set {
    unicode,  // UTF-8 terminal: every glyph as its Unicode character
    ascii,    // any other: printable ASCII, with a look-alike or '?' for the rest
};

// The Unicode character of a code page 437 code. Codes 0, 32 and 255 are blanks.
char32_t unicode_of(std::uint8_t code);

// The code whose glyph is this Unicode character, if there is one.
std::optional<std::uint8_t> code_of(char32_t character);

// The bytes that show the glyph of a code: UTF-8 for the unicode set, one
// ASCII byte for the ascii set. Never a control character.
std::string_view glyph_text(std::uint8_t code, glyph_set set);

// UTF-8 encoding of one character (1 to 4 bytes).
struct utf8_bytes {
    char bytes[4] = {};
    std::uint8_t size = 0;
    std::string_view view() const { return {bytes, size}; }
};
utf8_bytes encode_utf8(char32_t character);

// The glyph set for a locale, chosen from LC_ALL, LC_CTYPE and LANG as the C
// library would: the first one that is set and not empty names the locale.
// Null pointers stand for unset variables.
glyph_set glyphs_for_locale(const char* lc_all, const char* lc_ctype, const char* lang);

}  // namespace display
