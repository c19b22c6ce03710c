// Replays fuzz inputs without libFuzzer: every file in the directories (or the
// files) named on the command line goes once through LLVMFuzzerTestOneInput, in
// name order. A fault shows as the sanitizers' report or the target's abort; a
// directory that does not exist holds no inputs yet and is skipped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& where) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(where)) {
        files.push_back(where);
    } else if (std::filesystem::is_directory(where)) {
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            const bool hidden = entry.path().filename().string().starts_with(".");
            if (entry.is_regular_file() && !hidden) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
    }
    return files;
}

std::vector<std::uint8_t> contents_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& file : inputs_in(argv[i])) {
            std::printf("%s\n", file.string().c_str());
            std::fflush(stdout);  // names the input if it brings the process down
            const auto bytes = contents_of(file);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    return replayed == 0 ? 1 : 0;
}
