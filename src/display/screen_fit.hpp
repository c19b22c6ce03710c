#pragma once
// Whether the grid fits the screen, and the size notice that stands in its
// place when it does not: which notice the screen shows, so that each is put
// up once and taken down when the screen has grown.
#include <string>
#include <string_view>
#include <vector>

#include "display/size_notice.hpp"

namespace display {

class screen_fit {
public:
    // `needs`: the least size that shows the grid; `screen`: what the player
    // has, in the notice's longest wording.
    screen_fit(text_size needs, text_size has, std::string_view screen) : needs_(needs), has_(has), screen_(screen) {}

    // The screen has this size now; a notice on it is for another size.
    void resize(text_size has);
    text_size size() const { return has_; }
    bool too_small() const { return has_.columns < needs_.columns || has_.rows < needs_.rows; }
    // The rows of the grid the screen has room for.
    int grid_rows() const;

    // Whether the screen shows a notice: until it is cleared, or the grid
    // drawn over it in full (notice_gone).
    bool notice_up() const { return up_; }
    void notice_gone() { up_ = false; }

    // Whether the notice on the screen is not the one its size calls for:
    // none on a screen too small, one for another size, or one left on a
    // screen the grid fits.
    bool notice_due() const;
    // The lines of the notice for the screen's size (none when the grid
    // fits), which the screen shows from here on.
    std::vector<std::string> put_notice();

private:
    text_size needs_;
    text_size has_;
    std::string screen_;
    bool up_ = false;        // a notice is on the screen
    bool for_size_ = false;  // and it is for the screen's size
};

}  // namespace display
