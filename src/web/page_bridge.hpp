#pragma once
// The calls between the web platform and its page (page/page.js): the only
// place that knows the page is JavaScript.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.hpp"
#include "display/size_notice.hpp"
#include "web/page_cells.hpp"

namespace web::page {

// Sleeps until the page has keys or a new size for us; the module is
// suspended meanwhile (Asyncify) and the page runs nothing until an event.
void wait_for_input();

// True when the page holds keys or a new size not yet taken.
bool has_input();

// The bytes of the next key or paste the page took, in the terminal's
// encoding; none when no more are waiting.
std::optional<std::string> take_keys();

// How many cells of legible size the window has room for, when that changed.
std::optional<display::text_size> take_new_size();

// Draws these cells and puts the cursor here.
void show_cells(const std::vector<page_cell>& cells, console::cursor_view cursor);

// Shows these lines instead of the grid; no lines: the grid again.
void show_notice(const std::vector<std::string>& lines);

// The program has ended with this status: the page keeps the final screen
// and offers to start again. Never returns.
[[noreturn]] void end(int status);

}  // namespace web::page
