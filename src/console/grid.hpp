#pragma once
// The 25x80 text screen as cells: what the console draws and the platform shows.
#include <array>
#include <cstdint>

namespace console {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int scroll_rows = 24;  // rows 1..24 scroll; row 25 never does

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
inline constexpr std::uint8_t normal_attribute = 0x07;  // light grey on black
inline constexpr std::uint8_t blank_code = 32;

struct cell {
    std::uint8_t code = blank_code;
    std::uint8_t attribute = normal_attribute;
    friend bool operator==(const cell&, const cell&) = default;
};

using grid_row = std::array<cell, screen_columns>;
// Indexed [row - 1][column - 1].
using grid = std::array<grid_row, screen_rows>;

struct screen_position {
    int row = 1;     // 1..25
    int column = 1;  // 1..80
    friend bool operator==(const screen_position&, const screen_position&) = default;
};

constexpr std::uint8_t foreground_of(std::uint8_t attribute) { return attribute & 0x0F; }
constexpr std::uint8_t background_of(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr bool blinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

}  // namespace console
