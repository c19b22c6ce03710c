// The plain-text mode through the real program: ratios as arguments or lines
// of standard input, in each output format, with the lines on standard error
// and the exit statuses a script relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/run_program.hpp"
#include "support/worked_examples.hpp"

namespace {

using test_support::program_run;

program_run run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return test_support::run_program(PARTIALSHIFT_EXE, arguments, input);
}

std::string trimmed(std::string_view field) {
    const std::size_t first = field.find_first_not_of(' ');
    return std::string(first == std::string_view::npos ? "" : field.substr(first));
}

struct batch_case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

const char* const text_2_7 = "2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5 semitones, Detune +24 steps\n";
const char* const tsv_header = "entry\tcalc_harm\tbase_harm\ttranspose\tdetune\n";

// The worked values and every trap, one a line, for each machine-read format.
const char* const traps_input = "2.7\n2,7\n3/2\n40\n0\n1E400\n\n16\n";
const char* const traps_err =
    "partialshift: 2,7: read as 2; reading stops at ','\n"
    "partialshift: 3/2: read as 3; reading stops at '/'\n"
    "partialshift: 40: outside the range 0.25 to 31.99\n"
    "partialshift: 0: reads as zero, no value\n"
    "partialshift: 1E400: too large for a number (error 6)\n"
    "partialshift: empty entry: no value\n";

const batch_case batch_cases[] = {
    {"text_line", {"2.7"}, "", text_2_7, "", 0},
    {"several_arguments", {"1.5", "5"}, "",
     "1.5: Calc. Harm. 1.50, Based on Harm. 1, Transpose +7 semitones, Detune +2 steps\n"
     "5: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n", "", 0},
    {"tsv", {"--format=tsv", "2.7", "0.25"}, "", std::string(tsv_header) + "2.7\t2.70\t2\t+5\t+24\n0.25\t0.25\t1\t-24\t+0\n", "", 0},
    {"tsv_format_as_next_word", {"--format", "tsv", "31.99"}, "", std::string(tsv_header) + "31.99\t31.99\t16\t+12\t-1\n", "", 0},
    {"json", {"--format=json", "5"}, "", "{\"entry\":\"5\",\"calc_harm\":5.00,\"base_harm\":4,\"transpose\":4,\"detune\":-18}\n", "", 0},
    {"json_escapes_the_entry", {"--format=json", "2.7\"\\"}, "",
     "{\"entry\":\"2.7\\\"\\\\\",\"calc_harm\":2.70,\"base_harm\":2,\"transpose\":5,\"detune\":24}\n",
     "partialshift: 2.7\"\\: read as 2.7; reading stops at '\"'\n", 0},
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
     "partialshift: 2,7: read as 2; reading stops at ','\n", 0},
    {"fraction", {"3/2"}, "",
     "3/2: Calc. Harm. 3.00, Based on Harm. 2, Transpose +7 semitones, Detune +2 steps\n",
     "partialshift: 3/2: read as 3; reading stops at '/'\n", 0},
    {"comma_before_a_zero", {"0,5"}, "", "", "partialshift: 0,5: read as 0; reading stops at ','; reads as zero, no value\n", 1},
    {"letters", {"abc"}, "", "", "partialshift: abc: no number; reading stops at 'a'; reads as zero, no value\n", 1},
    {"control_character", {"5\x03"}, "",
     "5\x03: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n",
     "partialshift: 5\x03: read as 5; reading stops at character 3\n", 0},
    {"lines_of_standard_input", {}, "2.7\n\n5\r\n   \n31.99", 
     std::string(text_2_7) +
     "5: Calc. Harm. 5.00, Based on Harm. 4, Transpose +4 semitones, Detune -18 steps\n"
     "31.99: Calc. Harm. 31.99, Based on Harm. 16, Transpose +12 semitones, Detune -1 steps\n",
     "partialshift: empty entry: no value\npartialshift: empty entry: no value\n", 1},
    {"ctrl_z_byte_on_standard_input", {"--format=tsv"}, "2.7\x1a" "5\n4\n",
     std::string(tsv_header) + "2.7\x1a" "5\t2.70\t2\t+5\t+24\n4\t4.00\t4\t+0\t+0\n",
     "partialshift: 2.7\x1a" "5: read as 2.7; reading stops at character 26\n", 0},
    {"tsv_from_standard_input", {"--format=tsv"}, "1.5\n", std::string(tsv_header) + "1.5\t1.50\t1\t+7\t+2\n", "", 0},
    {"traps_in_tsv", {"--format=tsv"}, traps_input,
     std::string(tsv_header) + "2.7\t2.70\t2\t+5\t+24\n2,7\t2.00\t2\t+0\t+0\n3/2\t3.00\t2\t+7\t+2\n16\t16.00\t16\t+0\t+0\n",
     traps_err, 1},
    {"traps_in_json", {"--format=json"}, traps_input,
     "{\"entry\":\"2.7\",\"calc_harm\":2.70,\"base_harm\":2,\"transpose\":5,\"detune\":24}\n"
     "{\"entry\":\"2,7\",\"calc_harm\":2.00,\"base_harm\":2,\"transpose\":0,\"detune\":0}\n"
     "{\"entry\":\"3/2\",\"calc_harm\":3.00,\"base_harm\":2,\"transpose\":7,\"detune\":2}\n"
     "{\"entry\":\"16\",\"calc_harm\":16.00,\"base_harm\":16,\"transpose\":0,\"detune\":0}\n",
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
    {"version", {"--version", "--frob"}, "",
     "partialshift " PARTIALSHIFT_VERSION "\nCopyright (C) 2026 partialshift maintainers.\n"
     "All rights reserved: no licence to copy, modify or redistribute it has\nbeen granted yet.\n", "", 0},
};

void PrintTo(const batch_case& c, std::ostream* os) { *os << c.name; }

class batch_mode : public testing::TestWithParam<batch_case> {};

TEST_P(batch_mode, writes_results_diagnostics_and_status) {
    const batch_case& c = GetParam();
    const program_run r = run(c.arguments, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(cases, batch_mode, testing::ValuesIn(batch_cases),
                         [](const testing::TestParamInfo<batch_case>& p) { return std::string(p.param.name); });

TEST(batch_help, short_and_long_option_show_both_modes_with_an_example) {
    for (const char* option : {"-h", "--help"}) {
        const program_run r = run({"2.7", option});
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.err, "") << option;
        EXPECT_EQ(r.out.rfind("Usage: partialshift [OPTION]... [RATIO]...\n", 0), 0U) << r.out;
        EXPECT_NE(r.out.find("full screen"), std::string::npos);
        EXPECT_NE(r.out.find("plain text"), std::string::npos);
        EXPECT_NE(r.out.find("partialshift 2.7 "), std::string::npos);
    }
}

TEST(batch_write_error, is_reported_with_a_failure_status) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {"2.7"}, {"--table", "--format=json", "2.7"}}) {
        const program_run r = test_support::run_program(PARTIALSHIFT_EXE, arguments, "", "/dev/full");
        EXPECT_EQ(r.status, 1) << arguments[0];
        EXPECT_EQ(r.err, "partialshift: write error: No space left on device\n") << arguments[0];
    }
}

// The worked examples give the screen's panel; plain text shows the same.
TEST(batch_values, equal_the_screens_for_the_worked_examples) {
    std::vector<std::string> arguments{"--format=tsv"};
    for (const test_support::worked_example& e : test_support::worked_examples) arguments.emplace_back(e.entry);
    const program_run r = run(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = tsv_header;
    for (const test_support::worked_example& e : test_support::worked_examples)
        expected += std::string(e.entry) + "\t" + trimmed(e.calc_harm) + "\t" + trimmed(e.base_harm) + "\t" +
                    trimmed(e.transpose) + "\t" + trimmed(e.detune) + "\n";
    EXPECT_EQ(r.out, expected);
}

// The table as the screen lays it out, the cell the screen shows in red
// marked with "*"; 1.35, 4.05, 40.50 and 85.05 are the screen's values.
TEST(batch_table, lays_out_the_screens_table_as_plain_rows) {
    const program_run r = run({"--table", "2.7"});
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end = 0; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 19U) << r.out;
    EXPECT_EQ(lines[0] + "\n", text_2_7);
    EXPECT_EQ(lines[1], "      Harm.  New        Harm.  New        Harm.  New        Harm.  New");
    EXPECT_EQ(lines[2], "        1    1.35        17   22.95        33   44.55        49   66.15");
    EXPECT_EQ(lines[3], "        2    2.70*       18   24.30        34   45.90        50   67.50");
    EXPECT_EQ(lines[4].substr(0, 17), "        3    4.05");
    EXPECT_EQ(lines[15].substr(17, 18), "        30   40.50");
    EXPECT_EQ(lines[16], "       15   20.25        31   41.85        47   63.45        63   85.05");
    EXPECT_EQ(lines[17], "       16   21.60        32   43.20        48   64.80");
    EXPECT_EQ(lines[18], "");
}

TEST(batch_table, adds_63_columns_to_tsv_and_an_array_to_json) {
    const program_run tsv = run({"--table", "--format=tsv", "31.99"});
    ASSERT_EQ(tsv.status, 0);
    const std::string header = tsv.out.substr(0, tsv.out.find('\n'));
    EXPECT_EQ(header.rfind("entry\tcalc_harm\tbase_harm\ttranspose\tdetune\tnew_1\tnew_2\t", 0), 0U);
    EXPECT_TRUE(header.ends_with("\tnew_62\tnew_63"));
    const std::string row = tsv.out.substr(header.size() + 1);
    EXPECT_EQ(row.rfind("31.99\t31.99\t16\t+12\t-1\t2.00\t4.00\t6.00\t", 0), 0U) << row;
    EXPECT_TRUE(row.ends_with("\t125.96\n")) << row;  // 63 x 1.999375 = 125.960625

    const program_run json = run({"--table", "--format=json", "0.25"});
    EXPECT_EQ(json.out.rfind("{\"entry\":\"0.25\",\"calc_harm\":0.25,\"base_harm\":1,\"transpose\":-24,\"detune\":0,"
                             "\"new\":[0.25,0.50,0.75,1.00,",
                             0),
              0U)
        << json.out;
    EXPECT_TRUE(json.out.ends_with(",15.75]}\n")) << json.out;
}

}  // namespace
