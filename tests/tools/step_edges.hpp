#pragma once
// The ratios at which the detune steps begin, 2^(s/1512) for step s (1512
// steps of 50/63 cent an octave), worked out in integers only, so that every
// build, whatever its floating-point unit, lists the same ratios.
#include <cstdint>
#include <vector>

namespace tools {

// The bits of the least double at or above 2^(s/1512), for every step s from
// `first` to `last` in order. Steps from -3024 to 1511 (ratios 0.25 to 2).
std::vector<std::uint64_t> step_edge_bits(int first, int last);

}  // namespace tools
