// The plain-text mode through the real program: ratios as arguments or lines
// of standard input, in each output format, with the lines on standard error
// and the exit statuses a script relies on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/run_program.hpp"
#include "support/worked_examples.hpp"

namespace {

using test_support::program_run;

// Runs the built program to its end with `input` as its standard input. Cases that give their
// entries as arguments leave the input empty. With neither entries nor input a TSV run still
// prints its header, as tsv_header_without_entries shows.
program_run run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return test_support::run_program(PARTIALSHIFT_EXE, arguments, input);
}

// Cuts leading blanks only; blanks at the end stay. A field that is empty or all blanks gives
// npos, which substr() would answer with an exception, so it becomes an empty string first.
std::string trimmed(std::string_view field) {
    const std::size_t first = field.find_first_not_of(' ');
    return std::string(first == std::string_view::npos ? "" : field.substr(first));
}

// One run of the program and all it must leave behind. Both streams are compared byte for byte,
// line ends included. In the tables status 0 means that every entry was read in full, 1 that at
// least one was rejected or read only in part, even if rows were printed, and 2 that the arguments
// themselves were refused, in which case standard output stays empty.
struct batch_case {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its table.
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// The worked value behind many cases: 2.7 / 2 = 1.35 lies 519.55 cents above harmonic 2. Five
// semitones take 500 of them and 24 steps about 19.05, which leaves the error of -0.504 cents that
// the --detail case expects.
const char* const text_2_7 = "2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n";
// The columns without --detail, --table or --settings. It is printed once before the first row,
// and also when no entry gives a row.
const char* const tsv_header = "entry\tcalc_harm\tbase_harm\ttranspose\tdetune\n";

// The worked values and every trap, one a line, for each machine-read format.
const char* const traps_input = "2.7\n2,7\n3/2\n40\n0\n1E400\n\n16\n";
const char* const traps_err =
    "partialshift: line 2: 2,7: read as 2; reading stops at ','\n"
    "partialshift: line 3: 3/2: read as 3; reading stops at '/'\n"
    "partialshift: line 4: 40: outside the range 0.25 to 31.99\n"
    "partialshift: line 5: 0: reads as zero, no value\n"
    "partialshift: line 6: 1E400: too large for a number (error 6)\n";

// Exact text for each format and each kind of fault. An entry read in part, such as 2,7, prints
// its row from the part that was read and still turns the status to 1. A bad option is found
// before anything is printed: in unknown_option_after_a_ratio the 2.7 ahead of it gives no row.
// --version is the exception, as it wins over the unknown --frob that follows it. Messages carry
// "line N:" only for entries from standard input.
const batch_case batch_cases[] = {
    {"text_line", {"2.7"}, "", text_2_7, "", 0},
    {"several_arguments", {"1.5", "5"}, "",
     "1.5: Calc. Harm. 1.50, Based on Harm. 1, Transpose +7 semitones, Detune +2 steps\n"
     "5: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n", "", 0},
    {"tsv", {"--format=tsv", "2.7", "0.25"}, "", std::string(tsv_header) + "2.7\t2.70\t2\t+5\t+24\n0.25\t0.25\t1\t-24\t+0\n", "", 0},
    {"tsv_format_as_next_word", {"--format", "tsv", "31.99"}, "", std::string(tsv_header) + "31.99\t31.99\t16\t+12\t-1\n", "", 0},
    {"json", {"--format=json", "5"}, "", "{\"entry\":\"5\",\"calc_harm\":5.00,\"base_harm\":4,\"transpose\":4,\"detune\":-18,"
     "\"sounds_at\":4.998269,\"error_cents\":-0.599}\n", "", 0},
    {"json_escapes_the_entry", {"--format=json", "2.7\"\\"}, "",
     "{\"entry\":\"2.7\\\"\\\\\",\"calc_harm\":2.70,\"base_harm\":2,\"transpose\":5,\"detune\":24,"
     "\"sounds_at\":2.699215,\"error_cents\":-0.504}\n",
     "partialshift: 2.7\"\\\\: read as 2.7; reading stops at '\"'\n", 1},
    {"every_number_form", {"&H1F", ".5", "2.5E-1", "27D-1", "&O17", "&B101", "  3"}, "",
     "&H1F: Calc. Harm. 31.00, Based on Harm. 16, Transpose +11 semitones, Detune +56 steps\n"
     ".5: Calc. Harm. 0.50, Based on Harm. 1, Transpose -12 semitones, Detune +0 steps\n"
     "2.5E-1: Calc. Harm. 0.25, Based on Harm. 1, Transpose -24 semitones, Detune +0 steps\n"
     "27D-1: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n"
     "&O17: Calc. Harm. 15.00, Based on Harm. 8, Transpose +11 semitones, Detune -15 steps\n"
     "&B101: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n"
     "  3: Calc. Harm. 3.00, Based on Harm. 2, Transpose +7 semitones, Detune +2 steps\n", "", 0},
    {"rejected_entry", {"40"}, "", "", "partialshift: 40: outside the range 0.25 to 31.99\n", 1},
    {"just_below_the_range", {"0.2499", "32"}, "", "",
     "partialshift: 0.2499: outside the range 0.25 to 31.99\npartialshift: 32: outside the range 0.25 to 31.99\n", 1},
    {"zero", {"0"}, "", "", "partialshift: 0: reads as zero, no value\n", 1},
    {"too_large", {"1E400"}, "", "", "partialshift: 1E400: too large for a number (error 6)\n", 1},
    {"decimal_comma", {"2,7"}, "",
     "2,7: Calc. Harm. 2.00, Based on Harm. 2, Transpose +0 semitones, Detune +0 steps\n",
     "partialshift: 2,7: read as 2; reading stops at ','\n", 1},
    {"fraction", {"3/2"}, "",
     "3/2: Calc. Harm. 3.00, Based on Harm. 2, Transpose +7 semitones, Detune +2 steps\n",
     "partialshift: 3/2: read as 3; reading stops at '/'\n", 1},
    {"comma_before_a_zero", {"0,5"}, "", "", "partialshift: 0,5: read as 0; reading stops at ','; reads as zero, no value\n", 1},
    {"letters", {"abc"}, "", "", "partialshift: abc: no number; reading stops at 'a'; reads as zero, no value\n", 1},
    {"control_character", {"5\x03"}, "",
     "5\\x03: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n",
     "partialshift: 5\\x03: read as 5; reading stops at the control character \\x03\n", 1},
    {"lines_of_standard_input", {}, "2.7\n\n5\r\n   \n31.99",
     std::string(text_2_7) +
     "5: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n"
     "31.99: Calc. Harm. 31.99, Based on Harm. 16, Transpose +12 semitones, Detune -1 steps\n",
     "", 0},
    {"ctrl_z_byte_on_standard_input", {"--format=tsv"}, "2.7\x1a" "5\n4\n",
     std::string(tsv_header) + "2.7\x1a" "5\t2.70\t2\t+5\t+24\n4\t4.00\t4\t+0\t+0\n",
     "partialshift: line 1: 2.7\\x1a5: read as 2.7; reading stops at the control character \\x1a\n", 1},
    {"tsv_from_standard_input", {"--format=tsv"}, "1.5\n", std::string(tsv_header) + "1.5\t1.50\t1\t+7\t+2\n", "", 0},
    {"traps_in_tsv", {"--format=tsv"}, traps_input,
     std::string(tsv_header) + "2.7\t2.70\t2\t+5\t+24\n2,7\t2.00\t2\t+0\t+0\n3/2\t3.00\t2\t+7\t+2\n16\t16.00\t16\t+0\t+0\n",
     traps_err, 1},
    {"traps_in_json", {"--format=json"}, traps_input,
     "{\"entry\":\"2.7\",\"calc_harm\":2.70,\"base_harm\":2,\"transpose\":5,\"detune\":24,"
     "\"sounds_at\":2.699215,\"error_cents\":-0.504}\n"
     "{\"entry\":\"2,7\",\"calc_harm\":2.00,\"base_harm\":2,\"transpose\":0,\"detune\":0,"
     "\"sounds_at\":2.000000,\"error_cents\":0.000}\n"
     "{\"entry\":\"3/2\",\"calc_harm\":3.00,\"base_harm\":2,\"transpose\":7,\"detune\":2,"
     "\"sounds_at\":2.999363,\"error_cents\":-0.368}\n"
     "{\"entry\":\"16\",\"calc_harm\":16.00,\"base_harm\":16,\"transpose\":0,\"detune\":0,"
     "\"sounds_at\":16.000000,\"error_cents\":0.000}\n",
     traps_err, 1},
    {"traps_in_text", {}, traps_input,
     std::string(text_2_7) +
     "2,7: Calc. Harm. 2.00, Based on Harm. 2, Transpose +0 semitones, Detune +0 steps\n"
     "3/2: Calc. Harm. 3.00, Based on Harm. 2, Transpose +7 semitones, Detune +2 steps\n"
     "16: Calc. Harm. 16.00, Based on Harm. 16, Transpose +0 semitones, Detune +0 steps\n",
     traps_err, 1},
    {"tsv_header_without_entries", {"--format=tsv"}, "", tsv_header, "", 0},
    {"tsv_escapes_a_tab", {"--format=tsv", "\t2.7"}, "", std::string(tsv_header) + "\\t2.7\t2.70\t2\t+5\t+24\n", "", 0},
    {"empty_argument", {""}, "", "", "partialshift: empty entry: no value\n", 1},
    {"double_dash_ends_the_options", {"--", "-3", "--table"}, "", "",
     "partialshift: -3: outside the range 0.25 to 31.99\npartialshift: --table: read as -; reading stops at '-'; reads as zero, no value\n", 1},
    {"negative_ratio_without_double_dash", {"-3"}, "", "",
     "partialshift: unknown argument '-3' (a ratio that begins with '-' goes after '--')\n", 2},
    {"unknown_option_after_a_ratio", {"2.7", "--table", "--frob"}, "", "",
     "partialshift: unknown argument '--frob' (try --help)\n", 2},
    {"unknown_format", {"--format=xml", "2.7"}, "", "",
     "partialshift: unknown format 'xml' for --format (text, tsv or json)\n", 2},
    {"format_without_value", {"2.7", "--format"}, "", "", "partialshift: option '--format' needs a value (text, tsv or json)\n", 2},
    {"option_that_takes_no_value", {"--table=yes"}, "", "", "partialshift: option '--table' takes no value\n", 2},
    // Where the shown settings sound, and how far that is from the entry.
    {"detail_in_text", {"--detail", "2.7", "16", "12.27"}, "",
     "2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps, sounds at 2.699215, error -0.504 cents\n"
     "16: Calc. Harm. 16.00, Based on Harm. 16, Transpose +0 semitones, Detune +0 steps, sounds at 16.000000, error 0.000 cents\n"
     "12.27: Calc. Harm. 12.27, Based on Harm. 8, Transpose +7 semitones, Detune +50 steps, sounds at 12.264378, error -0.793 cents\n",
     "", 0},
    {"detail_in_tsv", {"--format=tsv", "--detail", "31.99", "0.26"}, "",
     "entry\tcalc_harm\tbase_harm\ttranspose\tdetune\tsounds_at\terror_cents\n"
     "31.99\t31.99\t16\t+12\t-1\t31.985334\t-0.253\n0.26\t0.26\t1\t-23\t-41\t0.259934\t-0.440\n", "", 0},
    {"detail_from_standard_input_with_a_rejected_entry", {"--detail"}, "40\n1.5\n",
     "1.5: Calc. Harm. 1.50, Based on Harm. 1, Transpose +7 semitones, Detune +2 steps, sounds at 1.499681, error -0.368 cents\n",
     "partialshift: line 1: 40: outside the range 0.25 to 31.99\n", 1},
    {"detail_that_takes_no_value", {"--detail=yes", "2.7"}, "", "", "partialshift: option '--detail' takes no value\n", 2},
    // The way back: settings in, the ratio they sound at out.
    {"settings_in_text", {"--settings", "2", "+5", "+24"}, "",
     "2 +5 +24: Based on Harm. 2, Transpose +5 semitones, Detune +24 steps, sounds at 2.699215\n", "", 0},
    {"settings_at_both_ends_without_double_dash", {"--settings", "1", "-24", "-63", "16", "12", "62"}, "",
     "1 -24 -63: Based on Harm. 1, Transpose -24 semitones, Detune -63 steps, sounds at 0.242883\n"
     "16 12 62: Based on Harm. 16, Transpose +12 semitones, Detune +62 steps, sounds at 32.922575\n", "", 0},
    {"settings_option_after_its_numbers", {"8", "-3", "-7", "--settings", "--format=json"}, "",
     "{\"entry\":\"8 -3 -7\",\"base_harm\":8,\"transpose\":-3,\"detune\":-7,\"sounds_at\":6.705618}\n", "", 0},
    {"settings_in_tsv_with_detail_unchanged", {"--settings", "--detail", "--format=tsv", "2 +5 +24", "4", "0", "0"}, "",
     "entry\tbase_harm\ttranspose\tdetune\tsounds_at\n2 +5 +24\t2\t+5\t+24\t2.699215\n4 0 0\t4\t+0\t+0\t4.000000\n", "", 0},
    {"settings_short_of_a_number", {"--settings", "2", "+5", "+24", "4", "0"}, "",
     "2 +5 +24: Based on Harm. 2, Transpose +5 semitones, Detune +24 steps, sounds at 2.699215\n",
     "partialshift: 4 0: three whole numbers wanted: BASE TRANSPOSE DETUNE\n", 1},
    {"settings_argument_without_a_number", {"--settings", " "}, "", "",
     "partialshift: empty entry: three whole numbers wanted: BASE TRANSPOSE DETUNE\n", 1},
    // A blank line is skipped, a tab in the text shown as \\x09.
    {"settings_lines_with_every_fault", {"--settings"},
     "2 +5 +24\n3 0 0\n2 13 0\n2 -25 0\n2 0 63\n2 0 -64\n2.0 0 0\n2 x 0\n4 + 0\n2 5\n2 5 24 1\n2 99999999999 0\n\n\t8 -3 -7\r\n",
     "2 +5 +24: Based on Harm. 2, Transpose +5 semitones, Detune +24 steps, sounds at 2.699215\n"
     "\\x098 -3 -7: Based on Harm. 8, Transpose -3 semitones, Detune -7 steps, sounds at 6.705618\n",
     "partialshift: line 2: 3 0 0: BASE 3 is not 1, 2, 4, 8 or 16\n"
     "partialshift: line 3: 2 13 0: TRANSPOSE 13 is outside -24 to +12\n"
     "partialshift: line 4: 2 -25 0: TRANSPOSE -25 is outside -24 to +12\n"
     "partialshift: line 5: 2 0 63: DETUNE 63 is outside -63 to +62\n"
     "partialshift: line 6: 2 0 -64: DETUNE -64 is outside -63 to +62\n"
     "partialshift: line 7: 2.0 0 0: BASE '2.0' is not a whole number\n"
     "partialshift: line 8: 2 x 0: TRANSPOSE 'x' is not a whole number\n"
     "partialshift: line 9: 4 + 0: TRANSPOSE '+' is not a whole number\n"
     "partialshift: line 10: 2 5: three whole numbers wanted: BASE TRANSPOSE DETUNE\n"
     "partialshift: line 11: 2 5 24 1: three whole numbers wanted: BASE TRANSPOSE DETUNE\n"
     "partialshift: line 12: 2 99999999999 0: TRANSPOSE 99999999999 is outside -24 to +12\n", 1},
    {"settings_lines_in_json", {"--settings", "--format=json"}, "16 0 -1\n1 0 0\n",
     "{\"entry\":\"16 0 -1\",\"base_harm\":16,\"transpose\":0,\"detune\":-1,\"sounds_at\":15.992667}\n"
     "{\"entry\":\"1 0 0\",\"base_harm\":1,\"transpose\":0,\"detune\":0,\"sounds_at\":1.000000}\n", "", 0},
    {"settings_that_takes_no_value", {"--settings=2"}, "", "", "partialshift: option '--settings' takes no value\n", 2},
    {"settings_without_fractions", {"--settings", "--fractions", "1", "0", "0"}, "", "",
     "partialshift: options '--settings' and '--fractions' do not go together (settings are whole numbers)\n", 2},
    {"settings_after_double_dash_is_a_ratio", {"--", "--settings"}, "", "",
     "partialshift: --settings: read as -; reading stops at '-'; reads as zero, no value\n", 1},
    // Fractions, when asked for.
    {"fractions", {"--fractions", "--format=tsv", "3/2", "27/10", "3:2", " 63 / 2 ", "2.7", "0000000000000000000000003/2"}, "",
     std::string(tsv_header) + "3/2\t1.50\t1\t+7\t+2\n27/10\t2.70\t2\t+5\t+24\n3:2\t1.50\t1\t+7\t+2\n 63 / 2 \t31.50\t16\t+12\t-35\n"
     "2.7\t2.70\t2\t+5\t+24\n0000000000000000000000003/2\t1.50\t1\t+7\t+2\n", "", 0},
    {"fraction_read_in_part", {"--fractions", "3/2x"}, "",
     "3/2x: Calc. Harm. 1.50, Based on Harm. 1, Transpose +7 semitones, Detune +2 steps\n",
     "partialshift: 3/2x: read as 3/2; reading stops at 'x'\n", 1},
    {"fractions_that_give_no_result", {"--fractions"},
     "3/0\n1/5\n64/2\n1.5/2\n&H10:2\n3/\n12345678901234567890/3\n1/12345678901234567890\n0/4\n-3/2\n1/4\n",
     "1/4: Calc. Harm. 0.25, Based on Harm. 1, Transpose -24 semitones, Detune +0 steps\n",
     "partialshift: line 1: 3/0: a fraction whose divisor is zero\n"
     "partialshift: line 2: 1/5: outside the range 0.25 to 31.99\n"
     "partialshift: line 3: 64/2: outside the range 0.25 to 31.99\n"
     "partialshift: line 4: 1.5/2: a fraction takes whole numbers: P/Q or P:Q\n"
     "partialshift: line 5: &H10:2: a fraction takes whole numbers: P/Q or P:Q\n"
     "partialshift: line 6: 3/: a fraction takes whole numbers: P/Q or P:Q\n"
     "partialshift: line 7: 12345678901234567890/3: more digits than a fraction holds (19 each for P and Q)\n"
     "partialshift: line 8: 1/12345678901234567890: more digits than a fraction holds (19 each for P and Q)\n"
     "partialshift: line 9: 0/4: reads as zero, no value\n"
     "partialshift: line 10: -3/2: outside the range 0.25 to 31.99\n", 1},
    {"fractions_that_takes_no_value", {"--fractions=yes"}, "", "", "partialshift: option '--fractions' takes no value\n", 2},
    {"version", {"--version", "--frob"}, "",
     "partialshift " PARTIALSHIFT_VERSION "\nCopyright (C) 2026 the partialshift developers.\n"
     "License MIT: <https://opensource.org/license/mit>.\n"
     "This is free software: you are free to change and redistribute it.\n"
     "There is NO WARRANTY, to the extent permitted by law.\n", "", 0},
};

// Entries that would act on the terminal: every byte of them that is not a
// character to show is written as \xHH, in the messages and the text format.
const std::string result_5 = ": Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n";
// This string and the next must stay above the tables that use them: objects with constructors are
// initialised in the order they stand in the file, so a table placed higher would copy strings
// that do not exist yet. 100 is more than the 80 characters a message shows: "2.7" and 77 of these
// fill it, then "..." follows.
const std::string long_x(100, 'x');
// Longer than the 320 bytes of an entry that a result shows: "2.7" and 317 of these make 320. The
// same line in a message is cut at 80, after 77 blanks.
const std::string spaces(400, ' ');

// Input of `count` short lines, two bytes each, to push what follows to a chosen offset. 32766 of
// them are 65532 bytes, so in "2.7\r\n" after them the carriage return is byte 65536, the last of
// a 64 KiB block, and its line feed is the first byte of the next. The program must still take the
// two as one line end.
std::string fives(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "5\n";
    return lines;
}
// The answer to fives() with the same count; a difference between the two counts would show as a
// failed case.
std::string fives_out(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "5" + result_5;
    return lines;
}

const batch_case untrusted_cases[] = {
    {"terminal_modes_and_title", {}, "40\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b]2;pwned\x07\n", "",
     "partialshift: line 1: 40\\x1b[?1049h\\x1b[?25l\\x1b[?7l\\x1b[?1000h\\x1b]2;pwned\\x07: read as 40; "
     "reading stops at an escape; outside the range 0.25 to 31.99\n", 1},
    {"terminal_query_in_the_result", {}, "5\x1b[c\n", "5\\x1b[c" + result_5,
     "partialshift: line 1: 5\\x1b[c: read as 5; reading stops at an escape\n", 1},
    {"carriage_return_inside_a_line", {}, "5\rx\n", "5\\x0dx" + result_5,
     "partialshift: line 1: 5\\x0dx: read as 5; reading stops at a carriage return\n", 1},
    {"nul_keeps_the_reason", {}, std::string("2\0x\n\0\n", 6),
     "2\\x00x: Calc. Harm. 2.00, Based on Harm. 2, Transpose +0 semitones, Detune +0 steps\n",
     "partialshift: line 1: 2\\x00x: read as 2; reading stops at a NUL\n"
     "partialshift: line 2: \\x00: no number; reading stops at a NUL; reads as zero, no value\n", 1},
    {"bytes_that_are_not_utf8", {}, "5\xff\n5\xe2\x80\n5\xc0\xaf\n5\xed\xa0\x80\n",
     "5\\xff" + result_5 + "5\\xe2\\x80" + result_5 + "5\\xc0\\xaf" + result_5 + "5\\xed\\xa0\\x80" + result_5,
     "partialshift: line 1: 5\\xff: read as 5; reading stops at the byte \\xff\n"
     "partialshift: line 2: 5\\xe2\\x80: read as 5; reading stops at the byte \\xe2\n"
     "partialshift: line 3: 5\\xc0\\xaf: read as 5; reading stops at the byte \\xc0\n"
     "partialshift: line 4: 5\\xed\\xa0\\x80: read as 5; reading stops at the byte \\xed\n", 1},
    {"c1_control_and_reordering", {"5\xc2\x9b", "5\xe2\x80\xae"}, "",
     "5\\xc2\\x9b" + result_5 + "5\\xe2\\x80\\xae" + result_5,
     "partialshift: 5\\xc2\\x9b: read as 5; reading stops at the control character \\xc2\\x9b\n"
     "partialshift: 5\\xe2\\x80\\xae: read as 5; reading stops at the invisible character \\xe2\\x80\\xae\n", 1},
    {"delete_and_other_controls", {"5\x7f", "5\x01"}, "", "5\\x7f" + result_5 + "5\\x01" + result_5,
     "partialshift: 5\\x7f: read as 5; reading stops at the control character \\x7f\n"
     "partialshift: 5\\x01: read as 5; reading stops at the control character \\x01\n", 1},
    {"utf8_text_shown_as_it_is", {"5\xc3\xa9"}, "", "5\xc3\xa9" + result_5,
     "partialshift: 5\xc3\xa9: read as 5; reading stops at '\xc3\xa9'\n", 1},
    {"backslash_doubled", {"5\\x1b"}, "", "5\\\\x1b" + result_5,
     "partialshift: 5\\\\x1b: read as 5; reading stops at '\\\\'\n", 1},
    {"tsv_escapes_return_backslash_and_nul", {"--format=tsv"}, std::string("2.7\rx\n2.7\\\n2\0\n", 13),
     std::string(tsv_header) + "2.7\\rx\t2.70\t2\t+5\t+24\n2.7\\\\\t2.70\t2\t+5\t+24\n2\\0\t2.00\t2\t+0\t+0\n",
     "partialshift: line 1: 2.7\\x0dx: read as 2.7; reading stops at a carriage return\n"
     "partialshift: line 2: 2.7\\\\: read as 2.7; reading stops at '\\\\'\n"
     "partialshift: line 3: 2\\x00: read as 2; reading stops at a NUL\n", 1},
    {"tsv_escapes_a_line_feed", {"--format=tsv", "2.7\nx"}, "", std::string(tsv_header) + "2.7\\nx\t2.70\t2\t+5\t+24\n",
     "partialshift: 2.7\\x0ax: read as 2.7; reading stops at a line feed\n", 1},
    {"json_escapes_a_nul", {"--format=json"}, std::string("5\0\n", 3),
     "{\"entry\":\"5\\u0000\",\"calc_harm\":5.00,\"base_harm\":4,\"transpose\":4,\"detune\":-18,"
     "\"sounds_at\":4.998269,\"error_cents\":-0.599}\n",
     "partialshift: line 1: 5\\x00: read as 5; reading stops at a NUL\n", 1},
};

// Plain text as a person or a script gives it: blank lines and a byte-order
// mark skipped, messages that name the line and the character, only the
// start of a very long entry shown.
const batch_case friendly_cases[] = {
    {"byte_order_mark_and_blank_lines", {}, "\xef\xbb\xbf" "2.7\n\n \t \n\r\n5\n", std::string(text_2_7) + "5" + result_5,
     "", 0},
    {"byte_order_mark_alone_on_the_first_line", {}, "\xef\xbb\xbf\n5\n", "5" + result_5, "", 0},
    {"byte_order_mark_after_the_start", {}, "5\n\xef\xbb\xbf" "5\n", "5" + result_5,
     "partialshift: line 2: \\xef\\xbb\\xbf5: no number; reading stops at the invisible character \\xef\\xbb\\xbf; "
     "reads as zero, no value\n", 1},
    {"names_a_tab_and_a_space", {}, "5\t6\n5 6\n", "5\\x096" + result_5 + "5 6" + result_5,
     "partialshift: line 1: 5\\x096: read as 5; reading stops at a tab\n"
     "partialshift: line 2: 5 6: read as 5; reading stops at a space\n", 1},
    {"blank_arguments_are_still_entries", {" "}, "", "", "partialshift: empty entry: no value\n", 1},
    {"message_shows_80_characters", {"2.7" + long_x}, "",
     "2.7" + long_x + ": Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n",
     "partialshift: 2.7" + long_x.substr(0, 77) + "...: read as 2.7; reading stops at 'x'\n", 1},
    {"line_longer_than_an_entry_with_text_at_its_end", {}, "2.7" + spaces + "x\n",
     "2.7" + spaces.substr(0, 317) + "...: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n",
     "partialshift: line 1: 2.7" + spaces.substr(0, 77) + "...: read as 2.7; reading stops at a space\n", 1},
    {"line_longer_than_an_entry_with_blanks_at_its_end", {"--format=tsv"}, "2.7" + spaces + "\r\n",
     std::string(tsv_header) + "2.7" + spaces.substr(0, 317) + "...\t2.70\t2\t+5\t+24\n", "", 0},
    {"long_line_cut_where_a_character_ends", {}, "5" + std::string(318, ' ') + "\xc3\xa9x\n",
     "5" + std::string(318, ' ') + "..." + result_5,
     "partialshift: line 1: 5" + std::string(79, ' ') + "...: read as 5; reading stops at a space\n", 1},
    {"number_longer_than_an_entry", {}, "2." + std::string(400, '0') + "\n",
     "2." + std::string(318, '0') + "...: Calc. Harm. 2.00, Based on Harm. 2, Transpose +0 semitones, Detune +0 steps\n",
     "partialshift: line 1: 2." + std::string(78, '0') +
         "...: read as 2." + std::string(253, '0') + "; reading stops after 255 characters, the most an entry holds\n", 1},
    // Input is read in blocks of 64 KiB: these lines begin in one and end in the next.
    {"line_end_across_two_reads", {}, fives(32766) + "2.7\r\n", fives_out(32766) + text_2_7, "", 0},
    {"long_line_across_two_reads", {}, fives(32000) + "2.7" + spaces + spaces + "x\n",
     fives_out(32000) + "2.7" + std::string(317, ' ') + "...: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n",
     "partialshift: line 32001: 2.7" + spaces.substr(0, 77) + "...: read as 2.7; reading stops at a space\n", 1},
};

// GoogleTest finds this by the type's namespace and prints the case by name when it fails. Without
// it the parameter would be dumped as raw bytes.
void PrintTo(const batch_case& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it exists so that the three tables can share one test body.
class batch_mode : public testing::TestWithParam<batch_case> {};

// The checks are all EXPECT, so a failing case shows its output, its messages and its status
// together; the messages often explain why the output differs.
TEST_P(batch_mode, writes_results_diagnostics_and_status) {
    const batch_case& c = GetParam();
    const program_run r = run(c.arguments, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
}

// Names each test after its case instead of its index, so a case can be picked with a filter and
// keeps its name when others are put in before it.
const auto case_name = [](const testing::TestParamInfo<batch_case>& p) { return std::string(p.param.name); };
// The first argument is a prefix that keeps the tables apart, as in
// cases/batch_mode.writes_results_diagnostics_and_status/text_line. A case added to one of the
// tables runs without further registration.
INSTANTIATE_TEST_SUITE_P(cases, batch_mode, testing::ValuesIn(batch_cases), case_name);
INSTANTIATE_TEST_SUITE_P(untrusted_bytes, batch_mode, testing::ValuesIn(untrusted_cases), case_name);
INSTANTIATE_TEST_SUITE_P(friendly_lines, batch_mode, testing::ValuesIn(friendly_cases), case_name);

TEST(batch_help, short_and_long_option_show_both_modes_with_an_example) {
    for (const char* option : {"-h", "--help"}) {
        // The ratio stands before the option, yet only the help may come out: it has to win over
        // entries already seen.
        const program_run r = run({"2.7", option});
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.err, "") << option;
        // rfind() from position 0 can match only at the very start, so a result of 0 means "begins
        // with" without searching the rest of the text.
        EXPECT_EQ(r.out.rfind("Usage: partialshift [OPTION]... [RATIO]...\n", 0), 0U) << r.out;
        EXPECT_NE(r.out.find("full screen"), std::string::npos);
        EXPECT_NE(r.out.find("plain text"), std::string::npos);
        EXPECT_NE(r.out.find("partialshift 2.7 "), std::string::npos);
    }
}

// Writing to /dev/full fails with "no space left" on Linux. Output this short can sit in a buffer
// until it is flushed, so the program must also notice a failure that comes only at its end. Help,
// version, a plain result and a JSON table are each tried.
TEST(batch_write_error, is_reported_with_a_failure_status) {
    // Only the first element spells out its type; the braces after it take the same type from the
    // loop's list.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {"2.7"}, {"--table", "--format=json", "2.7"}}) {
        const program_run r = test_support::run_program(PARTIALSHIFT_EXE, arguments, "", "/dev/full");
        EXPECT_EQ(r.status, 1) << arguments[0];
        EXPECT_EQ(r.err, "partialshift: write error: No space left on device\n") << arguments[0];
    }
}

// The worked examples give the screen's panel; plain text shows the same.
TEST(batch_values, equal_the_screens_for_the_worked_examples) {
    // All the examples go through one run, so their rows must also come in the order of the
    // arguments.
    std::vector<std::string> arguments{"--format=tsv"};
    for (const test_support::worked_example& e : test_support::worked_examples) arguments.emplace_back(e.entry);
    const program_run r = run(arguments);
    // Status 0 requires every example to be read to its end; with any fault the comparison below
    // would only repeat it less clearly, so the test stops here with the messages.
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = tsv_header;
    // The entry is expected exactly as given, but the panel's fields lose their leading blanks,
    // which TSV does not have.
    for (const test_support::worked_example& e : test_support::worked_examples)
        expected += std::string(e.entry) + "\t" + trimmed(e.calc_harm) + "\t" + trimmed(e.base_harm) + "\t" +
                    trimmed(e.transpose) + "\t" + trimmed(e.detune) + "\n";
    EXPECT_EQ(r.out, expected);
}

// The table as the screen lays it out, the cell the screen shows in red
// marked with "*"; 1.35, 4.05, 40.50 and 85.05 are the screen's values.
TEST(batch_table, lays_out_the_screens_table_as_plain_rows) {
    // Each New value is the harmonic times 2.7 / 2 = 1.35, so harmonic 17 gives 22.95 and harmonic
    // 63 gives 85.05. The rows run down the columns: 1 to 16 in the first block, then 17 to 32, 33
    // to 48 and 49 to 63.
    const program_run r = run({"--table", "2.7"});
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> lines;
    // Splits at line feeds and drops them. Text after the last line feed is not collected, so an
    // output without its final line end comes out one line short and fails the count.
    for (std::size_t at = 0, end = 0; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    // The result line, the heading, 16 rows and a closing empty line. It is an ASSERT because the
    // fixed indices below would otherwise run past the end.
    ASSERT_EQ(lines.size(), 19U) << r.out;
    EXPECT_EQ(lines[0] + "\n", text_2_7);
    EXPECT_EQ(lines[1], "      Harm.  New        Harm.  New        Harm.  New        Harm.  New");
    EXPECT_EQ(lines[2], "        1    1.35        17   22.95        33   44.55        49   66.15");
    // The mark stands on harmonic 2, the base of this entry, where the table gives back 2.70. It
    // takes the place of one blank, so the columns after it do not shift.
    EXPECT_EQ(lines[3], "        2    2.70*       18   24.30        34   45.90        50   67.50");
    EXPECT_EQ(lines[4].substr(0, 17), "        3    4.05");
    // lines[15] begins with harmonic 14, so its second block is 14 + 16 = 30. The first block is
    // 17 characters, and the 18 cut out from there begin with the blank where a mark would stand.
    EXPECT_EQ(lines[15].substr(17, 18), "        30   40.50");
    EXPECT_EQ(lines[16], "       15   20.25        31   41.85        47   63.45        63   85.05");
    // Harmonics 15, 31, 47 and 63: the last row with four blocks.
    EXPECT_EQ(lines[17], "       16   21.60        32   43.20        48   64.80");
    // Harmonic 64 is not in the table, so this row has three blocks and ends at its last digit,
    // without blanks in place of the fourth.
    EXPECT_EQ(lines[18], "");
}

TEST(batch_table, adds_63_columns_to_tsv_and_an_array_to_json) {
    const program_run tsv = run({"--table", "--format=tsv", "31.99"});
    ASSERT_EQ(tsv.status, 0);
    // Taken from the output and not written out in full: the first seven and the last two names
    // are checked, and its length also tells where the row starts.
    const std::string header = tsv.out.substr(0, tsv.out.find('\n'));
    EXPECT_EQ(header.rfind("entry\tcalc_harm\tbase_harm\ttranspose\tdetune\tnew_1\tnew_2\t", 0), 0U);
    EXPECT_TRUE(header.ends_with("\tnew_62\tnew_63"));
    // One more than the header's length skips its line feed. With a single entry the rest of the
    // output is just this row and its line end.
    const std::string row = tsv.out.substr(header.size() + 1);
    // 31.99 / 16 = 1.999375, so the first three are 1.999375, 3.998750 and 5.998125, rounded to
    // two decimals only when printed. Multiplying the rounded 2.00 by 63 would give 126.00 in the
    // last column.
    EXPECT_EQ(row.rfind("31.99\t31.99\t16\t+12\t-1\t2.00\t4.00\t6.00\t", 0), 0U) << row;
    EXPECT_TRUE(row.ends_with("\t125.96\n")) << row;  // 63 x 1.999375 = 125.960625

    // With base harmonic 1 the step is the entry itself, 0.25, so the array runs from 0.25 to 63 x
    // 0.25 = 15.75. Its numbers keep two decimals, as in 0.50 and 1.00.
    const program_run json = run({"--table", "--format=json", "0.25"});
    EXPECT_EQ(json.out.rfind("{\"entry\":\"0.25\",\"calc_harm\":0.25,\"base_harm\":1,\"transpose\":-24,\"detune\":0,"
                             "\"sounds_at\":0.250000,\"error_cents\":0.000,\"new\":[0.25,0.50,0.75,1.00,",
                             0),
              0U)
        << json.out;
    EXPECT_TRUE(json.out.ends_with(",15.75]}\n")) << json.out;
}

// Short entries are tested and copied whole; each byte TSV escapes, at every
// place of entries of every length around that, must still be escaped.
TEST(batch_tsv, escapes_each_special_byte_wherever_it_stands_in_a_short_entry) {
    // Whatever byte is put into it, the line still begins with 2, which is in range and so gives a
    // row. The nine characters allow entries of length 3 to 9.
    const std::string digits = "2.7500000";
    std::string input;
    std::vector<std::string> expected;
    // Lengths 3 to 9 have 1 to 7 inner places, 28 in all; with four bytes at each place that makes
    // 112 lines, all sent in one run.
    for (std::size_t length = 3; length <= digits.size(); ++length) {
        // Not first (the line must start with a number to give a row) nor
        // last (a carriage return there ends the line).
        for (std::size_t at = 1; at + 1 < length; ++at) {
            for (const auto& [byte, escaped] : {std::pair{'\t', "\\t"}, std::pair{'\r', "\\r"},
                                                 std::pair{'\\', "\\\\"}, std::pair{'\0', "\\0"}}) {
                std::string line = digits.substr(0, length);
                // The byte replaces a character, so the entry keeps its length. Being a
                // std::string, the line also carries a NUL in its middle.
                line[at] = byte;
                input += line + '\n';
                // For length 3 and a tab at place 1 the line is 2, tab, 7 and the entry expected
                // back is 2\t7, one byte longer.
                expected.push_back(line.substr(0, at) + escaped + line.substr(at + 1));
            }
        }
    }
    // The status and the messages are left alone here: each of these entries is read only in part,
    // so there is one message for each.
    const program_run tsv = run({"--format=tsv"}, input);
    std::vector<std::string> entries;
    // Starts behind the header and takes each row up to its first tab, the end of the entry
    // column. A tab left unescaped inside an entry would cut it short there and so fail the
    // comparison. Rows are taken to end in a line feed.
    for (std::size_t start = tsv.out.find('\n') + 1; start < tsv.out.size();) {
        const std::size_t end = tsv.out.find('\n', start);
        entries.push_back(tsv.out.substr(start, tsv.out.find('\t', start) - start));
        start = end + 1;
    }
    // Comparing whole lists also catches a row that is lost, doubled or out of order.
    EXPECT_EQ(entries, expected);
}

// A program that talks to partialshift through pipes writes a line and waits
// for its answer before it writes the next: each answer must come while the
// input stays open.
TEST(batch_as_a_coprocess, answers_each_line_before_the_next_arrives) {
    using namespace std::chrono_literals;
    // One conversation with one process. The three lists of lines run in parallel, so each input
    // line needs an entry in both of the others, empty where nothing is awaited.
    struct exchange {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;      // written one at a time, each in pieces
        std::vector<std::string> out_lines;  // awaited after each line: the header first
        std::vector<std::string> err_lines;
    };
    // The first TSV answer is two lines, header and row; the rejected 40 answers only on standard
    // error, and its message must come just as promptly.
    const exchange exchanges[] = {
        {{}, {"2.7\n", "5\n"}, {text_2_7, "5" + result_5}, {"", ""}},
        {{"--format=tsv"}, {"2.7\n", "40\n"}, {std::string(tsv_header) + "2.7\t2.70\t2\t+5\t+24\n", ""},
         {"", "partialshift: line 2: 40: outside the range 0.25 to 31.99\n"}},
        {{"--format=json"}, {"5\r\n"},
         {"{\"entry\":\"5\",\"calc_harm\":5.00,\"base_harm\":4,\"transpose\":4,\"detune\":-18,"
          "\"sounds_at\":4.998269,\"error_cents\":-0.599}\n"},
         {""}},
    };
    for (const exchange& e : exchanges) {
        test_support::coprocess program(PARTIALSHIFT_EXE, e.arguments);
        for (std::size_t i = 0; i < e.lines.size(); ++i) {
            // In two pieces, so that a line is also taken in parts.
            const std::string& line = e.lines[i];
            // The pause makes it likely that the program reads the first byte by itself. It must
            // then keep that part and wait, and not answer half a line: "5\r\n" arrives as "5" and
            // then its line end.
            program.write(line.substr(0, 1));
            std::this_thread::sleep_for(20ms);
            program.write(line.substr(1));
            std::string out;
            // One call gives one line, while an answer may have several, so lines are gathered
            // until the expected length is reached. A call that gets nothing in 10 seconds ends
            // the loop, and the comparison below then shows what was missing. Where no output is
            // expected nothing is waited for.
            while (out.size() < e.out_lines[i].size()) {
                const std::optional<std::string> got = program.out_line(10s);
                if (!got) break;
                out += *got;
            }
            EXPECT_EQ(out, e.out_lines[i]) << "after line " << i + 1 << " with the input still open";
            // Waiting for a message that should not come would cost the full 10 seconds each time.
            // An unexpected one is caught at the end instead, where nothing may be left over.
            if (!e.err_lines[i].empty()) {
                EXPECT_EQ(program.err_line(10s).value_or(""), e.err_lines[i]);
            }
        }
        // Only now is the conversation over. Anything still unread at this point is output that no
        // line above had asked for.
        const test_support::coprocess::ending end = program.finish();
        EXPECT_EQ(end.out, "");
        EXPECT_EQ(end.err, "");
    }
}

// Memory stays the same whatever the length of a line: a line of 100 MB
// needs no more than one of 1 MB.
TEST(batch_memory, stays_flat_at_any_line_length) {
    // A line is one byte repeated for a megabyte or more, followed by `end`.
    struct long_line {
        const char* name;
        char fill;
        std::string end;  // after the fill: the line end, or nothing
    };
    // Each asks for something else: a last line that never ends, a number far beyond the 255
    // characters an entry holds, and blanks whose meaning is open until the end. Blanks that end a
    // line are dropped without a word but blanks before text are part of the entry, so the program
    // must find the x after 100 MB without keeping what lies between.
    const long_line lines[] = {
        {"NULs without a line end", '\0', ""},
        {"digits", '7', "\n"},
        {"blanks, then text", ' ', "x\n"},
    };
    constexpr std::size_t megabyte = 1 << 20;
    for (const long_line& l : lines) {
        // Index 0 holds the run with 1 MB, index 1 the run with 100 MB.
        long peak[2] = {0, 0};
        std::string err[2];
        int i = 0;
        for (const std::size_t megabytes : {std::size_t{1}, std::size_t{100}}) {
            test_support::coprocess program(PARTIALSHIFT_EXE, {"--format=tsv"});
            program.write("2.7\n");
            // One block is built and written again and again, so the test itself never holds the
            // 100 MB either.
            const std::string block(megabyte, l.fill);
            for (std::size_t m = 0; m < megabytes; ++m) program.write(block);
            program.write(l.end);
            const test_support::coprocess::ending end = program.finish();
            // None of the three long lines can be read in full, so a status of 0 would mean that
            // the line was lost.
            EXPECT_EQ(end.status, 1) << l.name;
            peak[i] = end.peak_kilobytes;
            err[i] = end.err;
            ++i;
        }
        EXPECT_EQ(err[0], err[1]) << l.name << ": the same message whatever the length";
        // The message may show only the start of the entry; a copy of the whole would be over a
        // million bytes.
        EXPECT_LT(err[1].size(), 500U) << l.name;
        // Keeping the line would add about 99 MB between the two runs. The 8 MB allowed leave room
        // for differences in how pages are counted and are still far below that.
        EXPECT_LT(peak[1], peak[0] + 8 * 1024) << l.name << ": peak resident size in kB, for 1 MB then 100 MB";
    }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of the sanitizer by this macro, Clang by __has_feature below; a compiler with neither
// counts as having none.
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in an #if of its own: a preprocessor that lacks __has_feature could not parse the call
// even behind a defined() in the same condition.
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// Memory that runs out is the program's own report and status, on every
// path: under an address-space limit just too small for the run, the program
// either cannot be loaded at all (the system's loader says so, status 127)
// or says "out of memory" with status 1 — never an abort.
TEST(batch_memory, running_out_is_reported_on_every_path) {
    if (address_sanitizer) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here leaves, and ends a "
                        "failed allocation itself: the builds without it run this";
    }
    // A skip returns from the test at once, so none of the many runs below is started.
    if (PARTIALSHIFT_PROGRAM_EMULATED) {
        GTEST_SKIP() << "under an emulator the limit is the emulator's address space, not the program's: the "
                        "native builds run this";
    }
    // One way through the program, with its arguments and its input. Each is searched for its own
    // limit, since each needs a different amount of memory.
    struct path {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
    };
    // 4000 lines, half of them answered with a row of the table and half with a message, so both
    // streams are in use when memory runs short.
    std::string many_lines;
    for (int i = 0; i < 2000; ++i) many_lines += "2.7\n40\n";
    const path paths[] = {
        {"ratios as arguments", {"--table", "2.7", "40"}, ""},
        {"lines of standard input", {"--format=tsv", "--table"}, many_lines},
        {"help", {"--help"}, ""},
    };
    for (const path& p : paths) {
        // A limit of 0 stands for none; any other is the address space in bytes that the run may
        // use.
        const auto run_under = [&](std::size_t limit) {
            return test_support::run_program(PARTIALSHIFT_EXE, p.arguments, p.input, "", limit);
        };
        const program_run unlimited = run_under(0);
        // Same status and same text on both streams. Status alone would not do: the first two
        // paths end with status 1 even with plenty of memory, because 40 is out of range.
        const auto as_unlimited = [&](const program_run& r) {
            return r.status == unlimited.status && r.out == unlimited.out && r.err == unlimited.err;
        };
        // The smallest limit (to 4 KiB) under which the run is as without one.
        std::size_t enough = std::size_t{1} << 32;
        // Never passed on as a limit itself, where 0 would mean none: the smallest middle the loop
        // can reach is 2048.
        std::size_t too_little = 0;
        // The search needs an upper end known to be enough. If 4 GiB were too little, it would
        // close in on a limit that had never passed.
        ASSERT_TRUE(as_unlimited(run_under(enough))) << p.name;
        // Halves the gap and keeps both ends true: a run under `enough` went as without a limit
        // and one under `too_little` did not. From 2^32 down to 2^12 takes 20 runs, and the two
        // ends are then exactly 4096 bytes apart.
        while (enough - too_little > 4096) {
            const std::size_t middle = (enough + too_little) / 2;
            if (as_unlimited(run_under(middle))) enough = middle;
            else too_little = middle;
        }
        int reports = 0;
        // Goes down from there in steps of 4 KiB for at most 1 MiB, up to 256 runs, so that the
        // failure falls on many different allocations. The first step lands on the `too_little` of
        // the search. The test against `enough` keeps the limit above 0, which would lift it
        // altogether.
        for (std::size_t less = 4096; less <= (std::size_t{1} << 20) && less < enough; less += 4096) {
            const program_run r = run_under(enough - less);
            if (r.status == 127) continue;  // not loaded
            EXPECT_EQ(r.status, 1) << p.name << " under " << enough - less << " bytes: " << r.err;
            EXPECT_EQ(r.err, "partialshift: out of memory\n") << p.name << " under " << enough - less << " bytes";
            // Counted by the message, as only that shows that the program itself was running and
            // reported the shortage.
            if (r.err == "partialshift: out of memory\n") ++reports;
        }
        // If every limit had stopped the program at loading, each run would have been skipped and
        // the loop would have checked nothing.
        EXPECT_GT(reports, 0) << p.name << ": no limit left the program loaded yet short of memory";
    }
}

}  // namespace
