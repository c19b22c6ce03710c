// The plain-text examples in README's plain-text section and in --help, each
// run through a shell as a reader would type it and compared with what the
// text shows: README's to the character, standard output and standard error
// together in the order the program writes them; the help's word for word,
// as it wraps its lines. (The docs lane runs the manual page's.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/run_program.hpp"

namespace {

struct example {
    std::string command;  // after "$ "
    std::string shown;    // the lines after it, each with its line end
};

std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Commands ("$ ...") and what follows them up to the next command or the
// block's end; `in_block` tells a block's line and gives it without its
// indentation.
template <typename Block>
std::vector<example> examples_in(const std::vector<std::string>& lines, Block in_block) {
    std::vector<example> found;
    bool open = false;
    for (const std::string& raw : lines) {
        std::string line;
        if (!in_block(raw, line)) {
            open = false;
            continue;
        }
        if (line.rfind("$ ", 0) == 0) {
            found.push_back({line.substr(2), ""});
            open = true;
        } else if (open) {
            found.back().shown += line + "\n";
        }
    }
    return found;
}

std::vector<example> readme_examples() {
    bool in_section = false;
    return examples_in(lines_of(contents(PARTIALSHIFT_README)), [&](const std::string& raw, std::string& line) {
        if (raw.rfind("#", 0) == 0) in_section = raw.find("Plain text") != std::string::npos;
        if (!in_section || raw.rfind("    ", 0) != 0) return false;
        line = raw.substr(4);
        return true;
    });
}

void expect_each_reproduces(const std::vector<example>& examples, const char* where) {
    ASSERT_FALSE(examples.empty()) << "no examples found in " << where;
    for (const example& e : examples) {
        // The program under its own name, however the build runs it.
        const std::string script =
            "exec 2>&1; partialshift() { '" PARTIALSHIFT_EXE "' \"$@\"; }; " + e.command;
        const test_support::program_run r = test_support::run_program("/bin/sh", {"-c", script}, "");
        EXPECT_EQ(r.out, e.shown) << where << ": $ " << e.command;
    }
}

// The help's examples: a command two columns in, what it writes after it on
// the same line and on the lines indented further, wrapped to fit; compared
// with the blanks and line ends taken as one space.
std::string words_of(const std::string& text) {
    std::string words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
    return words;
}

std::vector<example> help_examples(const std::string& help) {
    std::vector<example> found;
    bool in_section = false;
    for (const std::string& line : lines_of(help)) {
        if (line == "Examples:") in_section = true;
        else if (line.empty() || line[0] != ' ') in_section = false;
        if (!in_section || line.size() < 3 || line[0] != ' ') continue;
        if (line[2] != ' ') {
            const std::size_t gap = line.find("  ", 2);
            found.push_back({line.substr(2, gap == std::string::npos ? gap : gap - 2),
                             gap == std::string::npos ? "" : line.substr(gap)});
        } else if (!found.empty()) {
            found.back().shown += " " + line;
        }
    }
    return found;
}

TEST(documented_examples, of_the_help_reproduce_word_for_word) {
    const test_support::program_run help = test_support::run_program(PARTIALSHIFT_EXE, {"--help"}, "");
    const std::vector<example> examples = help_examples(help.out);
    ASSERT_FALSE(examples.empty()) << help.out;
    for (const example& e : examples) {
        const std::string script = "partialshift() { '" PARTIALSHIFT_EXE "' \"$@\"; }; " + e.command;
        const test_support::program_run r = test_support::run_program("/bin/sh", {"-c", script}, "");
        EXPECT_EQ(r.status, 0) << e.command << "\n" << r.err;
        if (!words_of(e.shown).empty()) {
            EXPECT_EQ(words_of(r.out), words_of(e.shown)) << e.command;
        }
    }
}

TEST(documented_examples, of_the_readme_plain_text_section_reproduce_exactly) {
    expect_each_reproduces(readme_examples(), PARTIALSHIFT_README);
}

}  // namespace
