// What the page tells a listener of each entry: the line as the editor kept it
// and whether it gives a result, is refused or ends the program.
#include "web/entry_watch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using console::key;
using web::entry_outcome;
using web::taken_entry;

// In each key the character code comes first and the key's own number second. Left and F1 both
// have character 0, so only the second number tells them apart.
constexpr key enter{13, 28};
constexpr key backspace{8, 14};
constexpr key escape{27, 1};
constexpr key left{0, 75};
constexpr key f1{0, 59};

// The second number stays 0, so these entries are read by character alone. The cast is needed
// because a plain char may be signed and braces refuse the narrowing.
std::vector<key> typed(const std::string& text) {
    std::vector<key> keys;
    for (const char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
    return keys;
}

// Feeds the keys and Enter; the entry the watch reports for that Enter.
std::optional<taken_entry> entered(const std::vector<key>& keys) {
    // A fresh watch for each call keeps one sample's line out of the next.
    web::entry_watch watch;
    for (const key k : keys) {
        if (watch.note(k)) return std::nullopt;  // no key before Enter completes an entry
    }
    return watch.note(enter);
}

// Takes the left side by value, so a chain such as typed("1") + std::vector{f1} + typed("5")
// builds up one list in order and leaves named operands unchanged.
std::vector<key> operator+(std::vector<key> a, const std::vector<key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The range takes in 0.25 and leaves out 32. In the editing sample 2.77 loses a 7 to Backspace,
// gains an 8 to become 2.78, and Left takes that 8 away again, leaving 2.7.
TEST(entry_watch, tells_the_entry_as_edited_and_what_came_of_it) {
    struct sample {
        const char* name;
        std::vector<key> keys;
        taken_entry out;
    };
    for (const sample& s : std::vector<sample>{
             {"a result", typed("2.7"), {"2.7", entry_outcome::result}},
             {"the lowest entry", typed("0.25"), {"0.25", entry_outcome::result}},
             {"just below the range", typed("0.2499"), {"0.2499", entry_outcome::refused}},
             {"the limit itself", typed("32"), {"32", entry_outcome::refused}},
             {"text after the number is not read", typed("5 Hz"), {"5 Hz", entry_outcome::result}},
             {"a hexadecimal form", typed("&H1F"), {"&H1F", entry_outcome::result}},
             {"an empty entry ends", {}, {"", entry_outcome::end}},
             {"text that is no number reads as zero", typed("abc"), {"abc", entry_outcome::end}},
             {"Backspace and Left take back", typed("2.77") + std::vector{backspace} + typed("8") +
                                                  std::vector{left},
              {"2.7", entry_outcome::result}},
             {"Backspace on an empty line does nothing", std::vector{backspace} + typed("4"),
              {"4", entry_outcome::result}},
             {"Esc clears the line", typed("40") + std::vector{escape} + typed("4"), {"4", entry_outcome::result}},
             {"a key without a character is a blank", typed("1") + std::vector{f1} + typed("5"),
              {"1 5", entry_outcome::result}},
             {"a control character shows as its glyph", typed("\x03"), {"\u2665", entry_outcome::end}},
         }) {
        // An empty optional never equals a taken_entry, so a report that comes too early, or not
        // at all, fails here too.
        EXPECT_EQ(entered(s.keys), s.out) << s.name;
    }
}

TEST(entry_watch, keeps_no_more_than_the_line_holds) {
    const std::string long_entry = "1" + std::string(300, '0');
    const auto taken = entered(typed(long_entry));
    ASSERT_TRUE(taken);
    // Of the 301 characters typed, the 1 and the first 254 zeros stay; the last 46 are dropped,
    // and Enter still completes the entry.
    EXPECT_EQ(taken->text, long_entry.substr(0, 255));
}

// One watch takes both entries. Had the first line stayed, the second would read 403 instead of 3.
TEST(entry_watch, each_entry_starts_afresh) {
    web::entry_watch watch;
    for (const key k : typed("40")) watch.note(k);
    EXPECT_EQ(watch.note(enter), (taken_entry{"40", entry_outcome::refused}));
    for (const key k : typed("3")) watch.note(k);
    EXPECT_EQ(watch.note(enter), (taken_entry{"3", entry_outcome::result}));
}

}  // namespace
