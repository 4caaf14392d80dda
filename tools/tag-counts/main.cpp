// yomitor-tag-count-table: writes the table of WordNet's tag counts that the
// sense step builds in, from WordNet's cntlist.rev (Debian wordnet-base):
// for every lemma, how often its senses of each part of speech were met in
// WordNet's tagged texts. Lines "lemma%P:..:.. sense count", P 1 noun, 2
// verb, 3 and 5 adjective, 4 adverb; multi-word lemmas keep their "_".
// usage: yomitor-tag-count-table CNTLIST.REV OUT.inc
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: yomitor-tag-count-table CNTLIST.REV OUT.inc\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "yomitor-tag-count-table: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, std::array<uint32_t, 4>> counts;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::string sense;
        uint32_t count = 0;
        if (!(fields >> key >> sense >> count)) continue;
        const size_t percent = key.find('%');
        if (percent == std::string::npos || percent == 0 || percent + 1 >= key.size()) continue;
        int pos = -1;
        switch (key[percent + 1]) {
            case '1':
                pos = 0;
                break;
            case '2':
                pos = 1;
                break;
            case '3':
            case '5':
                pos = 2;
                break;
            case '4':
                pos = 3;
                break;
            default:
                continue;
        }
        std::string lemma = key.substr(0, percent);
        bool plain = true;
        for (char c : lemma) {
            if (!((c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '\'')) plain = false;
        }
        if (!plain) continue;
        counts[lemma][static_cast<size_t>(pos)] += count;
    }
    std::ofstream out(argv[2]);
    out << "// Made by yomitor-tag-count-table from WordNet 3.0's cntlist.rev; WordNet licence.\n";
    for (const auto& [lemma, c] : counts) {
        if (c[0] + c[1] + c[2] + c[3] == 0) continue;
        out << "{\"" << lemma << "\", {" << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3]
            << "}},\n";
    }
    if (!out) {
        std::fprintf(stderr, "yomitor-tag-count-table: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
