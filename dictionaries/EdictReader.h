// Reader of EDICT, the Japanese-English dictionary file: EUC-JP, one entry a
// line, "KANJI [KANA] /(pos) (1) gloss/gloss/(2) gloss/.../(P)/" or
// "KANA /gloss/.../" for words written in kana.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::dictionaries {

struct EdictSense {
    std::vector<std::string> tags;     // pos and usage tags: "v5r", "vi", "uk", "arch", ...
    std::vector<std::string> glosses;  // English, leading tags removed
};

struct EdictEntry {
    std::string word;     // the written form (kanji, or kana)
    std::string reading;  // kana; empty when the word is itself in kana
    bool common = false;  // marked (P)
    std::vector<EdictSense> senses;
    size_t order = 0;  // position in the file, for stable ordering
};

// One UTF-8 line. Lines that are not entries (the file's header line, empty
// lines, lines without glosses) give nothing.
std::optional<EdictEntry> ParseEdictLine(std::string_view line);

// Every entry of an EDICT text already in UTF-8.
std::vector<EdictEntry> ParseEdict(std::string_view utf8Text);

// Reads the EUC-JP file at path, converting it to UTF-8 through iconv; bytes
// that are not EUC-JP become U+FFFD. Raises ComponentError when the file
// cannot be read.
std::vector<EdictEntry> ReadEdictFile(const std::string& path);

// True for EDICT's part-of-speech tags of verbs ("v1", "v5r", "vs-s", "vt",
// ...), false for every other tag ("vulg" included).
bool IsVerbTag(std::string_view tag);

}  // namespace yomitor::dictionaries
