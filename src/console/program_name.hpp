#pragma once
// The program's name, which begins each line it writes on standard error
// (outside the console's numbered run-time errors): "partialshift: ...".
#include <string>
#include <string_view>

namespace console {

inline constexpr std::string_view program_name = "partialshift";

// "partialshift: <what>" and a line end.
inline std::string program_message(std::string_view what) {
    std::string line(program_name);
    line += ": ";
    line += what;
    line += '\n';
    return line;
}

}  // namespace console
