#pragma once
// The calculator's texts and number formats, shared by the screen and the
// plain-text (batch) output so that both show the same words and digits.
#include <string_view>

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

// The accepted entries: lowest_entry <= calc_harm < entry_limit.
inline constexpr double lowest_entry = 0.25;
inline constexpr double entry_limit = 32;

}  // namespace calculator
