#pragma once
// The console's one entered line, filled by the line editor and read item by item.
#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

struct input_line {
    static constexpr std::size_t capacity = 255;
    std::array<std::uint8_t, capacity + 1> text{};  // terminated by a 0 byte
    std::size_t length = 0;
    std::size_t read_position = 0;  // the remaining count is length - read_position
};

}  // namespace console
