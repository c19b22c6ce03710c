#pragma once
// The console's one entered line, filled by the line editor and read item by item.
#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

// The keys the line editor acts on; every other key types its code.
inline constexpr std::uint8_t enter_code = 13;
inline constexpr std::uint8_t backspace_code = 8;
inline constexpr std::uint8_t escape_code = 27;
inline constexpr std::uint8_t left_scan = 75;  // with code 0

struct input_line {
    static constexpr std::size_t capacity = 255;
    std::array<std::uint8_t, capacity + 1> text{};  // terminated by a 0 byte
    std::size_t length = 0;
    std::size_t read_position = 0;  // the remaining count is length - read_position
};

// The blanks the line input skips around a number: space, Tab and line feed.
constexpr bool is_item_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }
constexpr bool is_item_blank(char c) { return is_item_blank(static_cast<unsigned char>(c)); }

}  // namespace console
