#pragma once
// The calculator's fields as the plain-text rows write them, straight into
// the output: the same text as the field engine gives (without the blanks
// that right-align it on the screen), from a path made for the values a row
// holds (a table row is 63 of them), and from the field engine itself for
// anything else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "batch/output_buffer.hpp"
#include "calculator/screen_texts.hpp"
#include "calculator/transposition.hpp"
#include "numbers/fast_field.hpp"

namespace batch {

// Whether a leading plus is shown (JSON has none in front of a number).
enum class plus_sign : std::uint8_t { kept, dropped };

namespace row_field {

// The most a field written here takes: three integer digits, the point and
// two decimals, or a sign and two digits; and the room a write needs, as it
// stores four bytes at a time.
inline constexpr std::size_t most_bytes = 6;
inline constexpr std::size_t room_bytes = most_bytes + 2;

// The texts of the whole numbers 0 to 999 (without leading zeros) and of a
// point and two decimals, four bytes each, so that a field takes two stores.
struct digit_texts {
    std::array<std::array<char, 4>, 1000> whole{};
    std::array<std::uint8_t, 1000> whole_length{};
    std::array<std::array<char, 4>, 100> point_and_decimals{};
};

constexpr digit_texts make_digit_texts() {
    digit_texts t;
    for (unsigned n = 0; n < 1000; ++n) {
        std::uint8_t length = 0;
        if (n >= 100) t.whole[n][length++] = static_cast<char>('0' + n / 100);
        if (n >= 10) t.whole[n][length++] = static_cast<char>('0' + n / 10 % 10);
        t.whole[n][length++] = static_cast<char>('0' + n % 10);
        t.whole_length[n] = length;
    }
    for (unsigned n = 0; n < 100; ++n)
        t.point_and_decimals[n] = {'.', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
    return t;
}

inline constexpr digit_texts digits = make_digit_texts();

// 0 to 999; room for four bytes at `at`.
inline char* whole_digits(char* at, unsigned value) {
    std::memcpy(at, digits.whole[value].data(), 4);
    return at + digits.whole_length[value];
}

// What the hundredths below are where the general path must decide (a plain
// number rather than an optional one, which compilers here pass through
// memory in the loop of a row).
inline constexpr std::uint64_t undecided = ~std::uint64_t{0};

// |value| * 100 rounded as the field engine rounds it, for positive values,
// from the field engine's own shortcut; undecided where the general path
// must decide.
inline std::uint64_t hundredths(double value) {
    if (!(value > 0)) return undecided;
    return numbers::fast_field::scaled_and_rounded(value, 2).value_or(undecided);
}

// The text of hundredths below 100000; room for room_bytes at `at`.
inline char* hundredths_text(char* at, std::uint64_t n) {
    const auto whole = static_cast<unsigned>(n / 100);
    const auto decimals = static_cast<unsigned>(n % 100);
    at = whole_digits(at, whole);
    std::memcpy(at, digits.point_and_decimals[decimals].data(), 4);
    return at + 3;
}

// Positive values below 1000 in the field of two decimals, the field
// engine's text; nothing where the general path must write them. Room for
// room_bytes at `at`.
inline char* two_decimals(char* at, double value) {
    const std::uint64_t n = hundredths(value);
    if (n >= 100000) return nullptr;  // undecided, or beyond the field: the general path marks it
    return hundredths_text(at, n);
}

// The field engine's text, for what two_decimals declines.
void append_general_value(output_buffer& out, double value);

}  // namespace row_field

// A ratio or a new position in the screen's field of two decimals.
inline void append_value_field(output_buffer& out, double value) {
    char* const at = out.room(row_field::room_bytes);
    if (char* const end = row_field::two_decimals(at, value)) out.written_to(end);
    else row_field::append_general_value(out, value);
}

// The same right-aligned in the field's width, as the screen's table shows it.
void append_aligned_value_field(output_buffer& out, double value);

// The new positions of harmonics 1 to 63, each in the field of two decimals
// after a separator: `first` before the first, `between` before the others.
void append_new_positions(output_buffer& out, const calculator::transposition_result& shift, char first,
                          char between);

namespace row_field {

// What a field of whole numbers shows, read from its format: whether a plus
// leads (the minus takes its place), and how many digits it holds.
struct whole_field {
    bool leading_plus = false;
    unsigned digit_positions = 0;
};

constexpr whole_field whole_field_of(std::string_view format) {
    whole_field f;
    f.leading_plus = format.starts_with('+');
    for (const char c : format) f.digit_positions += c == '#' ? 1 : 0;
    return f;
}

inline constexpr whole_field base_harm_field = whole_field_of(calculator::base_harm_format);
inline constexpr whole_field shift_field = whole_field_of(calculator::shift_format);

// The field engine's text, for what append_whole leaves to it.
void append_general_whole(output_buffer& out, bool shift, int value, plus_sign plus);

// A sign where the field shows one and the digits, while they fit the field
// (below 1000, as whole_digits writes them); nothing for the rest, which
// the field engine writes. Room for room_bytes at `at`.
template <const whole_field& field>
char* whole_text(char* at, int value, plus_sign plus) {
    constexpr int limit = field.digit_positions >= 3 ? 1000 : field.digit_positions == 2 ? 100 : 10;
    // Without a plus the minus takes one of the digits' positions.
    constexpr int lowest = field.leading_plus ? -limit : -limit / 10;
    if (value <= lowest || value >= limit) return nullptr;
    *at = value < 0 ? '-' : '+';
    at += value < 0 || (field.leading_plus && plus == plus_sign::kept) ? 1 : 0;
    return whole_digits(at, static_cast<unsigned>(value < 0 ? -value : value));
}

template <const whole_field& field>
void append_whole(output_buffer& out, int value, plus_sign plus) {
    if (char* const end = whole_text<field>(out.room(room_bytes), value, plus)) out.written_to(end);
    else append_general_whole(out, &field == &shift_field, value, plus);
}

}  // namespace row_field

// The base harmonic in its field of two digits.
inline void append_base_harm_field(output_buffer& out, int value) {
    row_field::append_whole<row_field::base_harm_field>(out, value, plus_sign::kept);
}

// A transpose or detune in its signed field.
inline void append_shift_field(output_buffer& out, int value, plus_sign plus = plus_sign::kept) {
    row_field::append_whole<row_field::shift_field>(out, value, plus);
}

}  // namespace batch
