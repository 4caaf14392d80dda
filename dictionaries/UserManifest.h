// The list of users' dictionaries kept in qmtDICDATA/user/dictionaries.tsv:
// one line a dictionary, in the order they were added (the order their rows
// follow each other under one headword), with the dictionary source they
// join and their place there. Each one's files lie in user/NAME/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/UserDictionaryFiles.h"
#include "files/DictionaryNames.h"

namespace yomitor::dictionaries {

inline constexpr const char* kUserFolder = "user";
inline constexpr const char* kManifestFile = "dictionaries.tsv";
inline constexpr const char* kEnglishJapanese = files::kEnglishJapaneseDictionary;
inline constexpr const char* kEnglishEnglish = files::kEnglishEnglishDictionary;

struct ManifestEntry {
    std::string name;    // user/NAME/ holds the files
    std::string target;  // "qmtDICEJ" or "qmtDICEE"
    bool first = false;  // its rows before the built-in rows of a headword
    UserFormat format = UserFormat::Text;
    std::string file;  // the main file's name in user/NAME/
};

// The entries of the manifest's text ('#' lines are comments). Raises
// ComponentError naming `name` for a line that is not five tab-separated
// fields with a known dictionary, place and format, for a name or file that
// could lead out of its folder, and for a name given twice.
std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& name);

// The manifest's text, with a comment line saying what it is.
std::string FormatManifest(const std::vector<ManifestEntry>& entries);

}  // namespace yomitor::dictionaries
