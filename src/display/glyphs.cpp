#include "display/glyphs.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace display {
namespace {

// Code page 437 as Unicode. The control range shows the PC's pictures, as the
// text screen writes every byte as a glyph.
constexpr std::array<char16_t, 256> cp437 = {
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u' ',
};

// Codes 1 to 254 by their characters, for finding a character's code (the
// lowest, should a character stand twice); 0 and 255 show as blanks.
struct character_code {
    char32_t character;
    std::uint8_t code;
};
constexpr std::array<character_code, 254> codes_by_character = [] {
    std::array<character_code, 254> table{};
    for (std::size_t i = 1; i < 255; ++i) table[i - 1] = {cp437[i], static_cast<std::uint8_t>(i)};
    std::sort(table.begin(), table.end(), [](const character_code& a, const character_code& b) {
        return a.character != b.character ? a.character < b.character : a.code < b.code;
    });
    return table;
}();

// Look-alikes for terminals without Unicode: lines become - | +, blocks #,
// accented letters their base letter.
constexpr std::string_view ascii_stand_ins =
    " ??????*?o?????*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++-+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><||/~o..vn2# ";
static_assert(ascii_stand_ins.size() == 256);

struct glyph_texts {
    std::array<utf8_bytes, 256> unicode{};
};

const glyph_texts& texts() {
    static const glyph_texts table = [] {
        glyph_texts t;
        for (std::size_t i = 0; i < 256; ++i) t.unicode[i] = encode_utf8(cp437[i]);
        return t;
    }();
    return table;
}

bool names_utf8(std::string_view locale) {
    std::string lower(locale);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

char32_t unicode_of(std::uint8_t code) { return cp437[code]; }

std::optional<std::uint8_t> code_of(char32_t character) {
    if (character == u'\u00A0') return std::uint8_t{255};
    if (character == u' ') return std::uint8_t{32};
    // A binary search, not a walk through the page: it runs for every
    // character above ASCII that is typed or pasted.
    const auto found = std::lower_bound(codes_by_character.begin(), codes_by_character.end(), character,
                                        [](const character_code& entry, char32_t c) { return entry.character < c; });
    if (found == codes_by_character.end() || found->character != character) return std::nullopt;
    return found->code;
}

std::string_view glyph_text(std::uint8_t code, glyph_set set) {
    if (set == glyph_set::ascii) return ascii_stand_ins.substr(code, 1);
    return texts().unicode[code].view();
}

utf8_bytes encode_utf8(char32_t c) {
    utf8_bytes out;
    auto put = [&out](unsigned value) { out.bytes[out.size++] = static_cast<char>(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

glyph_set glyphs_for_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* name : {lc_all, lc_ctype, lang}) {
        if (name != nullptr && *name != '\0') {
            return names_utf8(name) ? glyph_set::unicode : glyph_set::ascii;
        }
    }
    return glyph_set::ascii;
}

}  // namespace display
