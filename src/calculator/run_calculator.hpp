#pragma once
// The calculator as the player meets it: title, prompt, result panel and the
// table of the 63 shifted harmonics, over and over until an empty entry.
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace calculator {

// The screen's texts, blanks included.
inline constexpr std::string_view title_text = " ORVEX Q7200 Partialverschiebung 0.3 ";
inline constexpr std::string_view range_text =
    "                                    (Range: 0.25 - 31.99)";
inline constexpr std::string_view quit_text = "                                    (No Value: Quit)";
inline constexpr std::string_view prompt_text = " Calculate: ";
inline constexpr std::string_view calc_harm_label = " Calc. Harm.:       ";
inline constexpr std::string_view base_harm_label = " Based on Harm.:    ";
inline constexpr std::string_view transpose_label = " Transpose:     ";
inline constexpr std::string_view detune_label = " Detune:     ";
inline constexpr std::string_view table_header_text =
    "      Harm.  New        Harm.  New        Harm.  New        Harm.  New";

inline constexpr std::string_view value_format = "###.##";
inline constexpr std::string_view base_harm_format = "##";
inline constexpr std::string_view shift_format = "+##";

inline constexpr int harmonic_count = 63;
inline constexpr int table_rows = 16;

// Row k (1..16) of the table frame: the harmonic numbers k, k+16, k+32 and
// k+48 right-aligned to end in columns 9, 27, 45 and 63, then 11 blanks.
std::string table_row_text(int k);

// Runs until the player quits or a run-time error ends the program.
[[noreturn]] void run_calculator(console::console& rt);

}  // namespace calculator
