// The key decoder on arbitrary byte streams with arbitrary quiet-time events.
// It must never crash, must take every byte once the terminal has been quiet
// (nothing waiting after time_out), must give no more keys than bytes, and must
// give the same keys in the same order however the bytes were split into reads:
// a second decoder that gets every run of bytes between two events in one piece
// has to agree key for key. Plain ASCII text without Esc comes out one key per
// byte, in order.
//
// Input: byte 0 chooses the encoding; then events, each a control byte: low two
// bits 0 or 1 feed the next (control >> 2) + 1 bytes as one read, 2 is a quiet
// time-out, 3 asks for a cursor position report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/platform.hpp"
#include "display/key_decoder.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "key decoder: %s\n", what);
    std::abort();
}

enum class event_kind { bytes, time_out, expect_report };

struct event {
    event_kind kind;
    std::string bytes;
};

std::vector<console::key> drain(display::key_decoder& d) {
    std::vector<console::key> keys;
    while (auto k = d.next()) keys.push_back(*k);
    return keys;
}

bool plain_ascii(const std::string& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || u == 0x1B) return false;
    }
    return true;
}

console::key plain_key(unsigned char c) {
    if (c == 0x7F || c == 0x08) return {8, 0};
    if (c == 0) return {0, 3};
    return {c, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto encoding = (data[0] & 1) ? display::input_encoding::latin1 : display::input_encoding::utf8;

    std::vector<event> events;
    for (std::size_t at = 1; at < size;) {
        const std::uint8_t control = data[at++];
        switch (control & 3) {
            case 2: events.push_back({event_kind::time_out, {}}); break;
            case 3: events.push_back({event_kind::expect_report, {}}); break;
            default: {
                const std::size_t n = std::min<std::size_t>((control >> 2) + 1, size - at);
                events.push_back({event_kind::bytes, std::string(reinterpret_cast<const char*>(data + at), n)});
                at += n;
            }
        }
    }
    events.push_back({event_kind::time_out, {}});  // the terminal falls quiet at the end

    display::key_decoder split(encoding);
    display::key_decoder whole(encoding);
    std::vector<console::key> split_keys;
    std::vector<console::key> whole_keys;
    std::string run;  // bytes fed to `split` since the last event
    std::size_t bytes_fed = 0;

    const auto flush_run = [&] {
        if (run.empty()) return;
        whole.feed(run);
        const auto keys = drain(whole);
        whole_keys.insert(whole_keys.end(), keys.begin(), keys.end());
        run.clear();
    };

    for (const event& e : events) {
        switch (e.kind) {
            case event_kind::bytes: {
                const bool was_waiting = split.waiting();
                split.feed(e.bytes);
                const auto keys = drain(split);
                if (!was_waiting && plain_ascii(e.bytes)) {
                    if (keys.size() != e.bytes.size()) fail("plain text gave a key count other than its length");
                    for (std::size_t i = 0; i < keys.size(); ++i) {
                        if (keys[i] != plain_key(static_cast<unsigned char>(e.bytes[i]))) {
                            fail("plain text gave other keys or another order");
                        }
                    }
                }
                split_keys.insert(split_keys.end(), keys.begin(), keys.end());
                run += e.bytes;
                bytes_fed += e.bytes.size();
                break;
            }
            case event_kind::time_out: {
                flush_run();
                split.time_out();
                whole.time_out();
                if (split.waiting() || whole.waiting()) fail("bytes still waiting after the quiet time");
                const auto a = drain(split);
                const auto b = drain(whole);
                split_keys.insert(split_keys.end(), a.begin(), a.end());
                whole_keys.insert(whole_keys.end(), b.begin(), b.end());
                break;
            }
            case event_kind::expect_report:
                flush_run();
                split.expect_position_report();
                whole.expect_position_report();
                break;
        }
        if (split_keys.size() > bytes_fed) fail("more keys than bytes");
    }
    if (split_keys != whole_keys) fail("the keys depend on how the bytes were split into reads");
    if (split.take_position_report() != whole.take_position_report()) {
        fail("the position report depends on how the bytes were split into reads");
    }
    return 0;
}
