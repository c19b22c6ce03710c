#pragma once
// The calls between the web platform and its page (page/page.js): the only
// place that knows the page is JavaScript.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.hpp"
#include "display/size_notice.hpp"
#include "web/entry_watch.hpp"
#include "web/page_cells.hpp"

namespace web::page {

// Sleeps until the page has keys or a new size for us; the module is
// suspended meanwhile (Asyncify) and the page runs nothing until an event.
// With a long paste the page wakes us again on its next turn, after the
// browser has had its own.
void wait_for_input();

// True when the page holds keys or a new size to take now. False while a long
// paste is on its way but this turn of the page has run long enough.
bool has_input();

// The bytes of the next key, or of the next slice of a paste (whole
// characters), in the terminal's encoding; none when nothing is to be taken.
std::optional<std::string> take_keys();

// How many cells of legible size the window has room for, when that changed.
std::optional<display::text_size> take_new_size();

// Draws these cells and puts the cursor here.
void show_cells(const std::vector<page_cell>& cells, console::cursor_view cursor);

// Shows the page's notice that the window is too small instead of the grid,
// or the grid again.
void show_size_notice(bool shown);

// The player has entered this; the page tells a listener what came of it
// once the screen shows it.
void entry_taken(const taken_entry& entry);

// The program has ended with this status: the page keeps the final screen
// and offers to start again. After a run-time error `report` is the report
// as the screen shows it, otherwise empty. Never returns.
[[noreturn]] void end(int status, const std::string& report);

}  // namespace web::page
