#include "web/web_platform.hpp"

#include "web/page_bridge.hpp"
#include "web/page_cells.hpp"

namespace web {

void web_platform::take_input() {
    if (const auto size = page::take_new_size()) {
        fit_.resize(*size);
        if (fit_.notice_due()) page::show_notice(fit_.put_notice());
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
    page::show_cells(page_cells(cells, shown_.changes(cells, console::screen_rows)), cursor);
    shown_.show(cells);
}

void web_platform::end(int status) {
    page::end(status);
}

}  // namespace web
