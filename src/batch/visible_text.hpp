#pragma once
// Entries as they may be shown on a terminal: whatever a person typed or a
// file held, nothing of it reaches the terminal as a control sequence. Every
// byte that would act rather than show (the control characters, the
// characters that show nothing or reorder or break lines, and bytes that are
// not UTF-8) is
// written as \xHH, and a backslash as \\, so that the form can be told from
// text that only looks like it.
#include <cstddef>
#include <string>
#include <string_view>

#include "batch/output_buffer.hpp"

namespace batch {

// Appends `text` in its visible form. With `most_characters` given, only that
// many characters of it (an escaped byte is one) and then "..." when more
// follow; `more_follows` adds the "..." in any case (the text is the start of
// a longer one).
void append_visible(std::string& out, std::string_view text, std::size_t most_characters = std::string_view::npos,
                    bool more_follows = false);
void append_visible(output_buffer& out, std::string_view text, std::size_t most_characters = std::string_view::npos,
                    bool more_follows = false);

// The length of the character that starts `text`: 1 to 4 for a UTF-8 sequence
// (no overlong forms, no surrogates, nothing beyond U+10FFFF), 0 for a byte
// that begins none.
std::size_t utf8_length(std::string_view text);

// The character at the start of `text` named for a message: 'x' for one that
// shows ('\\' for a backslash), "a space", "a tab", "a NUL" and the like for
// the common controls, "the control character \xHH" for the others, "the
// invisible character \xHH\xHH\xHH" for one that shows nothing or reorders
// text, "the byte \xHH" for one that is not UTF-8.
std::string character_name(std::string_view text);

}  // namespace batch
