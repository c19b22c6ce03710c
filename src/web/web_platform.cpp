#include "web/web_platform.hpp"

#include "web/page_bridge.hpp"
#include "web/page_cells.hpp"

namespace web {

void web_platform::take_input() {
    if (const auto size = page::take_new_size()) {
        const display::text_size needs{console::screen_columns, console::screen_rows};
        const bool fits = size->columns >= needs.columns && size->rows >= needs.rows;
        if (!fits || notice_) {
            notice_ = !fits;
            page::show_notice(fits ? std::vector<std::string>{} : display::size_notice(*size, needs, "window"));
        }
    }
    // Each piece is a whole key or a whole paste: nothing in it waits for more
    // bytes, so a lone Esc is an Esc at once, with no quiet time to wait out.
    while (const auto keys = page::take_keys()) {
        decoder_.feed(*keys);
        decoder_.time_out();
    }
}

bool web_platform::key_waiting() {
    if (!ahead_ && page::has_input()) take_input();
    if (!ahead_) ahead_ = decoder_.next();
    return ahead_.has_value();
}

console::key web_platform::read_key() {
    for (;;) {
        if (ahead_) {
            const console::key k = *ahead_;
            ahead_.reset();
            return k;
        }
        ahead_ = decoder_.next();
        if (ahead_) continue;
        if (!page::has_input()) page::wait_for_input();
        take_input();
    }
}

void web_platform::show(const console::grid& cells, console::cursor_view cursor) {
    page::show_cells(changed_cells(shown_, cells), cursor);
    shown_ = cells;
}

void web_platform::end(int status) {
    page::end(status);
}

}  // namespace web
