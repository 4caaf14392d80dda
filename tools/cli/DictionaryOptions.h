// What the user-dictionary commands of yomitor-cli share: the program
// folder option and the source folder in it.
#pragma once

#include <string>
#include <vector>

namespace yomitor::cli {

struct DictionaryCommandLine {
    std::string programFolder;  // ends in '/'
    bool englishEnglish = false;
    bool first = false;
    std::vector<std::string> operands;
};

// Reads --dir DIR and, where allowed, --english-english and --first; the
// rest are operands ("--" ends the options). False on an unknown option.
bool ParseDictionaryCommandLine(const std::vector<std::string>& args, bool placeOptions,
                                DictionaryCommandLine& line);

// The program folder's dictionary source folder, "qmtDICDATA".
std::string SourceFolderOf(const std::string& programFolder);

}  // namespace yomitor::cli
