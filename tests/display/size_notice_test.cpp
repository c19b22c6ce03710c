#include "display/size_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using display::size_notice;
using display::text_size;

struct notice_case {
    text_size has;
    std::vector<std::string> lines;
};

class notice_layout : public testing::TestWithParam<notice_case> {};

TEST_P(notice_layout, shows_needed_and_present_size_within_the_screen) {
    const notice_case& c = GetParam();
    EXPECT_EQ(size_notice(c.has, {80, 24}), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    sizes, notice_layout,
    testing::Values(
        // Wide enough for the whole sentence.
        notice_case{{79, 30}, {"Needs a terminal of at least 80x24 (this one is 79x30)"}},
        notice_case{{200, 5}, {"Needs a terminal of at least 80x24 (this one is 200x5)"}},
        notice_case{{54, 1}, {"Needs a terminal of at least 80x24 (this one is 54x1)"}},
        // Shorter wordings, still on one line.
        notice_case{{40, 10}, {"Needs at least 80x24 (this is 40x10)"}},
        notice_case{{30, 10}, {"Needs 80x24 (has 30x10)"}},
        notice_case{{20, 10}, {"Needs 80x24 (20x10)"}},
        // Wrapped at blanks when no wording fits one line.
        notice_case{{12, 10}, {"Needs 80x24", "(has 12x10)"}},
        notice_case{{10, 10}, {"Needs", "80x24 (has", "10x10)"}},
        // Too few rows for the clearer wording: a shorter one, down to the
        // two sizes alone, both in sight.
        notice_case{{6, 3}, {"Needs", "80x24", "(6x3)"}},
        notice_case{{10, 2}, {"80x24", "(10x2)"}},
        notice_case{{5, 2}, {"80x24", "(5x2)"}},
        notice_case{{12, 1}, {"80x24 (12x1)"}},
        // A word wider than the screen is cut.
        notice_case{{3, 24}, {"Nee", "ds", "80x", "24", "(ha", "s", "3x2", "4)"}},
        notice_case{{1, 1}, {"8"}},
        // Nothing to show on.
        notice_case{{0, 24}, {}}, notice_case{{80, 0}, {}}));

TEST(size_notice, names_the_screen_the_player_has) {
    EXPECT_EQ(size_notice({79, 30}, {80, 25}, "window"),
              std::vector<std::string>{"Needs a window of at least 80x25 (this one is 79x30)"});
    EXPECT_EQ(size_notice({40, 10}, {80, 25}, "window"), std::vector<std::string>{"Needs at least 80x25 (this is 40x10)"});
}

TEST(size_notice, every_line_fits_the_width_and_the_rows) {
    for (int columns = 1; columns <= 90; ++columns) {
        for (int rows = 1; rows <= 30; ++rows) {
            const auto lines = size_notice({columns, rows}, {80, 24});
            ASSERT_FALSE(lines.empty()) << columns << 'x' << rows;
            ASSERT_LE(lines.size(), static_cast<std::size_t>(rows)) << columns << 'x' << rows;
            for (const std::string& line : lines) ASSERT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
        }
    }
}

}  // namespace
