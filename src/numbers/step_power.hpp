#pragma once
// Powers of two in steps of 1/1512 octave: the pitch that whole settings give.
// A semitone is 126 such steps (63 detune steps of 50/63 cent make half of
// one), so every setting of transpose and detune is a whole number of them.

namespace numbers {

inline constexpr int steps_per_octave = 1512;

// 2^(steps / 1512), correctly rounded to the nearest double, for any steps
// whose result is a normal double (|steps| below about 1.5 million).
double two_to_steps(int steps);

}  // namespace numbers
