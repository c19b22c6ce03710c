/*
 * Builds a static table on the first call and hands out the same vector after that, counting in
 * whole hundredths so that text and value come from one integer and no rounding error adds up.
 */
#include "support/two_decimal_entries.hpp"

#include <cmath>

#include "calculator/screen_texts.hpp"

namespace test_support {

const std::vector<two_decimal_entry>& two_decimal_entries() {
    static const std::vector<two_decimal_entry> entries = [] {
        const auto first = static_cast<int>(std::lround(calculator::lowest_entry * 100));
        const auto limit = static_cast<int>(std::lround(calculator::entry_limit * 100));  // not itself accepted
        std::vector<two_decimal_entry> all;
        all.reserve(static_cast<std::size_t>(limit - first));
        for (int hundredths = first; hundredths < limit; ++hundredths) {
            std::string text = std::to_string(hundredths / 100) + '.';
            // Tenths, then hundredths: 270 gives "2.", then 27 % 10 = 7 and 270 % 10 = 0, so
            // "2.70".
            text += static_cast<char>('0' + hundredths / 10 % 10);
            text += static_cast<char>('0' + hundredths % 10);
            all.push_back({hundredths, std::move(text), hundredths / 100.0});
        }
        return all;
    }();
    return entries;
}

}  // namespace test_support
