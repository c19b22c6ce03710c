#include "display/size_notice.hpp"

#include <algorithm>
#include <string_view>

namespace display {
namespace {

std::string size_text(text_size size) { return std::to_string(size.columns) + 'x' + std::to_string(size.rows); }

// Greedy wrap at blanks; a word longer than the width is cut into pieces.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        while (word.size() > width) {
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::vector<std::string> size_notice(text_size has, text_size needs, std::string_view screen) {
    if (has.columns <= 0 || has.rows <= 0) return {};
    const auto width = static_cast<std::size_t>(has.columns);
    const std::string need = size_text(needs);
    const std::string have = size_text(has);
    const std::string wordings[] = {
        "Needs a " + std::string(screen) + " of at least " + need + " (this one is " + have + ')',
        "Needs at least " + need + " (this is " + have + ')',
        "Needs " + need + " (has " + have + ')',
        "Needs " + need + " (" + have + ')',
    };
    for (const std::string& wording : wordings) {
        if (wording.size() <= width) return {wording};
    }
    // Too narrow for any one line: the clearer short wording if it has the
    // rows for it, else a shorter one, down to the two sizes alone, so that
    // both stay in sight wherever they can; the last keeps its first lines.
    const auto rows = static_cast<std::size_t>(has.rows);
    std::vector<std::string> lines = wrap(wordings[2], width);
    if (lines.size() > rows) lines = wrap(wordings[3], width);
    if (lines.size() > rows) lines = wrap(need + " (" + have + ')', width);
    lines.resize(std::min(lines.size(), rows));
    return lines;
}

}  // namespace display
