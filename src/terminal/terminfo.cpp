#include "terminal/terminfo.hpp"

#include <pthread.h>

#include <cstddef>

// ncurses' low-level terminfo interface (libtinfo). Its header defines a
// macro for every capability name, so it comes last and alone.
#include <curses.h>
#include <term.h>

namespace terminal {
namespace {

// Several times what reading the largest entries takes.
constexpr std::size_t reading_stack_size = 1 << 20;

struct reading {
    const char* term = nullptr;
    terminal_description found;
};

void read_entry(reading& r) {
    int error = 0;
    // -1: no file descriptor; the entry alone is read, no size asked.
    if (setupterm(r.term, -1, &error) != OK) return;
    r.found.erases_in_background = tigetflag("bce") > 0;
    char* const cup = tigetstr("cup");
    r.found.moves_cursor = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
}

extern "C" void* read_entry_on_thread(void* r) {
    read_entry(*static_cast<reading*>(r));
    return nullptr;
}

}  // namespace

terminal_description describe_terminal(const char* term) {
    reading r;
    r.term = term;
    if (term == nullptr || *term == '\0') return r.found;
    pthread_attr_t attributes;
    pthread_t thread;
    bool read_apart = false;
    if (pthread_attr_init(&attributes) == 0) {
        read_apart = pthread_attr_setstacksize(&attributes, reading_stack_size) == 0 &&
                     pthread_create(&thread, &attributes, read_entry_on_thread, &r) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (read_apart) pthread_join(thread, nullptr);
    else read_entry(r);  // no thread to be had: on this stack, which is usually enough
    return r.found;
}

}  // namespace terminal
