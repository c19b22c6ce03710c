#include "tools/step_edges.hpp"

#include <array>
#include <cstddef>

namespace tools {
namespace {

// A number from 0 up to 2^32 in fixed point, 256 bits after the point: limb 8
// is the integer part, limb 0 the lowest. Products are cut, never rounded up,
// so each step stays a little under the exact value; the error after every
// power used here is far below the 2^-53 that decides a double.
constexpr std::size_t fraction_limbs = 8;
using fixed = std::array<std::uint32_t, fraction_limbs + 1>;

fixed from_integer(std::uint32_t n) {
    fixed x{};
    x[fraction_limbs] = n;
    return x;
}

fixed multiply(const fixed& a, const fixed& b) {
    std::array<std::uint32_t, 2 * (fraction_limbs + 1)> product{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t sum = std::uint64_t{a[i]} * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        product[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    fixed result{};
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = product[i + fraction_limbs];
    return result;  // the callers stay below 2^32: the limbs above are 0
}

fixed power(fixed base, unsigned exponent) {
    fixed result = from_integer(1);
    for (; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) result = multiply(result, base);
        base = multiply(base, base);
    }
    return result;
}

bool at_most(const fixed& a, const fixed& b) {
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i];
    return true;
}

constexpr unsigned steps_per_octave = 1512;

// 2^(1/1512), bit by bit from the top: it lies between 1 and 1 + 2^-10.
fixed step_factor() {
    const fixed two = from_integer(2);
    fixed root = from_integer(1);
    for (std::size_t bit = 32 * fraction_limbs - 11; bit-- > 0;) {
        fixed tried = root;
        tried[bit / 32] |= std::uint32_t{1} << (bit % 32);
        if (at_most(power(tried, steps_per_octave), two)) root = tried;
    }
    return root;
}

// The least double at or above x times 2^octave, for 1 <= x < 2.
std::uint64_t double_at_or_above(const fixed& x, int octave) {
    const std::uint64_t top = (std::uint64_t{x[fraction_limbs - 1]} << 20) | (x[fraction_limbs - 2] >> 12);
    bool rest = (x[fraction_limbs - 2] & 0xFFFu) != 0;
    for (std::size_t i = 0; i + 2 < fraction_limbs; ++i) rest = rest || x[i] != 0;
    std::uint64_t exponent = static_cast<std::uint64_t>(1023 + octave);
    std::uint64_t significand = top + (rest ? 1 : 0);
    if (significand >> 52 != 0) {  // rounded up to 2
        significand = 0;
        ++exponent;
    }
    return exponent << 52 | significand;
}

}  // namespace

std::vector<std::uint64_t> step_edge_bits(int first, int last) {
    std::vector<fixed> within_octave;  // 2^(k/1512) for k from 0 to 1511
    within_octave.reserve(steps_per_octave);
    const fixed factor = step_factor();
    fixed x = from_integer(1);
    for (unsigned k = 0; k < steps_per_octave; ++k) {
        within_octave.push_back(x);
        x = multiply(x, factor);
    }
    std::vector<std::uint64_t> edges;
    for (int step = first; step <= last; ++step) {
        constexpr int octave_steps = static_cast<int>(steps_per_octave);
        const int octave = step >= 0 ? step / octave_steps : -((-step + octave_steps - 1) / octave_steps);
        edges.push_back(double_at_or_above(within_octave[static_cast<std::size_t>(step - octave * octave_steps)], octave));
    }
    return edges;
}

}  // namespace tools
