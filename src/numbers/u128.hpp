#pragma once
// A 128-bit unsigned integer as two 64-bit halves, and the full product of two
// 64-bit integers. Built from four 32 x 32 -> 64-bit products, so that no
// compiler extension is needed and every target gives the same bits.
#include <cstdint>

namespace numbers {

struct u128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

// a * b exactly. The middle sum is at most 3 (2^32 - 1) < 2^34, and every
// partial sum of the high half stays below 2^64 because the product does.
constexpr u128 full_product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu;
    const std::uint64_t a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu;
    const std::uint64_t b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo;
    const std::uint64_t lh = a_lo * b_hi;
    const std::uint64_t hl = a_hi * b_lo;
    const std::uint64_t hh = a_hi * b_hi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

}  // namespace numbers
