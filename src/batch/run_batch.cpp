#include "batch/run_batch.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include "batch/work_entry.hpp"

namespace batch {
namespace {

constexpr std::size_t block_size = 1 << 16;

// The results in large blocks, the diagnostics line by line: before a
// diagnostic the results so far are written, so both appear in entry order.
class batch_run {
public:
    batch_run(const output_options& options, const batch_streams& streams) : options_(options), streams_(streams) {
        out_.reserve(block_size * 2);
        append_header(out_, options_);
    }

    void work(std::string_view text) {
        const worked_entry entry = work_entry(text);
        if (entry.rejected == rejection::none) append_result(out_, options_, entry);
        else status_ = some_not_worked;
        const std::string said = diagnostic(entry);
        if (!said.empty()) {
            flush();
            std::fprintf(streams_.err, "%.*s: %s\n", static_cast<int>(streams_.program.size()),
                         streams_.program.data(), said.c_str());
        }
        if (out_.size() >= block_size) flush();
    }

    void flush() {
        if (out_.empty() || write_failed_) return;
        if (std::fwrite(out_.data(), 1, out_.size(), streams_.out) != out_.size() || std::fflush(streams_.out) != 0) {
            write_failed_ = true;
            write_error_ = write_error_of(streams_, errno);
        }
        out_.clear();
    }

    void fail(std::string_view what, int error) {
        std::fprintf(streams_.err, "%.*s: %.*s: %s\n", static_cast<int>(streams_.program.size()),
                     streams_.program.data(), static_cast<int>(what.size()), what.data(), std::strerror(error));
        status_ = some_not_worked;
    }

    [[nodiscard]] bool write_failed() const { return write_failed_; }

    int finish() {
        flush();
        if (write_failed_) fail("write error", write_error_);
        return status_;
    }

private:
    output_options options_;
    batch_streams streams_;
    std::string out_;
    int status_ = all_worked;
    bool write_failed_ = false;
    int write_error_ = 0;
};

std::string_view without_carriage_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Reads blocks and works every whole line in them; a partial line waits for
// the rest in the next block.
void work_blocks(std::FILE* in, batch_run& run) {
    std::vector<char> buffer(block_size);
    std::string partial;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        std::string_view block(buffer.data(), got);
        while (!block.empty()) {
            const std::size_t end = block.find('\n');
            if (end == std::string_view::npos) {
                partial += block;
                break;
            }
            if (partial.empty()) {
                run.work(without_carriage_return(block.substr(0, end)));
            } else {
                partial += block.substr(0, end);
                run.work(without_carriage_return(partial));
                partial.clear();
            }
            block.remove_prefix(end + 1);
        }
        if (got < buffer.size() || run.write_failed()) break;
    }
    if (!partial.empty()) run.work(without_carriage_return(partial));
}

// One line at a time, each result written at once.
void work_typed_lines(std::FILE* in, batch_run& run) {
    std::string line;
    for (;;) {
        line.clear();
        int c = 0;
        while ((c = std::getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
        if (c == EOF && line.empty()) break;
        run.work(without_carriage_return(line));
        run.flush();
        if (c == EOF || run.write_failed()) break;
    }
}

}  // namespace

int run_entries(std::span<const std::string_view> entries, const output_options& options,
                const batch_streams& streams) {
    batch_run run(options, streams);
    for (const std::string_view entry : entries) {
        if (run.write_failed()) break;
        run.work(entry);
    }
    return run.finish();
}

int run_lines(std::FILE* in, bool interactive, const output_options& options, const batch_streams& streams) {
    batch_run run(options, streams);
    if (interactive) {
        run.flush();  // the TSV header before the first line is typed
        work_typed_lines(in, run);
    } else {
        work_blocks(in, run);
    }
    if (std::ferror(in) != 0) run.fail("read error", errno);
    return run.finish();
}

}  // namespace batch
