/*
 * Turns the program's arguments into one command_line value, and supplies the help and version
 * texts with a checked way to write them. The arguments are walked once from left to right,
 * filling in output options and ratios; a request for help or the version, or the first mistake,
 * ends the walk, and what follows is not looked at. A mistake is not printed here: its message
 * travels back in the result beside the action.
 */
#include "batch/command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/run_batch.hpp"
#include "console/program_name.hpp"

namespace batch {
namespace {

constexpr std::string_view help =
    "Usage: partialshift [OPTION]... [RATIO]...\n"
    "Work out how to make one harmonic of an ORVEX Q7200 voice sound at a\n"
    "frequency RATIO from 0.25 to 31.99: the power-of-two harmonic it is referred\n"
    "to, the transposition in semitones, the detune in steps of 50/63 cent, and\n"
    "where harmonics 1 to 63 land after the shift.\n"
    "\n"
    "With no RATIO, and a terminal on standard input and output, the calculator\n"
    "runs full screen: type a ratio and press Enter. Backspace or Left erases a\n"
    "character, Esc the whole entry; an empty entry quits.\n"
    "\n"
    "With RATIOs, or with standard input not a terminal (one ratio a line, blank\n"
    "lines skipped, each answered as it arrives), each ratio is worked and written\n"
    "as plain text on standard output; standard error says why an entry was not\n"
    "worked, and where reading stopped early. Control characters and bytes that\n"
    "are not UTF-8 are shown as \\xHH, a backslash as \\\\.\n"
    "\n"
    "      --table          add the new positions of harmonics 1 to 63\n"
    "      --format=FORMAT  text (the default), tsv (a header line, then one\n"
    "                         row a ratio) or json (one JSON object a line)\n"
    "  -h, --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "      --               end the options: partialshift -- -3\n"
    "\n"
    "Examples:\n"
    "  partialshift 2.7        2.7: Calc. Harm. 2.70, Based on Harm. 2, Transpose +5\n"
    "                          semitones, Detune +24 steps\n"
    "  printf '2.7\\n5\\n' | partialshift --format=tsv --table\n"
    "\n"
    "Exit status: 0 if every ratio was worked as typed, 1 if any was not or was\n"
    "read only in part (2,7 is worked as 2), or memory ran out, 2 for a usage\n"
    "error or a terminal the full screen cannot run on. See partialshift(1) for\n"
    "the number forms and the keys.\n";

constexpr std::string_view version_notice =
    "Copyright (C) 2026 partialshift maintainers.\n"
    "All rights reserved: no licence to copy, modify or redistribute it has\n"
    "been granted yet.\n";

std::string quoted(std::string_view word) {
    std::string text;
    text.reserve(word.size() + 2);
    text.append(1, '\'').append(word).append(1, '\'');
    return text;
}

// Looks only at the character after the first, which the caller has already found to be '-': "-3"
// and "-.5" pass, "-x" does not. It chooses a hint and nothing else.
bool looks_like_number(std::string_view word) {
    return word.size() > 1 && ((word[1] >= '0' && word[1] <= '9') || word[1] == '.');
}

void usage_error(command_line& line, std::string message) {
    line.action = program_action::usage_error;
    line.error = std::move(message);
}

// Names match exactly, so "TEXT" and an empty value are refused. On false the error is already
// recorded and the caller only has to return. When the option is repeated, the last value wins.
bool set_format(command_line& line, std::string_view value) {
    if (value == "text") line.output.format = output_format::text;
    else if (value == "tsv") line.output.format = output_format::tsv;
    else if (value == "json") line.output.format = output_format::json;
    else {
        usage_error(line, "unknown format " + quoted(value) + " for --format (text, tsv or json)");
        return false;
    }
    // Set for text as well, so "--format=text" leaves the full screen even though it names the
    // default.
    line.plain_text_asked = true;
    return true;
}

}  // namespace

command_line read_command_line(std::span<const char* const> arguments) {
    command_line line;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The ratios kept are views into the caller's strings, which must outlive the result.
        const std::string_view word = arguments[i];
        // The size test comes before word[0], so an empty argument is never indexed; it is kept as
        // a ratio.
        if (options_ended || word.size() < 2 || word[0] != '-') {
            line.ratios.push_back(word);  // "-" alone is a ratio too
            continue;
        }
        if (word == "--") {
            // Only the first "--" is swallowed; a second one is stored as a ratio.
            options_ended = true;
        } else if (word == "--help" || word == "-h") {
            line.action = program_action::help;
            return line;
        } else if (word == "--version") {
            line.action = program_action::version;
            return line;
        } else if (word == "--table") {
            line.output.table = true;
            line.plain_text_asked = true;
        } else if (word == "--format") {
            if (i + 1 == arguments.size()) {
                usage_error(line, "option '--format' needs a value (text, tsv or json)");
                return line;
            }
            // The next argument is taken as the value whatever it looks like: "--format --table"
            // complains of the format '--table'.
            if (!set_format(line, arguments[++i])) return line;
        } else if (word.starts_with("--format=")) {
            if (!set_format(line, word.substr(9))) return line;
        } else if (word.starts_with("--help=") || word.starts_with("--version=") || word.starts_with("--table=")) {
            // Cut at the '=', so "--table=yes" is reported as '--table'.
            usage_error(line, "option " + quoted(word.substr(0, word.find('='))) + " takes no value");
            return line;
        } else {
            std::string message = "unknown argument " + quoted(word);
            message += looks_like_number(word) ? " (a ratio that begins with '-' goes after '--')" : " (try --help)";
            usage_error(line, std::move(message));
            return line;
        }
    }
    return line;
}

std::string_view help_text() { return help; }

// The GNU form: name and version, then the copyright and the licence.
std::string version_text() {
    std::string text(console::program_name);
    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    text += " " PARTIALSHIFT_VERSION "\n";
    text += version_notice;
    return text;
}

int write_standard_output(std::string_view text, const batch_streams& streams) {
    // Cleared so that an error left by some earlier call is not reported as this one's.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), streams.out) == text.size();
    // Output may sit in the stream's buffer, so a full disk can show only at the flush; success
    // needs both steps.
    if (written && std::fflush(streams.out) == 0) return 0;
    const int error = write_error_of(streams, errno);
    // A string_view need not end in a null, hence the explicit length, which printf takes as an
    // int.
    std::fprintf(streams.err, "%.*s: write error: %s\n", static_cast<int>(streams.program.size()),
                 streams.program.data(), std::strerror(error));
    return some_not_worked;
}

}  // namespace batch
