#include "web/page_bridge.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

// The page's side lives in page/page.js as Module.page.
EM_ASYNC_JS(void, partialshift_wait_for_input, (), { await Module.page.input(); });
EM_JS(int, partialshift_has_input, (), { return Module.page.hasInput() ? 1 : 0; });
EM_JS(int, partialshift_next_keys_size, (), { return Module.page.nextKeysSize(); });
EM_JS(void, partialshift_take_keys, (char* into), { Module.page.takeKeys(into); });
EM_JS(int, partialshift_take_new_size, (int* columns, int* rows), {
    return Module.page.takeNewSize(columns, rows) ? 1 : 0;
});
EM_JS(void, partialshift_show_cells, (const std::uint32_t* cells, int count, int row, int column, int visible), {
    Module.page.showCells(cells, count, row, column, visible !== 0);
});
EM_JS(void, partialshift_show_size_notice, (int shown), { Module.page.showSizeNotice(shown !== 0); });
EM_JS(void, partialshift_entry_taken, (const char* text, int outcome), {
    Module.page.entryTaken(UTF8ToString(text), outcome);
});
// Nothing of the program runs on, and the page keeps the final screen: the
// page's own halt is thrown through every frame of the module (none catches
// what is not a C++ exception) and the page drops it at the top. Thrown, not
// slept through, so that only the key wait's frames need Asyncify.
EM_JS(void, partialshift_end, (int status, const char* report), {
    Module.page.ended(status, UTF8ToString(report));
    throw Module.page.halt;
});

namespace web::page {

void wait_for_input() { partialshift_wait_for_input(); }

bool has_input() { return partialshift_has_input() != 0; }

std::optional<std::string> take_keys() {
    const int size = partialshift_next_keys_size();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    partialshift_take_keys(bytes.data());
    return bytes;
}

std::optional<display::text_size> take_new_size() {
    int columns = 0;
    int rows = 0;
    if (partialshift_take_new_size(&columns, &rows) == 0) return std::nullopt;
    return display::text_size{columns, rows};
}

void show_cells(const std::vector<page_cell>& cells, console::cursor_view cursor) {
    static_assert(sizeof(page_cell) == 4 * sizeof(std::uint32_t));
    partialshift_show_cells(reinterpret_cast<const std::uint32_t*>(cells.data()), static_cast<int>(cells.size()),
                            cursor.position.row, cursor.position.column, cursor.visible ? 1 : 0);
}

void show_size_notice(bool shown) { partialshift_show_size_notice(shown ? 1 : 0); }

void entry_taken(const taken_entry& entry) {
    static_assert(static_cast<int>(entry_outcome::result) == 0 && static_cast<int>(entry_outcome::refused) == 1 &&
                  static_cast<int>(entry_outcome::end) == 2);
    partialshift_entry_taken(entry.text.c_str(), static_cast<int>(entry.outcome));
}

void end(int status, const std::string& report) {
    partialshift_end(status, report.c_str());
    std::abort();  // never reached: the halt above unwinds the module
}

}  // namespace web::page
