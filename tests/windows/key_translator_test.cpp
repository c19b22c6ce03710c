/*
 * Feeds hand-built console key records to the translator and compares the keys that come out, each
 * a character code paired with a scan code. A table of cases drives two parameterised tests: one
 * runs the case's records alone, the other puts them between two ordinary letters. Both go through
 * one helper that feeds all records first and then drains the translator. A separate test at the
 * end mixes feeding and reading, which that helper never does.
 */
#include "windows/key_translator.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using console::key;
using windows::key_record;
namespace control = windows::control;

// Records as the console delivers them: virtual key, scan code, character,
// modifier state.
key_record down(std::uint16_t vk, std::uint16_t scan, char16_t ch = 0, std::uint32_t state = 0) {
    // The repeat count is fixed at 1, so the held-key case has to build its record by hand to get
    // a count of 3.
    return key_record{true, 1, vk, scan, ch, state};
}
key_record up(std::uint16_t vk, std::uint16_t scan, char16_t ch = 0, std::uint32_t state = 0) {
    return key_record{false, 1, vk, scan, ch, state};
}

// Each call makes a new translator, so nothing half-finished, such as the first half of a
// surrogate pair, can leak from one case into the next. Nothing is read until the last record is
// in, so a case with several keys also checks that they queue in order.
std::vector<key> translate(const std::vector<key_record>& records) {
    windows::key_translator t;
    for (const key_record& r : records) t.feed(r);
    std::vector<key> keys;
    while (auto k = t.next()) keys.push_back(*k);
    return keys;
}

struct translation_case {
    // Becomes part of the GoogleTest test name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::vector<key_record> records;
    // Need not match the records in number: one held-key record gives three keys, a surrogate pair
    // gives none.
    std::vector<key> keys;
};

// GoogleTest prints the parameter with this when a test fails. It has to live in the same
// namespace as the type to be found; otherwise the output is a dump of raw bytes.
std::ostream& operator<<(std::ostream& os, const translation_case& c) { return os << c.name; }

class translated_keys : public testing::TestWithParam<translation_case> {};

TEST_P(translated_keys, alone) { EXPECT_EQ(translate(GetParam().records), GetParam().keys); }

// Catches records that swallow a neighbouring key or leave state behind. For a case that yields
// nothing, such as modifiers alone, the result must be exactly {'a', 30}, {'z', 44}.
TEST_P(translated_keys, between_other_keys_in_order) {
    std::vector<key_record> records{down('A', 30, u'a')};
    records.insert(records.end(), GetParam().records.begin(), GetParam().records.end());
    records.push_back(down('Z', 44, u'z'));
    std::vector<key> expected{{'a', 30}};
    expected.insert(expected.end(), GetParam().keys.begin(), GetParam().keys.end());
    expected.push_back({'z', 44});
    EXPECT_EQ(translate(records), expected);
}

constexpr std::uint32_t left_alt = control::left_alt;
constexpr std::uint32_t left_ctrl = control::left_ctrl;
constexpr std::uint32_t shift = control::shift;
constexpr std::uint32_t enhanced = control::enhanced_key;
// Windows reports AltGr as right Alt together with left Ctrl. With both bits set the layout's
// character must win: Q with '@' gives {'@', 16}, not an Alt or Ctrl key.
constexpr std::uint32_t altgr = control::right_alt | control::left_ctrl;

// A character code of 0 means the scan code alone identifies the key, and modifiers can change
// that code. F1 has scan code 59 and is expected as 59 plain, 84 with Shift, 94 with Ctrl and 104
// with Alt, while F11 goes from 87 to 133. Alt with a letter keeps its scan code, but Alt with 1
// turns 2 into 120. Characters outside ASCII become code page values, so U+00E9 is 130, and one
// the page lacks gives no key. The character composed with Alt and keypad digits arrives on the
// release of Alt, the one key-up record here that yields a key.
INSTANTIATE_TEST_SUITE_P(
    keys, translated_keys,
    testing::Values(
        translation_case{"letters_with_their_scan_codes",
                         {down('Q', 16, u'q'), down('Q', 16, u'Q', shift), down('7', 8, u'7')},
                         {{'q', 16}, {'Q', 16}, {'7', 8}}},
        translation_case{"enter_backspace_escape_tab",
                         {down(0x0D, 28, u'\r'), down(0x08, 14, u'\b'), down(0x1B, 1, u'\x1b'), down(0x09, 15, u'\t')},
                         {{13, 28}, {8, 14}, {27, 1}, {9, 15}}},
        translation_case{"escape_without_a_character_is_still_escape",
                         {down(0x1B, 1, 0), down(0x1B, 1, 0, shift), down(0x1B, 1, 0, left_alt)},
                         {{27, 1}, {27, 1}, {0, 1}}},
        translation_case{"left_is_scan_code_75", {down(0x25, 75, 0, enhanced)}, {{0, 75}}},
        translation_case{"keypad_4_without_num_lock_is_left", {down(0x25, 75)}, {{0, 75}}},
        translation_case{"keypad_4_with_num_lock_is_a_digit", {down(0x64, 75, u'4')}, {{'4', 75}}},
        translation_case{"cursor_keys", {down(0x26, 72, 0, enhanced), down(0x28, 80, 0, enhanced),
                                         down(0x27, 77, 0, enhanced), down(0x24, 71, 0, enhanced),
                                         down(0x23, 79, 0, enhanced), down(0x2E, 83, 0, enhanced)},
                         {{0, 72}, {0, 80}, {0, 77}, {0, 71}, {0, 79}, {0, 83}}},
        translation_case{"function_keys", {down(0x70, 59), down(0x79, 68), down(0x7A, 87), down(0x7B, 88)},
                         {{0, 59}, {0, 68}, {0, 133}, {0, 134}}},
        translation_case{"modified_function_and_cursor_keys",
                         {down(0x70, 59, 0, shift), down(0x70, 59, 0, left_ctrl), down(0x70, 59, 0, left_alt),
                          down(0x7B, 88, 0, left_alt), down(0x25, 75, 0, enhanced | left_ctrl),
                          down(0x25, 75, 0, enhanced | left_alt), down(0x24, 71, 0, enhanced | shift)},
                         {{0, 84}, {0, 94}, {0, 104}, {0, 140}, {0, 115}, {0, 155}, {0, 71}}},
        translation_case{"alt_with_letters_and_digits",
                         {down('X', 45, u'x', left_alt), down('1', 2, u'1', left_alt), down('0', 11, u'0', left_alt),
                          down(0xBB, 13, u'=', left_alt)},
                         {{0, 45}, {0, 120}, {0, 129}, {0, 131}}},
        translation_case{"ctrl_letters_are_control_characters",
                         {down('A', 30, u'\x01', left_ctrl), down('C', 46, u'\x03', left_ctrl),
                          down('Z', 44, u'\x1a', control::right_ctrl)},
                         {{1, 30}, {3, 46}, {26, 44}}},
        translation_case{"ctrl_letter_without_a_character_from_the_console",
                         {down('C', 46, 0, left_ctrl)}, {{3, 46}}},
        translation_case{"ctrl_2_is_the_pc_null_key", {down('2', 3, 0, left_ctrl)}, {{0, 3}}},
        translation_case{"altgr_gives_the_layouts_character",
                         {down('Q', 16, u'@', altgr), down('E', 18, u'\u20AC', altgr)},
                         {{'@', 16}}},  // the euro sign is not in the code page
        translation_case{"accented_letters_in_the_code_page",
                         {down(0xBF, 53, u'\u00E9'), down(0xDE, 40, u'\u00E4'), down(0xBA, 39, u'\u00F1')},
                         {{130, 53}, {132, 40}, {164, 39}}},
        translation_case{"dead_key_then_the_composed_letter",
                         {down(0xDD, 13, 0), up(0xDD, 13, 0), down('E', 18, u'\u00E9'), up('E', 18, u'\u00E9')},
                         {{0, 13}, {130, 18}}},
        translation_case{"surrogate_pair_is_one_character",
                         // U+1D11E, a musical symbol, which the code page lacks: no key, and
                         // neither half is taken for a character of its own.
                         {down(0, 0, u'\xD834'), down(0, 0, u'\xDD1E')}, {}},
        translation_case{"lone_surrogate_halves_are_dropped",
                         {down(0, 0, u'\xDD1E'), down(0, 0, u'\xD834'), down('B', 48, u'b')}, {{'b', 48}}},
        translation_case{"key_up_events_are_ignored",
                         {up('A', 30, u'a'), up(0x0D, 28, u'\r'), up(0x25, 75, 0, enhanced)}, {}},
        translation_case{"modifiers_alone_give_nothing",
                         {down(0x10, 42, 0, shift), down(0x11, 29, 0, left_ctrl), down(0x12, 56, 0, left_alt),
                          down(0x14, 58), down(0x90, 69), down(0x5B, 91, 0, enhanced)},
                         {}},
        translation_case{"alt_and_keypad_digits_give_the_character_on_release",
                         {down(0x12, 56, 0, left_alt), down(0x61, 79, 0, left_alt), down(0x63, 81, 0, left_alt),
                          down(0x60, 82, 0, left_alt), up(0x12, 56, u'\u00E9')},
                         {{130, 0}}},
        translation_case{"held_key_repeats", {key_record{true, 3, 'A', 30, u'a', 0}}, {{'a', 30}, {'a', 30}, {'a', 30}}}),
    [](const testing::TestParamInfo<translation_case>& param) { return param.param.name; });

// Reads between feeds, so a record arrives while an earlier key is still waiting.
TEST(key_translator, keys_typed_ahead_come_one_at_a_time_in_order) {
    windows::key_translator t;
    t.feed(down('2', 3, u'2'));
    t.feed(down(0xBE, 52, u'.'));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t.next(), (key{'2', 3}));
    // The '.' is still queued here, so '7' must line up behind it and not replace or overtake it.
    t.feed(down('7', 8, u'7'));
    EXPECT_EQ(t.next(), (key{'.', 52}));
    EXPECT_EQ(t.next(), (key{'7', 8}));
    EXPECT_TRUE(t.empty());
    // Reading a drained translator gives an empty optional, which is what ends the loop in
    // translate.
    EXPECT_EQ(t.next(), std::nullopt);
}

}  // namespace
