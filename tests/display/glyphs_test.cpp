/*
 * Checks how one-byte character codes become Unicode characters and display text, and how the
 * glyph set is chosen. unicode_of and code_of are tested as inverses of each other, glyph_text as
 * the step that turns a code into UTF-8 or into a single ASCII character. The codes 0, 32 and 255
 * are treated apart, since all three show as a space. glyphs_for_locale picks the set from three
 * locale settings.
 */
#include "display/glyphs.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using display::glyph_set;

TEST(glyphs, known_code_page_characters) {
    struct sample {
        std::uint8_t code;
        char32_t unicode;
    };
    for (const sample s : {sample{1, U'\u263A'}, {9, U'\u25CB'}, {13, U'\u266A'}, {65, U'A'}, {127, U'\u2302'},
                           {130, U'\u00E9'}, {176, U'\u2591'}, {196, U'\u2500'}, {205, U'\u2550'},
                           {219, U'\u2588'}, {224, U'\u03B1'}, {227, U'\u03C0'}, {254, U'\u25A0'}}) {
        EXPECT_EQ(display::unicode_of(s.code), s.unicode) << int(s.code);
    }
}

TEST(glyphs, blanks) {
    for (std::uint8_t code : {std::uint8_t{0}, std::uint8_t{32}, std::uint8_t{255}}) {
        EXPECT_EQ(display::glyph_text(code, glyph_set::unicode), " ") << int(code);
        EXPECT_EQ(display::glyph_text(code, glyph_set::ascii), " ") << int(code);
    }
}

TEST(glyphs, every_code_has_its_own_glyph_and_maps_back) {
    std::set<char32_t> seen;
    for (int code = 1; code < 255; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        // 32 is left out like 0 and 255, the other codes that show as blanks. insert reports a
        // character already seen, so the remaining codes must all differ.
        if (code == 32) continue;
        EXPECT_TRUE(seen.insert(display::unicode_of(c)).second) << code;
        EXPECT_EQ(display::code_of(display::unicode_of(c)), c) << code;
    }
    // 255 stands for the no-break space and maps back from it, although glyph_text shows it as a
    // plain space.
    EXPECT_EQ(display::code_of(U'\u00A0'), 255);
    EXPECT_EQ(display::code_of(U'\u20AC'), std::nullopt);
}

TEST(glyphs, no_code_shows_as_a_control_character) {
    for (int code = 0; code < 256; ++code) {
        const char32_t u = display::unicode_of(static_cast<std::uint8_t>(code));
        // Rules out 0x00 to 0x1F and 0x7F to 0x9F, which a terminal could act on instead of
        // showing.
        EXPECT_TRUE(u >= 0x20 && !(u >= 0x7F && u < 0xA0)) << code;
    }
}

TEST(glyphs, ascii_set_is_printable_ascii_with_stand_ins) {
    for (int code = 0; code < 256; ++code) {
        const auto text = display::glyph_text(static_cast<std::uint8_t>(code), glyph_set::ascii);
        ASSERT_EQ(text.size(), 1u) << code;
        EXPECT_TRUE(text[0] >= 0x20 && text[0] < 0x7F) << code;
        if (code >= 32 && code < 127) {
            EXPECT_EQ(text[0], code);
        }
    }
    EXPECT_EQ(display::glyph_text(205, glyph_set::ascii), "-");
    EXPECT_EQ(display::glyph_text(186, glyph_set::ascii), "|");
    EXPECT_EQ(display::glyph_text(201, glyph_set::ascii), "+");
    EXPECT_EQ(display::glyph_text(130, glyph_set::ascii), "e");
}

TEST(glyphs, unicode_set_is_utf8) {
    EXPECT_EQ(display::glyph_text(1, glyph_set::unicode), "\xe2\x98\xba");
    EXPECT_EQ(display::glyph_text(130, glyph_set::unicode), "\xc3\xa9");
    EXPECT_EQ(display::glyph_text('A', glyph_set::unicode), "A");
}

TEST(glyphs, locale_choice) {
    struct choice {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        glyph_set expected;
    };
    // The first setting with a value decides, in the order of the arguments: "C" as the second
    // gives ascii although the third names UTF-8. Both spellings, "UTF-8" and "utf8", are
    // recognised.
    for (const choice& c : {
             choice{nullptr, nullptr, nullptr, glyph_set::ascii},
             choice{nullptr, nullptr, "en_GB.UTF-8", glyph_set::unicode},
             choice{nullptr, nullptr, "de_DE.utf8", glyph_set::unicode},
             choice{nullptr, "C", "en_GB.UTF-8", glyph_set::ascii},
             choice{"", "C.UTF-8", "C", glyph_set::unicode},
             choice{"POSIX", "C.UTF-8", "en_GB.UTF-8", glyph_set::ascii},
             choice{nullptr, nullptr, "en_US.ISO-8859-1", glyph_set::ascii},
         }) {
        EXPECT_EQ(display::glyphs_for_locale(c.lc_all, c.lc_ctype, c.lang), c.expected)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
