#pragma once
// Turns the console's key events into the PC keys the line editor reads:
// characters as their code page 437 codes, keys without a character as code 0
// with their PC scan code. Free of the Windows headers, so that it can be
// tested anywhere: the platform copies each KEY_EVENT_RECORD into a key_record.
#include <cstdint>
#include <deque>
#include <optional>

#include "console/platform.hpp"

namespace windows {

// The fields of a KEY_EVENT_RECORD, with the same meanings and bit values.
struct key_record {
    bool key_down = true;
    std::uint16_t repeat_count = 1;
    std::uint16_t virtual_key = 0;
    std::uint16_t virtual_scan = 0;
    char16_t unicode_char = 0;
    std::uint32_t control_state = 0;
};

// The control_state bits of KEY_EVENT_RECORD::dwControlKeyState.
namespace control {
inline constexpr std::uint32_t right_alt = 0x0001;
inline constexpr std::uint32_t left_alt = 0x0002;
inline constexpr std::uint32_t right_ctrl = 0x0004;
inline constexpr std::uint32_t left_ctrl = 0x0008;
inline constexpr std::uint32_t shift = 0x0010;
inline constexpr std::uint32_t enhanced_key = 0x0100;
}  // namespace control

// Virtual-key codes the translation looks at.
namespace virtual_keys {
inline constexpr std::uint16_t shift = 0x10;
inline constexpr std::uint16_t control = 0x11;
inline constexpr std::uint16_t menu = 0x12;  // Alt
inline constexpr std::uint16_t escape = 0x1B;
}  // namespace virtual_keys

// A pure translator: records go in with feed(), keys come out of next() in the
// order typed. It holds the first half of a surrogate pair until the second.
class key_translator {
public:
    void feed(const key_record& record);
    std::optional<console::key> next();
    bool empty() const { return keys_.empty(); }

private:
    void emit(console::key k, std::uint16_t times);
    std::optional<std::uint8_t> character_code(char16_t unit);

    std::deque<console::key> keys_;
    char16_t high_surrogate_ = 0;
};

}  // namespace windows
