#pragma once
// Turns the bytes a terminal sends for keys into the PC keys the line editor
// reads: characters as their code page 437 codes, keys without a character as
// code 0 with their PC scan code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/grid.hpp"
#include "console/platform.hpp"

namespace display {

// How the terminal encodes characters above ASCII.
enum class input_encoding { utf8, latin1 };

// A pure decoder: bytes go in with feed(), keys come out of next(). Time is
// an input too: a lone Esc cannot be told from the start of a sequence until
// the terminal has been quiet a while, and the owner reports that with
// time_out() once waiting() has been true for escape_wait.
class key_decoder {
public:
    // How long a terminal is given to complete a sequence after an Esc.
    static constexpr int escape_wait_ms = 50;
    // No key takes more bytes: a longer sequence is dropped whole, giving no
    // key, without its bytes being kept.
    static constexpr std::size_t longest_sequence = 256;

    explicit key_decoder(input_encoding encoding = input_encoding::utf8) : encoding_(encoding) {}

    void feed(std::string_view bytes);

    // The quiet time has passed: whatever is pending is taken as complete.
    void time_out();

    // True while pending bytes may be the start of a longer sequence.
    bool waiting() const { return !pending_.empty() || dropping_; }

    // The bytes kept of an unfinished sequence: fewer than longest_sequence.
    std::size_t retained() const { return pending_.size(); }

    // True when next() has a key.
    bool has_key() const { return next_key_ < keys_.size(); }

    // The next decoded key, in the order typed.
    std::optional<console::key> next();

    // While expecting, a cursor position report (CSI row ; column R) is taken
    // out of the key stream and kept for take_position_report(). Expecting
    // ends with the first report.
    void expect_position_report() { expecting_report_ = true; }
    std::optional<console::screen_position> take_position_report();

private:
    // Each decodes from the front of unread() and gives the bytes it took, or
    // 0 when it needs more bytes first. With complete set it never needs more.
    std::size_t decode_front(bool complete);
    std::size_t decode_escape(bool complete);
    std::size_t decode_csi(bool complete);
    std::size_t decode_multibyte(bool complete);
    void emit(std::uint8_t code, std::uint8_t scan = 0) { keys_.push_back({code, scan}); }
    void drain(bool complete);
    // Takes the rest of an over-long sequence from the front of unread().
    void drop_rest();

    // The bytes not yet taken: pending_ after the first taken_, which the
    // decoding of one read gives up together.
    std::string_view unread() const { return {pending_.data() + taken_, pending_.size() - taken_}; }

    input_encoding encoding_;
    std::string pending_;
    std::size_t taken_ = 0;
    bool dropping_ = false;  // within an over-long sequence
    // The keys decoded, read from next_key_ on; emptied once all are read.
    std::vector<console::key> keys_;
    std::size_t next_key_ = 0;
    bool expecting_report_ = false;
    std::optional<console::screen_position> report_;
};

// The PC scan code that Alt with this character gives, 0 if none.
std::uint8_t alt_scan_code(char c);

}  // namespace display
