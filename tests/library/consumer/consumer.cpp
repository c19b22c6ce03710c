// The same as consumer.c from C++, built through find_package(partialshift):
// each line of standard input as the plain-text mode's TSV shows it.
#include <partialshift/partialshift.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        partialshift_settings s{};
        if (partialshift_settings_for_text(line.data(), line.size(), &s) != PARTIALSHIFT_ACCEPTED) continue;
        std::printf("%s\t%d\t%+d\t%+d\n", line.c_str(), s.base_harm, s.transpose, s.detune);
    }
    return partialshift_interface_version() == PARTIALSHIFT_INTERFACE_VERSION ? 0 : 1;
}
