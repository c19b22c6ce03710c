#pragma once
// An entry of the way back: the three settings of a voice, BASE TRANSPOSE
// DETUNE as whole numbers apart by blanks ("2 +5 +24"), and the ratio at
// which harmonic BASE sounds with them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/voice_settings.hpp"

namespace batch {

enum class settings_problem : std::uint8_t {
    none,
    too_few,    // fewer than three numbers (no number at all included)
    too_many,   // more than three
    not_whole,  // a word that is not a whole number
    base_harm,  // not 1, 2, 4, 8 or 16
    transpose,  // outside -24 .. +12
    detune,     // outside -63 .. +62
};

struct settings_entry {
    std::string_view text;  // the entry as given
    bool text_cut = false;  // the entry went on beyond `text`, which holds its start
    settings_problem problem = settings_problem::none;
    std::size_t word = 0;          // which of the three has the problem (0, 1, 2)
    std::string_view word_text;    // and as it was written
    calculator::voice_settings settings;
    double sounds_at = 0;  // the ratio harmonic base_harm sounds at
};

settings_entry work_settings(std::string_view text);

// The command line's words after --settings as entries of three numbers
// each (a word may hold more than one); a short last entry stays as it is,
// for work_settings to say so.
std::vector<std::string> settings_entries(std::span<const std::string_view> words);

// Which setting a word stands for, as the usage names it.
std::string_view setting_name(std::size_t word);

}  // namespace batch
