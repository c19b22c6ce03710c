#pragma once
// The bits of a value as another type of the same size, as std::bit_cast
// gives them; through the compiler's builtin, since not every standard library
// we build with has std::bit_cast yet (emscripten's libc++).
namespace numbers {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

}  // namespace numbers
