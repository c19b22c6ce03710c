#include "batch/row_fields.hpp"

#include <string>

#include "calculator/screen_texts.hpp"
#include "numbers/double_bits.hpp"
#include "numbers/field_format.hpp"
#include "numbers/field_text.hpp"

namespace batch {
namespace {

// The calculator's formats are one field each: read once.
struct calculator_fields {
    numbers::field_description value;
    numbers::field_description base_harm;
    numbers::field_description shift;
};

const calculator_fields& fields() {
    static const calculator_fields f{*numbers::sole_field(calculator::value_format),
                                     *numbers::sole_field(calculator::base_harm_format),
                                     *numbers::sole_field(calculator::shift_format)};
    return f;
}

void append_general(output_buffer& out, const numbers::field_description& f, double value, plus_sign plus) {
    std::string text;
    numbers::append_field_text(text, f, value, numbers::field_fill::none);
    std::string_view shown = text;
    if (plus == plus_sign::dropped && shown.starts_with('+')) shown.remove_prefix(1);
    out.append(shown);
}

}  // namespace

void row_field::append_general_value(output_buffer& out, double value) {
    append_general(out, fields().value, value, plus_sign::kept);
}

void append_aligned_value_field(output_buffer& out, double value) {
    char text[row_field::room_bytes];
    const char* const end = row_field::two_decimals(text, value);
    if (end == nullptr) {
        out += numbers::format_value(fields().value, value);
        return;
    }
    const auto length = static_cast<std::size_t>(end - text);
    const auto width = static_cast<std::size_t>(fields().value.width);
    if (width > length) out.append(width - length, ' ');
    out.append(std::string_view(text, length));
}

namespace {

// The hundredths of h x ratio for h = 1 to 63, for a ratio from 1 to 2, by
// one addition each: with ratio = r / 2^52, the hundredths of h x ratio are
// h x 100 r / 2^52, here as the sum of h steps of 100 r cut to units of
// 2^-46, below 2^60. The sum is below the exact hundredths by less than
// 63 x 2^6 / 2^52 < 2^-40; the double h x ratio is off its exact value by
// half a unit in its last place (below 2^-47 for values below 128), 2^-40 of
// the hundredths; and the field engine's 18 digits by less than 10^-13 of
// them. So where the sum lies farther than 2^-30 from a half, every one of
// them rounds alike, and the sum rounds as the field engine does; nearer
// (a half exact in decimals, or next to one), the double itself is looked
// at, as for any value.
class positions_of_a_ratio {
public:
    static constexpr int fraction_bits = 46;
    static constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
    static constexpr std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
    static constexpr std::uint64_t guard = std::uint64_t{1} << (fraction_bits - 30);

    explicit positions_of_a_ratio(double ratio)
        : step_((((numbers::bits_of(ratio) & numbers::double_format::fraction_mask) |
                  numbers::double_format::hidden_bit) *
                 100) >>
                (numbers::double_format::fraction_bits - fraction_bits)) {}

    // The next harmonic's hundredths, or undecided near a half.
    std::uint64_t next() {
        sum_ += step_;
        const std::uint64_t rounded = sum_ + half;
        const std::uint64_t fraction = rounded & fraction_mask;
        if (((fraction + guard) & fraction_mask) < 2 * guard) return row_field::undecided;
        return rounded >> fraction_bits;
    }

private:
    std::uint64_t step_;
    std::uint64_t sum_ = 0;
};

}  // namespace

void append_new_positions(output_buffer& out, const calculator::transposition_result& shift, char first,
                          char between) {
    // Room for all of them at once; a field the general path writes takes
    // its own.
    constexpr std::size_t per_field = 1 + row_field::room_bytes;
    const auto write_all = [&](auto hundredths_of) {
        char* at = out.room(calculator::harmonic_count * per_field);
        for (int h = 1; h <= calculator::harmonic_count; ++h) {
            *at++ = h == 1 ? first : between;
            const double value = calculator::new_harm(shift, h);
            if (const std::uint64_t n = hundredths_of(value); n < 100000) {
                at = row_field::hundredths_text(at, n);
                continue;
            }
            out.written_to(at);
            row_field::append_general_value(out, value);
            at = out.room(static_cast<std::size_t>(calculator::harmonic_count - h) * per_field);
        }
        out.written_to(at);
    };
    // An entry's ratio lies from 1 to 2; any other is taken value by value.
    if (!(shift.ratio >= 1 && shift.ratio < 2)) {
        write_all([](double value) { return row_field::hundredths(value); });
        return;
    }
    positions_of_a_ratio positions(shift.ratio);
    write_all([&positions](double value) {
        const std::uint64_t n = positions.next();
        return n != row_field::undecided ? n : row_field::hundredths(value);
    });
}

void row_field::append_general_whole(output_buffer& out, bool shift, int value, plus_sign plus) {
    append_general(out, shift ? fields().shift : fields().base_harm, value, plus);
}

}  // namespace batch
