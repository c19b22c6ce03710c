#include "batch/run_batch.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "batch/fraction_entry.hpp"
#include "batch/input_lines.hpp"
#include "batch/output_buffer.hpp"
#include "batch/settings_entry.hpp"
#include "batch/work_entry.hpp"
#include "calculator/transposition.hpp"
#include "console/input_line.hpp"

namespace batch {
namespace {

constexpr std::size_t block_size = 1 << 16;
// Lines worked out together (see work_lines).
constexpr std::size_t lines_together = 32;

// The results in large blocks, the diagnostics line by line: before a
// diagnostic the results so far are written, so both appear in entry order.
class batch_run {
public:
    batch_run(const output_options& options, const batch_streams& streams)
        : options_(options), streams_(streams), out_(block_size * 2) {
        append_header(out_, options_);
    }

    // An entry: a ratio or settings given as arguments (no line number), or a
    // line of the input, of which only the start may be here.
    void work(std::string_view text, std::size_t line_number = 0, bool cut = false, bool text_dropped = false) {
        if (options_.settings) work_settings_entry(text, line_number, cut, text_dropped);
        else work_ratio(text, line_number, cut, text_dropped);
        if (out_.size() >= block_size) flush();
    }

    // Lines of the input, in order: of ratios, read and judged first, then
    // the shifts of those accepted worked out together (see
    // compute_transpositions), then each answered.
    void work_lines(std::span<const input_line> lines) {
        if (options_.settings || options_.fractions || lines.size() > lines_together) {
            for (const input_line& line : lines) work_line(line);
            return;
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].blank()) continue;
            // Made in place: a copy from a temporary would read back in wide
            // pieces what was just written in narrow ones, and wait.
            ::new (&group_.entries[i]) worked_entry(judged_entry(lines[i].kept));
            if (group_.entries[i].rejected == rejection::none) group_.accepted[count++] = group_.entries[i].calc_harm;
        }
        calculator::compute_transpositions(std::span(group_.accepted).first(count), group_.shifts);
        count = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const input_line& line = lines[i];
            if (line.blank()) continue;
            worked_entry& entry = group_.entries[i];
            if (entry.rejected == rejection::none) entry.shift = group_.shifts[count++];
            report_ratio(entry, line.number, line.cut, line.text_dropped);
            if (out_.size() >= block_size) flush();
        }
    }

    void work_line(const input_line& line) {
        if (line.blank()) return;
        work(line.kept, line.number, line.cut, line.text_dropped);
    }

    // An entry's result into the output, and what standard error is to say of it.
    void work_ratio(std::string_view text, std::size_t line_number, bool cut, bool text_dropped) {
        worked_entry entry = options_.fractions ? work_fraction_entry(text) : work_entry(text);
        report_ratio(entry, line_number, cut, text_dropped);
    }

    void report_ratio(worked_entry& entry, std::size_t line_number, bool cut, bool text_dropped) {
        // Read before text_cut is set, in one piece with what the reading set.
        const bool worked = entry.worked();
        if (text_dropped && !entry.stopped_early) {
            // What follows the start kept is not all blanks: reading stopped
            // as it would have on the whole line.
            entry.stopped_early = true;
            entry.cut_at_line_end = entry.number_end == console::input_line::capacity;
        }
        const bool as_typed = !entry.stopped_early;
        entry.text_cut = cut;
        if (worked) append_result(out_, options_, entry);
        if (worked && as_typed) return;
        status_ = some_not_worked;
        say(line_number, diagnostic(entry));
    }

    void work_settings_entry(std::string_view text, std::size_t line_number, bool cut, bool text_dropped) {
        settings_entry entry = work_settings(text);
        entry.text_cut = cut;
        // More than blanks beyond the start kept: more than three numbers.
        if (text_dropped) entry.problem = settings_problem::too_many;
        if (entry.problem == settings_problem::none) {
            append_settings_result(out_, options_, entry);
            return;
        }
        status_ = some_not_worked;
        say(line_number, diagnostic(entry));
    }

    // A line on standard error, after the results before it.
    void say(std::size_t line_number, std::string_view said) {
        if (said.empty()) return;
        flush();
        std::string message(streams_.program);
        message += ": ";
        if (line_number != 0) message += "line " + std::to_string(line_number) + ": ";
        message += said;
        message += '\n';
        std::fwrite(message.data(), 1, message.size(), streams_.err);
    }

    void flush() {
        if (out_.empty() || write_failed_) return;
        if (std::fwrite(out_.view().data(), 1, out_.size(), streams_.out) != out_.size() ||
            std::fflush(streams_.out) != 0) {
            write_failed_ = true;
            write_error_ = write_error_of(streams_, errno);
        }
        out_.clear();
    }

    void fail(std::string_view what, std::string_view why) {
        std::string message(streams_.program);
        message.append(": ").append(what).append(": ").append(why).append("\n");
        std::fwrite(message.data(), 1, message.size(), streams_.err);
        status_ = some_not_worked;
    }

    [[nodiscard]] bool write_failed() const { return write_failed_; }

    int finish() {
        flush();
        if (write_failed_) fail("write error", std::strerror(write_error_));
        return status_;
    }

private:
    output_options options_;
    batch_streams streams_;
    output_buffer out_;
    // What work_lines keeps of a group of lines, here so that it is not set
    // up anew for every group.
    struct line_group {
        std::array<worked_entry, lines_together> entries;
        std::array<double, lines_together> accepted{};
        std::array<calculator::transposition_result, lines_together> shifts;
    };
    line_group group_;
    int status_ = all_worked;
    bool write_failed_ = false;
    int write_error_ = 0;
};

}  // namespace

int run_entries(std::span<const std::string_view> entries, const output_options& options,
                const batch_streams& streams) {
    batch_run run(options, streams);
    // On the way back three words make an entry.
    const std::vector<std::string> triples = options.settings ? settings_entries(entries) : std::vector<std::string>{};
    const auto work_all = [&run](const auto& all) {
        for (const std::string_view entry : all) {
            if (run.write_failed()) break;
            run.work(entry);
        }
    };
    if (options.settings) work_all(triples);
    else work_all(entries);
    return run.finish();
}

int run_lines(const input_reader& read, const output_options& options, const batch_streams& streams) {
    batch_run run(options, streams);
    input_lines lines;
    std::vector<char> buffer(block_size);
    for (;;) {
        run.flush();  // every answer out before waiting for more input
        if (run.write_failed()) break;
        const console::input_read got = read(buffer.data(), buffer.size());
        if (got.error != nullptr) {
            run.fail("read error", got.error);
            break;
        }
        if (got.count == 0) break;
        lines.give(std::string_view(buffer.data(), got.count));
        // The lines of the bytes read, some at a time; a held line alone, as
        // its text lasts only until the next line is asked for.
        std::array<input_line, lines_together> group;
        std::size_t grouped = 0;
        while (const std::optional<input_line> line = lines.next()) {
            if (line->held) {
                run.work_lines(std::span(group).first(grouped));
                grouped = 0;
                run.work_line(*line);
                continue;
            }
            group[grouped++] = *line;
            if (grouped == group.size()) {
                run.work_lines(group);
                grouped = 0;
            }
        }
        run.work_lines(std::span(group).first(grouped));
    }
    if (const std::optional<input_line> line = lines.last()) run.work_line(*line);
    return run.finish();
}

}  // namespace batch
