// The words the benchmarks look up: runs of ASCII letters of the licence
// texts Debian ships, lower-cased, in reading order (the files sorted by name).
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yomitor::bench {

// The first count runs of at least minLetters letters.
inline std::vector<std::string> LicenceWords(std::size_t count, std::size_t minLetters = 1) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator("/usr/share/common-licenses"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::size_t least = std::max<std::size_t>(minLetters, 1);
    std::vector<std::string> words;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string word;
        char c;
        while (words.size() < count && in.get(c)) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
            if (c >= 'a' && c <= 'z') {
                word += c;
                continue;
            }
            if (word.size() >= least) words.push_back(word);
            word.clear();
        }
        if (word.size() >= least && words.size() < count) words.push_back(word);
        if (words.size() >= count) break;
    }
    return words;
}

}  // namespace yomitor::bench
