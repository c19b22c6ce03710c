/*
 * Tracks the size notice with two flags that resize() and put_notice() update and notice_due()
 * reads.
 */
#include "display/screen_fit.hpp"

#include <algorithm>

#include "console/grid.hpp"

namespace display {

void screen_fit::resize(text_size has) {
    has_ = has;
    for_size_ = false;
}

int screen_fit::grid_rows() const { return std::clamp(has_.rows, 0, console::screen_rows); }

// On a screen too small, a notice already up falls due again once resize() clears for_size_.
bool screen_fit::notice_due() const { return too_small() ? !(up_ && for_size_) : up_; }

std::vector<std::string> screen_fit::put_notice() {
    up_ = too_small();
    for_size_ = true;
    return up_ ? size_notice(has_, needs_, screen_) : std::vector<std::string>{};
}

}  // namespace display
