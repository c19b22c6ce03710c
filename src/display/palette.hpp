#pragma once
// The 16 colours of the PC text palette, as every platform shows them.
#include <cstdint>

namespace display {

struct rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const rgb&, const rgb&) = default;
};

// The colour of a colour number (0 to 15; higher bits are ignored).
rgb palette_colour(std::uint8_t colour);

}  // namespace display
