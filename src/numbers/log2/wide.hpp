#pragma once
// Unsigned integers of a fixed number of 32-bit limbs, the one kind of number
// the logarithm computes with. Every operation is exact or truncates toward
// zero, and uses only 32 x 32 -> 64-bit integer products, so every compiler and
// CPU gives the same bits.
#include <cstddef>
#include <cstdint>

namespace numbers::log2_steps {

template <std::size_t limbs>
struct wide {
    std::uint32_t limb[limbs] = {};  // least significant first

    static constexpr int bits = static_cast<int>(32 * limbs);

    static constexpr wide from(std::uint64_t value) {
        wide w;
        w.limb[0] = static_cast<std::uint32_t>(value);
        if constexpr (limbs > 1) w.limb[1] = static_cast<std::uint32_t>(value >> 32);
        return w;
    }

    [[nodiscard]] constexpr bool bit(int n) const {
        return ((limb[static_cast<std::size_t>(n / 32)] >> (n % 32)) & 1U) != 0;
    }
    constexpr void set_bit(int n) { limb[static_cast<std::size_t>(n / 32)] |= 1U << (n % 32); }

    // The position of the highest set bit; -1 for zero.
    [[nodiscard]] constexpr int top_bit() const {
        for (std::size_t i = limbs; i-- > 0;) {
            if (limb[i] == 0) continue;
            int n = 31;
            while (((limb[i] >> n) & 1U) == 0) --n;
            return static_cast<int>(32 * i) + n;
        }
        return -1;
    }

};

template <std::size_t limbs>
constexpr bool operator==(const wide<limbs>& a, const wide<limbs>& b) {
    for (std::size_t i = 0; i < limbs; ++i)
        if (a.limb[i] != b.limb[i]) return false;
    return true;
}

template <std::size_t limbs>
constexpr int compare(const wide<limbs>& a, const wide<limbs>& b) {
    for (std::size_t i = limbs; i-- > 0;)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

// a + b; the caller keeps the sum below 2^bits.
template <std::size_t limbs>
constexpr wide<limbs> add(const wide<limbs>& a, const wide<limbs>& b) {
    wide<limbs> sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs; ++i) {
        carry += std::uint64_t{a.limb[i]} + b.limb[i];
        sum.limb[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return sum;
}

// a - b; the caller keeps a >= b.
template <std::size_t limbs>
constexpr wide<limbs> subtract(const wide<limbs>& a, const wide<limbs>& b) {
    wide<limbs> difference;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs; ++i) {
        const std::uint64_t taken = std::uint64_t{b.limb[i]} + borrow;
        difference.limb[i] = static_cast<std::uint32_t>(a.limb[i] - taken);
        borrow = a.limb[i] < taken ? 1 : 0;
    }
    return difference;
}

// floor(a / 2^n).
template <std::size_t limbs>
constexpr wide<limbs> shift_right(const wide<limbs>& a, int n) {
    wide<limbs> shifted;
    const auto whole = static_cast<std::size_t>(n / 32);
    const int part = n % 32;
    for (std::size_t i = 0; i + whole < limbs; ++i) {
        std::uint64_t pair = a.limb[i + whole];
        if (i + whole + 1 < limbs) pair |= std::uint64_t{a.limb[i + whole + 1]} << 32;
        shifted.limb[i] = static_cast<std::uint32_t>(pair >> part);
    }
    return shifted;
}

// a * 2^n; the caller keeps the product below 2^bits.
template <std::size_t limbs>
constexpr wide<limbs> shift_left(const wide<limbs>& a, int n) {
    wide<limbs> shifted;
    const auto whole = static_cast<std::size_t>(n / 32);
    const int part = n % 32;
    for (std::size_t i = limbs; i-- > whole;) {
        std::uint64_t pair = std::uint64_t{a.limb[i - whole]} << 32;
        if (i - whole > 0) pair |= a.limb[i - whole - 1];
        shifted.limb[i] = static_cast<std::uint32_t>(pair >> (32 - part));
    }
    return shifted;
}

// floor(a * b / 2^n) for n >= 0; the caller keeps the result below 2^bits.
template <std::size_t limbs>
constexpr wide<limbs> multiply_shifted(const wide<limbs>& a, const wide<limbs>& b, int n) {
    wide<2 * limbs> product;
    for (std::size_t i = 0; i < limbs; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < limbs; ++j) {
            // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1: never overflows.
            carry += std::uint64_t{a.limb[i]} * b.limb[j] + product.limb[i + j];
            product.limb[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product.limb[i + limbs] = static_cast<std::uint32_t>(carry);
    }
    const wide<2 * limbs> shifted = shift_right(product, n);
    wide<limbs> result;
    for (std::size_t i = 0; i < limbs; ++i) result.limb[i] = shifted.limb[i];
    return result;
}

// floor(a / d) for 0 < d < 2^32: schoolbook division, one limb at a time, the
// remainder below d so that remainder * 2^32 + limb fits in 64 bits.
template <std::size_t limbs>
constexpr wide<limbs> divide_small(const wide<limbs>& a, std::uint32_t d) {
    wide<limbs> quotient;
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs; i-- > 0;) {
        const std::uint64_t part = (remainder << 32) | a.limb[i];
        quotient.limb[i] = static_cast<std::uint32_t>(part / d);
        remainder = part % d;
    }
    return quotient;
}

// The same number in more limbs.
template <std::size_t to, std::size_t from>
constexpr wide<to> widened(const wide<from>& a) {
    static_assert(to >= from);
    wide<to> w;
    for (std::size_t i = 0; i < from; ++i) w.limb[i] = a.limb[i];
    return w;
}

}  // namespace numbers::log2_steps
