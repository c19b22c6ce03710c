#pragma once
// Where the calculator called a console operation: its source line is the
// call-site counter that an error report names.
//
// std::source_location where the standard library has it; otherwise (clang 14
// with libstdc++ 12 or libc++ 14, emscripten) the same line from
// __builtin_LINE(), which both compilers evaluate at the call when it stands in
// a default argument, as std::source_location::current() does.
#include <cstdint>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace console {

#if defined(__cpp_lib_source_location)
using call_site = std::source_location;
#else
class call_site {
public:
    static constexpr call_site current(std::uint_least32_t line = __builtin_LINE()) noexcept {
        call_site site;
        site.line_ = line;
        return site;
    }
    constexpr std::uint_least32_t line() const noexcept { return line_; }

private:
    std::uint_least32_t line_ = 0;
};
#endif

}  // namespace console
