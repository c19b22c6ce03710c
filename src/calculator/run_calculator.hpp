#pragma once
// The calculator as the player meets it: title, prompt, result panel and the
// table of the 63 shifted harmonics, over and over until an empty entry.
#include <string_view>

#include "calculator/screen_texts.hpp"
#include "console/console.hpp"

namespace calculator {

// Row k (1..16) of the table frame: the harmonic numbers k, k+16, k+32 and
// k+48 right-aligned to end in columns 9, 27, 45 and 63, then 11 blanks.
std::string_view table_row_text(int k);

// Runs until the player quits or a run-time error ends the program.
[[noreturn]] void run_calculator(console::console& con);

}  // namespace calculator
