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
            page::show_size_notice(notice_);
        }
    }
    // Each piece is a whole key or a slice of a paste in whole characters:
    // nothing in it waits for more bytes, so a lone Esc is an Esc at once,
    // with no quiet time to wait out. One piece at a time, so the decoder
    // never holds more than a slice of a long paste.
    if (const auto keys = page::take_keys()) {
        decoder_.feed(*keys);
        decoder_.time_out();
    }
}

bool web_platform::key_waiting() {
    if (!ahead_) ahead_ = decoder_.next();
    if (!ahead_ && page::has_input()) {
        take_input();
        ahead_ = decoder_.next();
    }
    return ahead_.has_value();
}

console::key web_platform::read_key() {
    for (;;) {
        if (ahead_) {
            const console::key k = *ahead_;
            ahead_.reset();
            if (const auto entry = entry_.note(k)) page::entry_taken(*entry);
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
    cursor_ = cursor;
}

void web_platform::end(int status) {
    page::end(status, {});
}

void web_platform::end_after_report(int status) {
    // The report is the row the cursor stands on, as the console left it.
    std::string report;
    if (shown_.has_grid()) {
        const auto& row = shown_.grid()[static_cast<std::size_t>(cursor_.position.row - 1)];
        std::string codes;
        for (const console::cell c : row) codes += static_cast<char>(c.code);
        report = screen_text(codes.substr(0, codes.find_last_not_of(' ') + 1));
    }
    page::end(status, report);
}

}  // namespace web
