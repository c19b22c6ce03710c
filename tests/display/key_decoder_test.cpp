/*
 * Checks that the bytes a terminal sends become the right console keys, however the bytes are
 * divided among reads. A table of byte strings and expected keys is run three ways: fed whole, fed
 * one byte at a time, and fed between two ordinary letters. The tests after the table step through
 * the decoder's waiting states by hand: feed takes bytes in, next hands out finished keys in
 * order, and time_out settles whatever is still unfinished. They also cover a cursor position
 * report taken out of the keys and the bound on how much of a sequence is kept.
 */
#include "display/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::key;
using display::input_encoding;
using display::key_decoder;

std::vector<key> drain(key_decoder& d) {
    // The loop below stops at an empty optional, not at a key of value zero, so scan(0), which an
    // unknown sequence gives, is collected like other keys.
    std::vector<key> keys;
    while (auto k = d.next()) keys.push_back(*k);
    return keys;
}

// Feeds each piece as one read, then lets the quiet time pass.
std::vector<key> decode(std::vector<std::string> pieces, input_encoding encoding = input_encoding::utf8) {
    key_decoder d(encoding);
    for (const auto& piece : pieces) d.feed(piece);
    // Called once after the last piece and not between pieces, so the pieces count as one unbroken
    // stream. Without it a lone Esc would stay pending and give no key.
    d.time_out();
    return drain(d);
}

struct decode_case {
    // Becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // A std::string with its own length, so that it can hold a zero byte, as the ctrl_at case
    // does.
    std::string bytes;
    std::vector<key> keys;
    bool ends_with_pending = false;  // a key typed right after would join it
};

std::ostream& operator<<(std::ostream& os, const decode_case& c) { return os << c.name; }

// A key is a character code and a scan code: a character leaves the scan code 0, and a key without
// a character has character code 0. Cursor up is scan(72), that is {0, 72}.
constexpr key scan(std::uint8_t s) { return {0, s}; }
constexpr key ch(std::uint8_t c) { return {c, 0}; }

class decoded_keys : public testing::TestWithParam<decode_case> {};

TEST_P(decoded_keys, whole) { EXPECT_EQ(decode({GetParam().bytes}), GetParam().keys); }

TEST_P(decoded_keys, one_byte_per_read) {
    std::vector<std::string> pieces;
    // The count-and-character constructor keeps a zero byte as a piece of length one.
    for (char c : GetParam().bytes) pieces.emplace_back(1, c);
    EXPECT_EQ(decode(pieces), GetParam().keys);
}

TEST_P(decoded_keys, after_and_before_other_keys_in_order) {
    key_decoder d;
    d.feed("a" + GetParam().bytes);
    // A pending Esc is resolved by the quiet time before the next key comes.
    if (GetParam().ends_with_pending) d.time_out();
    // No time-out follows, so bytes that left the decoder waiting would take the z with them: Esc
    // and then a letter is read as an Alt key, as Esc a gives scan(30).
    d.feed("z");
    std::vector<key> expected{ch('a')};
    expected.insert(expected.end(), GetParam().keys.begin(), GetParam().keys.end());
    expected.push_back(ch('z'));
    EXPECT_EQ(drain(d), expected);
}

// Some literals are split, as in "\x1b" "a", because a hex escape runs on through every hex digit
// after it. The modifier parameter changes the scan code: cursor left is 75, and with ;5 (Ctrl) it
// is 115. An unknown sequence still gives one key, scan(0), while a terminal's report gives none.
// The two can look alike: Esc [1;2R is a modified F3, scan(86), but Esc [12;34R is dropped as a
// late position report.
INSTANTIATE_TEST_SUITE_P(
    keys, decoded_keys,
    testing::Values(
        decode_case{"enter", "\r", {ch(13)}},
        decode_case{"ctrl_j", "\n", {ch(10)}},
        decode_case{"delete_is_backspace", "\x7f", {ch(8)}},
        decode_case{"backspace", "\b", {ch(8)}},
        decode_case{"ctrl_c_z_s_q", "\x03\x1a\x13\x11", {ch(3), ch(26), ch(19), ch(17)}},
        decode_case{"ctrl_at", std::string(1, '\0'), {scan(3)}},
        decode_case{"tab", "\t", {ch(9)}},
        decode_case{"printable", "2.7", {ch('2'), ch('.'), ch('7')}},
        decode_case{"csi_cursor_keys", "\x1b[A\x1b[B\x1b[D\x1b[C", {scan(72), scan(80), scan(75), scan(77)}},
        decode_case{"ss3_cursor_keys", "\x1bOA\x1bOB\x1bOD\x1bOC", {scan(72), scan(80), scan(75), scan(77)}},
        decode_case{"home_end_xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {scan(71), scan(79), scan(71), scan(79)}},
        decode_case{"vt_keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
                    {scan(71), scan(82), scan(83), scan(79), scan(73), scan(81), scan(71), scan(79)}},
        decode_case{"f1_f4_ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {scan(59), scan(60), scan(61), scan(62)}},
        decode_case{"f1_f12_vt",
                    "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
                    {scan(59), scan(60), scan(61), scan(62), scan(63), scan(64), scan(65), scan(66), scan(67),
                     scan(68), scan(133), scan(134)}},
        decode_case{"f1_f5_linux_console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                    {scan(59), scan(60), scan(61), scan(62), scan(63)}},
        decode_case{"modified_keys", "\x1b[1;2D\x1b[1;5D\x1b[1;3D\x1b[5;5~\x1b[1;2P\x1b[24;3~",
                    {scan(75), scan(115), scan(155), scan(132), scan(84), scan(140)}},
        decode_case{"rxvt_modified_arrows", "\x1b[d\x1bOd\x1bOc\x1b[a", {scan(75), scan(115), scan(116), scan(72)}},
        decode_case{"alt_letters_and_digits", "\x1b" "a\x1bQ\x1bm\x1b" "1\x1b" "0",
                    {scan(30), scan(16), scan(50), scan(120), scan(129)}},
        decode_case{"lone_escape", "\x1b", {ch(27)}, true},
        decode_case{"escape_escape", "\x1b\x1b", {ch(27), ch(27)}, true},
        decode_case{"escape_then_sequence", "\x1b\x1b[A", {ch(27), scan(72)}},
        decode_case{"escape_then_non_ascii", "\x1b\xc3\xa9", {ch(27), ch(130)}},
        decode_case{"unknown_csi_is_one_key", "\x1b[99~\x1b[1;2y", {scan(0), scan(0)}},
        // What terminals report of their own accord is no key at all.
        decode_case{"bracketed_paste_markers_dropped", "\x1b[200~2.7\x1b[201~\r", {ch('2'), ch('.'), ch('7'), ch(13)}},
        decode_case{"focus_in_and_out_dropped", "a\x1b[Ib\x1b[Oc", {ch('a'), ch('b'), ch('c')}},
        decode_case{"device_attributes_dropped", "\x1b[?1;2c\x1b[>41;354;0c\x1b[?6cx", {ch('x')}},
        decode_case{"mode_report_dropped", "\x1b[?2004;2$yx", {ch('x')}},
        decode_case{"late_position_report_dropped", "\x1b[12;34Rx", {ch('x')}},
        decode_case{"x10_mouse_report_dropped", "\x1b[M !!\x1b[M#\xff\x80x", {ch('x')}},
        decode_case{"sgr_mouse_report_dropped", "\x1b[<0;12;5M\x1b[<0;12;5mx", {ch('x')}},
        decode_case{"urxvt_mouse_report_dropped", "\x1b[32;12;5Mx", {ch('x')}},
        decode_case{"keys_near_reports_still_keys", "\x1b[1;2R\x1b[1;5I\x1b[2~\x1b[E",
                    {scan(86), scan(0), scan(82), scan(76)}},
        decode_case{"unknown_ss3_is_one_key", "\x1bOz", {scan(0)}},
        decode_case{"keypad_application_mode", "\x1bOM\x1bOq\x1bOn", {ch(13), ch('1'), ch('.')}},
        decode_case{"csi_cut_by_control_byte", "\x1b[1\r", {scan(0), ch(13)}},
        decode_case{"utf8_with_code_page_glyph", "\xc3\xa9\xc3\xbc\xe2\x95\x90\xc2\xa0", {ch(130), ch(129), ch(205), ch(255)}},
        decode_case{"utf8_picture_glyph", "\xe2\x98\xba", {ch(1)}},
        decode_case{"utf8_without_glyph_ignored", "\xe2\x82\xac" "x\xf0\x9f\x98\x80", {ch('x')}},
        decode_case{"invalid_utf8_ignored", "\x80" "a\xc0\xaf" "b\xed\xa0\x80" "c\xff", {ch('a'), ch('b'), ch('c')}},
        decode_case{"cut_off_utf8_ignored", "\xc3" "a", {ch('a')}}),
    [](const testing::TestParamInfo<decode_case>& param) { return std::string(param.param.name); });

TEST(key_decoder, escape_waits_for_the_quiet_time) {
    key_decoder d;
    d.feed("\x1b");
    EXPECT_TRUE(d.waiting());
    // The byte has been fed but gives no key yet, as it could still be the start of a sequence.
    EXPECT_FALSE(d.next());
    d.time_out();
    EXPECT_FALSE(d.waiting());
    EXPECT_EQ(d.next(), ch(27));
}

TEST(key_decoder, sequence_split_across_reads_waits_then_completes) {
    key_decoder d;
    d.feed("\x1b[");
    EXPECT_TRUE(d.waiting());
    d.feed("1;5");
    EXPECT_TRUE(d.waiting());
    EXPECT_FALSE(d.next());
    d.feed("C");
    EXPECT_FALSE(d.waiting());
    // The final byte C completes the sequence without a time-out. Its parameter 5, which came in
    // an earlier read, makes it Ctrl with cursor right: 116 instead of 77.
    EXPECT_EQ(d.next(), scan(116));
}

TEST(key_decoder, nothing_pending_after_complete_keys) {
    key_decoder d;
    // One read that ends exactly at the end of a key, after letters, a control sequence and a
    // two-byte UTF-8 character, so nothing is left for a time-out to settle.
    d.feed("ab\x1b[A\xc3\xa9");
    EXPECT_FALSE(d.waiting());
    EXPECT_EQ(drain(d), (std::vector<key>{ch('a'), ch('b'), scan(72), ch(130)}));
}

TEST(key_decoder, split_utf8_completes) {
    key_decoder d;
    // The first two of the three bytes of one character; the third, fed below, completes it as
    // code 205.
    d.feed("\xe2\x95");
    EXPECT_TRUE(d.waiting());
    d.feed("\x90");
    EXPECT_EQ(drain(d), std::vector<key>{ch(205)});
}

// The time-out inside decode must turn both bytes into one key, not into an Esc followed by a
// character.
TEST(key_decoder, escape_prefix_at_time_out_is_alt_key) {
    // Esc [ and Esc O that the terminal never completed were Alt+[ and Alt+O.
    EXPECT_EQ(decode({"\x1b["}), std::vector<key>{scan(26)});
    EXPECT_EQ(decode({"\x1bO"}), std::vector<key>{scan(24)});
}

TEST(key_decoder, latin1_terminal_bytes) {
    // Each byte is a whole character here: 0xE9 gives 130 and 0xA0 gives 255, while 0xA4 has no
    // counterpart and gives no key.
    EXPECT_EQ(decode({"\xe9\xa0\xa4"}, input_encoding::latin1), (std::vector<key>{ch(130), ch(255)}));
}

TEST(key_decoder, position_report_taken_out_of_keys_when_expected) {
    key_decoder d;
    d.expect_position_report();
    // The report is cut inside its column number, so nothing can be taken until the second read
    // brings the 4 and the final R. The x before it and the y after it stay keys.
    d.feed("x\x1b[12;3");
    EXPECT_FALSE(d.take_position_report());
    d.feed("4Ry");
    EXPECT_EQ(d.take_position_report(), (console::screen_position{12, 34}));
    EXPECT_EQ(drain(d), (std::vector<key>{ch('x'), ch('y')}));
    // Only the first report is expected: the next is a key (modified F3).
    d.feed("\x1b[1;2R");
    EXPECT_FALSE(d.take_position_report());
    EXPECT_EQ(drain(d), std::vector<key>{scan(86)});
}

// A sequence of longest_sequence bytes is still a key; one byte more and it
// is dropped whole, up to and with its final byte, and gives no key.
TEST(key_decoder, sequence_length_bound) {
    // The 6 counts Esc, [ and the four bytes 1;5A, so the length asked for must be at least 6. For
    // 8 bytes two zeros go in, giving 001;5A; leading zeros leave the parameter's value at 1.
    const auto ctrl_up = [](std::size_t bytes) {  // CSI 0...01;5A, as long as asked
        return "\x1b[" + std::string(bytes - 6, '0') + "1;5A";
    };
    EXPECT_EQ(decode({ctrl_up(key_decoder::longest_sequence) + "z"}), (std::vector<key>{scan(141), ch('z')}));
    EXPECT_EQ(decode({ctrl_up(key_decoder::longest_sequence + 1) + "z"}), std::vector<key>{ch('z')});
}

TEST(key_decoder, sixteen_megabytes_of_one_unfinished_sequence_keep_few_bytes) {
    key_decoder d;
    d.feed("a\x1b[");
    // 2048 times two bytes is 4096 bytes a read, so the loop below makes 4096 reads to reach 16
    // MB.
    const std::string parameters = [] {
        std::string p;
        for (int i = 0; i < 2048; ++i) p += "1;";
        return p;
    }();
    std::size_t most = 0;
    for (std::size_t fed = 0; fed < (16u << 20); fed += parameters.size()) {  // as a terminal's reads
        d.feed(parameters);
        // Measured after each read, since a peak in the middle would not show at the end.
        most = std::max(most, d.retained());
        ASSERT_TRUE(d.waiting());
    }
    EXPECT_LT(most, key_decoder::longest_sequence);
    // The key finished before the long sequence began is still in the queue.
    EXPECT_EQ(drain(d), std::vector<key>{ch('a')});
    // Its final byte ends it; after that, keys as ever.
    d.feed("m2.7\r");
    EXPECT_EQ(drain(d), (std::vector<key>{ch('2'), ch('.'), ch('7'), ch(13)}));
    EXPECT_FALSE(d.waiting());
    // So does a quiet time.
    d.feed("\x1b[" + parameters);
    // The time-out ends the overlong sequence without giving a key, unlike a bare Esc [, which
    // becomes Alt+[. The 5 is then an ordinary character and not one more parameter.
    d.time_out();
    d.feed("5");
    EXPECT_EQ(drain(d), std::vector<key>{ch('5')});
}

}  // namespace
