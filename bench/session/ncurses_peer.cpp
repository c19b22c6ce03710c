// The session benchmark's peer: a small ncurses program that draws the
// screens the real program drew, read from a file (session/screen_file.hpp),
// the first at once and each further one when a key is typed, as an ordinary
// ncurses program would: every cell put with its colour pair and blinking,
// the window's background the screen's commonest blank, the cursor placed or
// hidden, refresh(); endwin() after the last.
//
//   ncurses_peer SCREEN_FILE
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct cell {
    int fg = -1;
    int bg = -1;
    bool blink = false;
    std::string text;
};

struct page {
    int rows = 0;
    int columns = 0;
    int cursor_row = 1;
    int cursor_column = 1;
    bool cursor_visible = true;
    std::vector<cell> cells;
};

std::vector<page> read_screens(const char* file) {
    std::vector<page> screens;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream header(line);
        std::string word;
        page s;
        int visible = 1;
        header >> word >> s.rows >> s.columns >> s.cursor_row >> s.cursor_column >> visible;
        s.cursor_visible = visible != 0;
        for (int i = 0; i < s.rows * s.columns && std::getline(in, line); ++i) {
            std::istringstream fields(line);
            cell c;
            int blink = 0;
            fields >> c.fg >> c.bg >> blink;
            c.blink = blink != 0;
            c.text = line.substr(static_cast<std::size_t>(fields.tellg()) + 1);
            s.cells.push_back(c);
        }
        screens.push_back(std::move(s));
    }
    return screens;
}

class pairs {
public:
    short of(int fg, int bg) {
        const auto key = std::make_pair(fg, bg);
        const auto known = numbers_.find(key);
        if (known != numbers_.end()) return known->second;
        const auto n = static_cast<short>(numbers_.size() + 1);
        init_pair(n, static_cast<short>(fg), static_cast<short>(bg));
        numbers_.emplace(key, n);
        return n;
    }

private:
    std::map<std::pair<int, int>, short> numbers_;
};

void draw(const page& s, pairs& colours) {
    // The commonest blank as the background, so that ncurses can erase with it.
    std::map<std::pair<int, int>, int> blanks;
    for (const cell& c : s.cells) {
        if (c.text == " " && !c.blink) ++blanks[{c.fg, c.bg}];
    }
    std::pair<int, int> most{-1, -1};
    int most_count = 0;
    for (const auto& [colour, n] : blanks) {
        if (n > most_count) most = colour, most_count = n;
    }
    bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(colours.of(most.first, most.second)));
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const cell& shown = s.cells[static_cast<std::size_t>(r * s.columns + c)];
            wchar_t wide[4] = {};
            std::mbstate_t state{};
            const char* text = shown.text.c_str();
            std::mbsrtowcs(wide, &text, 3, &state);
            const short pair = colours.of(shown.fg, shown.bg);
            cchar_t glyph;
            setcchar(&glyph, wide, shown.blink ? A_BLINK : A_NORMAL, pair, nullptr);
            mvadd_wch(r, c, &glyph);  // the bottom-right cell is kept, though the cursor cannot pass it
        }
    }
    curs_set(s.cursor_visible ? 1 : 0);
    move(s.cursor_row - 1, s.cursor_column - 1);
    refresh();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ncurses_peer SCREEN_FILE\n");
        return 2;
    }
    const std::vector<page> screens = read_screens(argv[1]);
    std::setlocale(LC_ALL, "");
    initscr();
    start_color();
    use_default_colors();
    raw();
    noecho();
    nonl();
    pairs colours;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (i > 0) getch();
        draw(screens[i], colours);
    }
    endwin();
    return 0;
}
