/*
 * Turns a text of three whole numbers into checked voice settings and the ratio they sound at, and
 * regroups command-line words into such texts. The count of words is settled first, then whether
 * each reads as a number, and only then does the calculator judge the ranges. The views in a
 * result point into the text passed in, so that text must outlive it.
 */
#include "batch/settings_entry.hpp"

#include <array>

namespace batch {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words of a text apart by blanks, each passed to `take` until it says stop.
template <typename Take>
void for_each_word(std::string_view text, Take take) {
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_blank(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !is_blank(text[end])) ++end;
        // Blanks at the end of the text leave end equal to at, so `take` is never given an empty
        // word.
        if (end > at && !take(text.substr(at, end - at))) return;
        at = end;
    }
}

// A sign and decimal digits and nothing else. Beyond six digits the value is
// held at a million: outside every range all the same.
bool read_whole(std::string_view word, int& value) {
    // Needs a word of at least one character, as for_each_word passes; a lone sign is empty once
    // removed and is refused below.
    const bool minus = word[0] == '-';
    if (word[0] == '+' || minus) word.remove_prefix(1);
    if (word.empty()) return false;
    int magnitude = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        // Tested before multiplying, so no run of digits overflows: 1234567 is 123456 after six
        // digits, then 1000000 from there on. Leading zeros add nothing: 0000005 is 5.
        magnitude = magnitude >= 100000 ? 1000000 : magnitude * 10 + (c - '0');
    }
    value = minus ? -magnitude : magnitude;
    return true;
}

}  // namespace

std::string_view setting_name(std::size_t word) {
    static constexpr std::array<std::string_view, 3> names{"BASE", "TRANSPOSE", "DETUNE"};
    return names[word < names.size() ? word : names.size() - 1];
}

settings_entry work_settings(std::string_view text) {
    settings_entry e;
    e.text = text;
    std::array<int, 3> values{};
    std::size_t count = 0;
    for_each_word(text, [&](std::string_view word) {
        if (count == values.size()) {
            e.problem = settings_problem::too_many;
            return false;
        }
        // Only the first unreadable word is kept, but counting goes on, so "x 1 2 3" ends as
        // too_many and "x 1" as too_few.
        if (e.problem == settings_problem::none && !read_whole(word, values[count])) {
            e.problem = settings_problem::not_whole;
            e.word = count;
            e.word_text = word;
        }
        ++count;
        return true;
    });
    if (e.problem == settings_problem::too_many) return e;
    if (count < values.size()) {
        e.problem = settings_problem::too_few;
        return e;
    }
    if (e.problem != settings_problem::none) return e;

    e.settings = {.base_harm = values[0], .transpose = values[1], .detune = values[2]};
    switch (calculator::check_settings(e.settings)) {
        case calculator::settings_fault::none: e.sounds_at = calculator::sounding_ratio(e.settings); return e;
        case calculator::settings_fault::base_harm: e.problem = settings_problem::base_harm; e.word = 0; break;
        case calculator::settings_fault::transpose: e.problem = settings_problem::transpose; e.word = 1; break;
        case calculator::settings_fault::detune: e.problem = settings_problem::detune; e.word = 2; break;
    }
    // The values no longer hold the spelling, so a second pass fetches the word as typed, its sign
    // included.
    std::size_t index = 0;
    for_each_word(text, [&](std::string_view word) {
        if (index++ != e.word) return true;
        e.word_text = word;
        return false;
    });
    return e;
}

std::vector<std::string> settings_entries(std::span<const std::string_view> words) {
    std::vector<std::string> entries;
    // Starts as if an entry were full, so the first number opens one: "2 5" and "24 1" become "2 5
    // 24" and "1".
    std::size_t in_last = 3;
    for (const std::string_view word : words) {
        for_each_word(word, [&](std::string_view number) {
            if (in_last == 3) {
                entries.emplace_back();
                in_last = 0;
            } else {
                entries.back() += ' ';
            }
            entries.back() += number;
            ++in_last;
            return true;
        });
    }
    // Words with no number at all are one entry, which says so.
    if (entries.empty() && !words.empty()) entries.emplace_back();
    return entries;
}

}  // namespace batch
