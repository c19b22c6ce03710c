// Where the settings sound, through the real program: for every two-decimal
// entry the settings shown, fed back with --settings, give the very ratio
// the entry's own line shows, at most one detune step below the entry, and
// error_cents is that distance. And the way back's table of harmonics in
// each format, and fractions that are the same numbers as their decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/run_program.hpp"
#include "support/two_decimal_entries.hpp"

namespace {

using test_support::program_run;

program_run run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return test_support::run_program(PARTIALSHIFT_EXE, arguments, input);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end = 0; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// A number of a JSON Lines object, as written: "key":text up to , or }.
std::string json_number(const std::string& line, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) return "?";
    const std::size_t start = at + marker.size();
    return line.substr(start, line.find_first_of(",}", start) - start);
}

// A figure with six decimals as a whole number of millionths.
long long millionths(const std::string& figure) {
    const std::size_t point = figure.find('.');
    return std::atoll(figure.substr(0, point).c_str()) * 1000000 + std::atoll(figure.substr(point + 1).c_str());
}

std::string two_decimal_entries() {
    std::string entries;
    for (const test_support::two_decimal_entry& e : test_support::two_decimal_entries()) entries += e.text + "\n";
    return entries;
}

TEST(way_back, the_settings_shown_for_every_two_decimal_entry_sound_at_most_a_step_below_it) {
    const program_run forth = run({"--format=json"}, two_decimal_entries());
    ASSERT_EQ(forth.status, 0) << forth.err;
    const std::vector<std::string> results = lines_of(forth.out);
    ASSERT_EQ(results.size(), test_support::two_decimal_entries().size());

    std::string settings;
    for (const std::string& r : results)
        settings += json_number(r, "base_harm") + " " + json_number(r, "transpose") + " " +
                    json_number(r, "detune") + "\n";
    const program_run back = run({"--settings", "--format=json"}, settings);
    ASSERT_EQ(back.status, 0) << back.err;
    const std::vector<std::string> pitches = lines_of(back.out);
    ASSERT_EQ(pitches.size(), results.size());

    const double step_down = std::exp2(-1.0 / 1512);  // one detune step below, as a factor
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string& r = results[i];
        const std::string entry = json_number(r, "calc_harm");
        const std::string sounds_at = json_number(r, "sounds_at");
        ASSERT_EQ(json_number(pitches[i], "sounds_at"), sounds_at) << r;

        // At or below the entry, by less than a step (the six decimals round
        // the pitch: a millionth of slack below).
        const long long entry_millionths = millionths(entry + "0000");
        const long long pitch = millionths(sounds_at);
        EXPECT_LE(pitch, entry_millionths) << r;
        const auto step_below = static_cast<long long>(std::floor(static_cast<double>(entry_millionths) * step_down));
        EXPECT_GE(pitch, step_below - 1) << r;

        // And error_cents is that distance: within what the six decimals of
        // the pitch leave open (at most 0.0036 cent at the lowest pitches)
        // and the error's own last decimal.
        const double error = std::atof(json_number(r, "error_cents").c_str());
        EXPECT_LE(error, 0) << r;
        EXPECT_GE(error, -0.794) << r;
        const double distance = 1200 * std::log2(static_cast<double>(pitch) / static_cast<double>(entry_millionths));
        EXPECT_NEAR(error, distance, 0.0036 + 0.0005) << r;
    }
}

// The table of the way back as text: the screen's four columns of sixteen
// rows with six decimals, harmonic BASE marked; in TSV 63 more columns and in
// JSON the array new, the same figures.
TEST(way_back, lays_out_where_the_harmonics_land) {
    const program_run text = run({"--settings", "--table", "2", "+5", "+24"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_EQ(lines.size(), 19U) << text.out;
    EXPECT_EQ(lines[0], "2 +5 +24: Based on Harm. 2, Transpose +5 semitones, Detune +24 steps, sounds at 2.699215");
    EXPECT_EQ(lines[1], "Harm.         New  Harm.         New  Harm.         New  Harm.         New");
    EXPECT_EQ(lines[2], "    1    1.349607     17   22.943324     33   44.537041     49   66.130758");
    EXPECT_EQ(lines[3], "    2    2.699215*    18   24.292931     34   45.886648     50   67.480365");
    EXPECT_EQ(lines[16], "   15   20.244110     31   41.837826     47   63.431543     63   85.025260");
    EXPECT_EQ(lines[17], "   16   21.593717     32   43.187434     48   64.781150");
    EXPECT_EQ(lines[18], "");

    const program_run marked_last = run({"--settings", "--table", "16", "0", "0"});
    EXPECT_EQ(lines_of(marked_last.out)[17], "   16   16.000000*    32   32.000000     48   48.000000");

    const program_run tsv = run({"--settings", "--table", "--format=tsv", "16", "0", "-1"});
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const std::vector<std::string> rows = lines_of(tsv.out);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].rfind("entry\tbase_harm\ttranspose\tdetune\tsounds_at\tnew_1\tnew_2\t", 0), 0U) << rows[0];
    EXPECT_TRUE(rows[0].ends_with("\tnew_63"));
    EXPECT_EQ(rows[1].rfind("16 0 -1\t16\t+0\t-1\t15.992667\t0.999542\t1.999083\t", 0), 0U) << rows[1];
    EXPECT_TRUE(rows[1].ends_with("\t15.992667\t16.992208\t17.991750\t18.991292\t19.990833\t20.990375\t21.989917\t"
                                  "22.989459\t23.989000\t24.988542\t25.988084\t26.987625\t27.987167\t28.986709\t"
                                  "29.986250\t30.985792\t31.985334\t32.984875\t33.984417\t34.983959\t35.983500\t"
                                  "36.983042\t37.982584\t38.982125\t39.981667\t40.981209\t41.980750\t42.980292\t"
                                  "43.979834\t44.979375\t45.978917\t46.978459\t47.978000\t48.977542\t49.977084\t"
                                  "50.976625\t51.976167\t52.975709\t53.975250\t54.974792\t55.974334\t56.973875\t"
                                  "57.973417\t58.972959\t59.972500\t60.972042\t61.971584\t62.971125"))
        << rows[1];

    const program_run json = run({"--settings", "--table", "--format=json", "1", "-24", "0"});
    EXPECT_EQ(json.out.rfind("{\"entry\":\"1 -24 0\",\"base_harm\":1,\"transpose\":-24,\"detune\":0,\"sounds_at\":0.250000,"
                             "\"new\":[0.250000,0.500000,0.750000,1.000000,",
                             0),
              0U)
        << json.out;
    EXPECT_TRUE(json.out.ends_with(",15.500000,15.750000]}\n")) << json.out;
}

// A fraction of whole numbers is the same number as the decimal it equals:
// every two-decimal entry as hundredths gives the decimal's figures.
TEST(way_back, fractions_of_hundredths_give_the_figures_of_their_decimals) {
    std::string fractions;
    for (const test_support::two_decimal_entry& e : test_support::two_decimal_entries())
        fractions += std::to_string(e.hundredths) + "/100\n";
    const program_run as_fractions = run({"--fractions", "--format=tsv", "--detail", "--table"}, fractions);
    const program_run as_decimals = run({"--format=tsv", "--detail", "--table"}, two_decimal_entries());
    ASSERT_EQ(as_fractions.status, 0) << as_fractions.err;
    const std::vector<std::string> a = lines_of(as_fractions.out);
    const std::vector<std::string> b = lines_of(as_decimals.out);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 1; i < a.size(); ++i)  // after the header, all but the entry itself
        ASSERT_EQ(a[i].substr(a[i].find('\t')), b[i].substr(b[i].find('\t'))) << a[i];
}

}  // namespace
