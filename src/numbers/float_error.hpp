#pragma once
// The pending floating-point error: the first fault since the last report wins.
#include <cstdint>

namespace numbers {

// Error numbers of the run-time error report.
namespace error_number {
inline constexpr std::uint8_t argument_out_of_range = 5;  // also: invalid operation
inline constexpr std::uint8_t overflow = 6;
inline constexpr std::uint8_t out_of_memory = 7;
inline constexpr std::uint8_t division_by_zero = 11;
inline constexpr std::uint8_t text_storage_full = 14;
inline constexpr std::uint8_t text_too_long = 15;
inline constexpr std::uint8_t internal_inconsistency = 242;
inline constexpr std::uint8_t service_not_present = 244;
}  // namespace error_number

class pending_float_error {
public:
    // Records a fault unless one is already pending.
    void record(std::uint8_t number) {
        if (number_ == 0) number_ = number;
    }
    [[nodiscard]] std::uint8_t peek() const { return number_; }
    // Reads and clears in one step.
    std::uint8_t take() {
        const std::uint8_t n = number_;
        number_ = 0;
        return n;
    }

private:
    std::uint8_t number_ = 0;
};

}  // namespace numbers
