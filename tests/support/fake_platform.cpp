/*
 * Keys join the back of a queue and read_key() takes them from its front, while each show()
 * appends the grid and cursor to a list whose newest entry answers last() and row_text().
 */
#include "support/fake_platform.hpp"

#include <stdexcept>

namespace test_support {

void fake_platform::type(std::string_view text) {
    for (const char c : text) script_.push_back(console::key{static_cast<std::uint8_t>(c), 0});
}

void fake_platform::press(console::key k) { script_.push_back(k); }

const frame& fake_platform::last() const {
    if (frames_.empty()) throw std::logic_error("fake_platform: nothing has been shown yet");
    return frames_.back();
}

std::string fake_platform::row_text(int row) const {
    std::string text;
    // Rows count from 1, so row 25 is index 24.
    for (const console::cell& c : last().cells.at(static_cast<std::size_t>(row - 1)))
        text.push_back(static_cast<char>(c.code));
    return text;
}

console::key fake_platform::read_key() {
    if (script_.empty()) throw keys_exhausted{};
    const console::key k = script_.front();
    script_.pop_front();
    return k;
}

void fake_platform::show(const console::grid& cells, console::cursor_view cursor) {
    frames_.push_back(frame{cells, cursor});
}

void fake_platform::end(int status) {
    // Stored before the throw, so the status outlives the exception.
    end_status_ = status;
    throw program_ended{status};
}

}  // namespace test_support
