#pragma once
// One numeric field of a format, as the field engine reads it.

namespace numbers {

struct field_description {
    long long width = 0;               // every "+", "#" and "." of the field
    long long integer_positions = 0;   // the "#" before the point (all without one)
    long long decimal_positions = 0;   // the "#" after the point
    bool point = false;
    bool leading_plus = false;
};

}  // namespace numbers
