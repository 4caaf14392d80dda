// What the user-dictionary commands of yomitor-cli share: the program
// folder option and the source folder in it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/DictionaryLock.h"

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

// The dictionary lock of programFolder for a command's whole run: waits
// for another change of the dictionaries to finish, saying so once on
// standard error ("yomitor-cli COMMAND: waiting ..."), for at most ten
// minutes. Null, after a message, when it could not be had; ComponentError
// passes through when a change left half made cannot be completed.
std::unique_ptr<files::DictionaryLock> LockDictionaries(const std::string& programFolder,
                                                        const char* command);

}  // namespace yomitor::cli
