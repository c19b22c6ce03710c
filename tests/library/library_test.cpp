// The C interface as a C++ program sees it: the worked entries and every kind
// of refusal, what reading tells, the positions, the way back from settings
// and the arguments it refuses.
#include "partialshift/partialshift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "support/worked_examples.hpp"

namespace {

// The returned status is dropped because callers read it from the settings themselves. Starting
// from zeros keeps a field that the call leaves alone from holding a stray value.
partialshift_settings settings_of(std::string_view text) {
    partialshift_settings s{};
    partialshift_settings_for_text(text.data(), text.size(), &s);
    return s;
}

TEST(library_settings, match_the_screen_on_the_worked_examples) {
    for (const auto& example : test_support::worked_examples) {
        SCOPED_TRACE(std::string(example.entry));
        const partialshift_settings s = settings_of(example.entry);
        // Stops here on a refusal, since the base harmonic is a divisor below.
        ASSERT_EQ(s.status, PARTIALSHIFT_ACCEPTED);
        // The examples hold their fields as text; std::stoi takes a leading plus or minus sign, so
        // signed values compare as numbers.
        EXPECT_EQ(s.base_harm, std::stoi(std::string(example.base_harm)));
        EXPECT_EQ(s.transpose, std::stoi(std::string(example.transpose)));
        EXPECT_EQ(s.detune, std::stoi(std::string(example.detune)));
        EXPECT_EQ(s.shift, s.ratio / s.base_harm);
    }
}

TEST(library_settings, give_each_refusal_its_status_and_no_fields) {
    struct refusal {
        std::string_view text;
        int status;
    };
    // The range includes 0.25 and ends just short of 32, so 0.2 and 32 fall outside it. &H7FFF is
    // readable as 32767 and fails by range, while 1E400 is beyond what a double can hold and has a
    // status of its own. Zero, with or without a sign, counts as no value rather than as out of
    // range.
    const refusal cases[] = {
        {"40", PARTIALSHIFT_OUT_OF_RANGE},   {"0.2", PARTIALSHIFT_OUT_OF_RANGE},
        {"32", PARTIALSHIFT_OUT_OF_RANGE},   {"-2.7", PARTIALSHIFT_OUT_OF_RANGE},
        {"0", PARTIALSHIFT_NO_VALUE},        {"", PARTIALSHIFT_NO_VALUE},
        {"abc", PARTIALSHIFT_NO_VALUE},      {"-0", PARTIALSHIFT_NO_VALUE},
        {"1E400", PARTIALSHIFT_TOO_LARGE},   {"&H7FFF", PARTIALSHIFT_OUT_OF_RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const partialshift_settings s = settings_of(c.text);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.base_harm, 0);
        EXPECT_EQ(s.ratio, 0);
    }
}

TEST(library_settings, for_a_double_refuse_what_is_no_ratio) {
    partialshift_settings s{};
    EXPECT_EQ(partialshift_settings_for_ratio(std::numeric_limits<double>::quiet_NaN(), &s), PARTIALSHIFT_OUT_OF_RANGE);
    EXPECT_EQ(partialshift_settings_for_ratio(std::numeric_limits<double>::infinity(), &s), PARTIALSHIFT_OUT_OF_RANGE);
    EXPECT_EQ(partialshift_settings_for_ratio(0.0, &s), PARTIALSHIFT_NO_VALUE);
    EXPECT_EQ(partialshift_settings_for_ratio(0.25, &s), PARTIALSHIFT_ACCEPTED);
    // The largest double below 32 is still accepted and takes the highest base harmonic, 16. The
    // base is checked before the next call, which is given the same settings to write to.
    EXPECT_EQ(partialshift_settings_for_ratio(std::nextafter(32.0, 0.0), &s), PARTIALSHIFT_ACCEPTED);
    EXPECT_EQ(s.base_harm, 16);
    EXPECT_EQ(partialshift_settings_for_ratio(std::nextafter(0.25, 0.0), &s), PARTIALSHIFT_OUT_OF_RANGE);
}

TEST(library_settings, for_a_double_equal_those_for_its_text) {
    // Covers 0.25 to 31.99 in steps of a hundredth. The fraction is padded by hand: 205 becomes
    // "2", ".", "0" and "5", where leaving out the zero would test 2.5 instead.
    for (int hundredths = 25; hundredths < 3200; ++hundredths) {
        const std::string text = std::to_string(hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") +
                                 std::to_string(hundredths % 100);
        const partialshift_settings from_text = settings_of(text);
        partialshift_settings from_value{};
        // Passes on the very double that reading produced, so a difference can only come from the
        // two ways of making settings.
        partialshift_settings_for_ratio(from_text.ratio, &from_value);
        // Comparing bytes takes in the whole structure, fields this test does not name as well as
        // any padding.
        ASSERT_EQ(std::memcmp(&from_text, &from_value, sizeof from_text), 0) << text;
    }
}

TEST(library_reading, tells_where_the_number_is_and_why_it_stops) {
    struct reading_case {
        std::string_view text;
        double value;
        std::size_t start, end;
        int stop, status;
    };
    // Start and end are offsets into the text as given, with the end one past the number: in "
    // 2.7  " they are 2 and 5. Blanks after the number still count as reaching the end, but a
    // comma or slash stops reading and leaves the part before it accepted. D is an exponent mark
    // like E, so "27D-1" is 27 x 10^-1, and &H1B is 16 + 11 = 27.
    const reading_case cases[] = {
        {"2.7", 2.7, 0, 3, PARTIALSHIFT_STOP_END, PARTIALSHIFT_ACCEPTED},
        {"  2.7  ", 2.7, 2, 5, PARTIALSHIFT_STOP_END, PARTIALSHIFT_ACCEPTED},
        {"2,7", 2, 0, 1, PARTIALSHIFT_STOP_CHARACTER, PARTIALSHIFT_ACCEPTED},
        {"3/2", 3, 0, 1, PARTIALSHIFT_STOP_CHARACTER, PARTIALSHIFT_ACCEPTED},
        {"&H1B", 27, 0, 4, PARTIALSHIFT_STOP_END, PARTIALSHIFT_ACCEPTED},
        {"27D-1", 2.7, 0, 5, PARTIALSHIFT_STOP_END, PARTIALSHIFT_ACCEPTED},
        {"x", 0, 0, 0, PARTIALSHIFT_STOP_CHARACTER, PARTIALSHIFT_NO_VALUE},
        {"1E400", 0, 0, 5, PARTIALSHIFT_STOP_END, PARTIALSHIFT_TOO_LARGE},
        {"40", 40, 0, 2, PARTIALSHIFT_STOP_END, PARTIALSHIFT_ACCEPTED},  // the range is not reading's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        partialshift_reading r{};
        EXPECT_EQ(partialshift_read_ratio(c.text.data(), c.text.size(), &r), c.status);
        // An exact comparison: "27D-1" must give the same double as the literal 2.7, not one a
        // rounding step away.
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.number_start, c.start);
        EXPECT_EQ(r.number_end, c.end);
        EXPECT_EQ(r.stop, c.stop);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(library_reading, reads_no_further_than_an_entry_holds) {
    // One digit more than an entry holds, so the final 5 must stay unread and the number end at
    // the limit.
    const std::string text = std::string(PARTIALSHIFT_ENTRY_LENGTH, '1') + "5";
    partialshift_reading r{};
    partialshift_read_ratio(text.data(), text.size(), &r);
    EXPECT_EQ(r.number_end, std::size_t{PARTIALSHIFT_ENTRY_LENGTH});
    EXPECT_EQ(r.stop, PARTIALSHIFT_STOP_ENTRY_LENGTH);
    // Blanks following a number do not bring on the entry-length stop, however many there are
    // here.
    const std::string blanks_after = "2.7" + std::string(300, ' ');
    partialshift_read_ratio(blanks_after.data(), blanks_after.size(), &r);
    EXPECT_EQ(r.stop, PARTIALSHIFT_STOP_END);
}

TEST(library_positions, are_each_harmonic_times_the_shift) {
    const partialshift_settings s = settings_of("2.7");
    double positions[PARTIALSHIFT_HARMONICS];
    ASSERT_EQ(partialshift_positions(&s, positions), PARTIALSHIFT_ACCEPTED);
    // The base harmonic for 2.7 is 2, so the shift is 2.7 / 2 = 1.35. Halving a double is exact
    // here, which is why equality can be asked for.
    EXPECT_EQ(positions[0], 1.35);
    EXPECT_EQ(positions[1], 2.7);
    // Harmonics count from 1 and the array from 0, so harmonic h is at h - 1.
    for (int h = 1; h <= PARTIALSHIFT_HARMONICS; ++h) EXPECT_EQ(positions[h - 1], h * s.shift);
}

TEST(library_sounds_at, is_the_ratio_the_settings_make) {
    double ratio = 0;
    ASSERT_EQ(partialshift_sounds_at(2, 5, 24, &ratio), PARTIALSHIFT_ACCEPTED);
    // 2 x 2^(654/1512): half a cent below the 2.7 the settings were shown for.
    EXPECT_NEAR(ratio, 2.699215, 1e-6);
    EXPECT_LT(ratio, 2.7);
    ASSERT_EQ(partialshift_sounds_at(16, 0, 0, &ratio), PARTIALSHIFT_ACCEPTED);
    EXPECT_EQ(ratio, 16);
    // A transpose step is 126 of the 1512 parts of an octave: -24 steps are two octaves down, a
    // factor of 0.25, and 12 steps are one up, a factor of 2.
    ASSERT_EQ(partialshift_sounds_at(1, -24, 0, &ratio), PARTIALSHIFT_ACCEPTED);
    EXPECT_EQ(ratio, 0.25);
    ASSERT_EQ(partialshift_sounds_at(1, 12, 0, &ratio), PARTIALSHIFT_ACCEPTED);
    EXPECT_EQ(ratio, 2);
}

TEST(library_arguments, are_refused_without_writing_anything) {
    // No accepted settings can sound at a negative ratio, so -1 still being there shows that
    // nothing was written.
    double ratio = -1;
    // Each row breaks one limit: a base harmonic of 3, 0 or 32, then a transpose just outside -24
    // to 12, then a detune just outside -63 to 62.
    const int bad_settings[][3] = {{3, 0, 0}, {0, 0, 0}, {32, 0, 0}, {1, -25, 0}, {1, 13, 0}, {1, 0, -64}, {1, 0, 63}};
    for (const auto& b : bad_settings) {
        EXPECT_EQ(partialshift_sounds_at(b[0], b[1], b[2], &ratio), PARTIALSHIFT_BAD_ARGUMENT);
        EXPECT_EQ(ratio, -1);
    }
    EXPECT_EQ(partialshift_sounds_at(1, 0, 0, nullptr), PARTIALSHIFT_BAD_ARGUMENT);
    EXPECT_EQ(partialshift_read_ratio("2.7", 3, nullptr), PARTIALSHIFT_BAD_ARGUMENT);
    partialshift_reading r{};
    EXPECT_EQ(partialshift_read_ratio(nullptr, 3, &r), PARTIALSHIFT_BAD_ARGUMENT);
    // A null text of length zero is an empty entry, not a bad argument; with a length of 3, as
    // above, it is refused.
    EXPECT_EQ(partialshift_read_ratio(nullptr, 0, &r), PARTIALSHIFT_NO_VALUE);
    EXPECT_EQ(partialshift_settings_for_text("2.7", 3, nullptr), PARTIALSHIFT_BAD_ARGUMENT);
    EXPECT_EQ(partialshift_settings_for_ratio(2.7, nullptr), PARTIALSHIFT_BAD_ARGUMENT);
    // Sets the first element to -1 and the others to zero, so the first is the one to watch.
    double positions[PARTIALSHIFT_HARMONICS] = {-1};
    // Settings that carry a refusal are themselves a bad argument for positions: the out-of-range
    // status is not passed on.
    const partialshift_settings refused = settings_of("40");
    EXPECT_EQ(partialshift_positions(&refused, positions), PARTIALSHIFT_BAD_ARGUMENT);
    EXPECT_EQ(positions[0], -1);
    EXPECT_EQ(partialshift_positions(nullptr, positions), PARTIALSHIFT_BAD_ARGUMENT);
}

TEST(library_version, is_the_release_and_the_interface_of_the_header) {
    // Built from the header's numbers and compared with what the linked library reports, so a
    // header and library that disagree fail here.
    const std::string expected = std::to_string(PARTIALSHIFT_VERSION_MAJOR) + "." +
                                 std::to_string(PARTIALSHIFT_VERSION_MINOR) + "." +
                                 std::to_string(PARTIALSHIFT_VERSION_PATCH);
    EXPECT_EQ(partialshift_version(), expected);
    EXPECT_EQ(partialshift_interface_version(), PARTIALSHIFT_INTERFACE_VERSION);
}

}  // namespace
