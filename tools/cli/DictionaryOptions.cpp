// Command-line options of the user-dictionary commands.
#include "tools/cli/DictionaryOptions.h"

#include <cstdio>

#include "files/DictionaryNames.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {

// Turns command arguments into a DictionaryCommandLine and takes the lock under which dictionaries
// are changed. Parsing gives the program folder its trailing slash; SourceFolderOf joins the
// folder name to it as plain text, and LockDictionaries locks the path that results, so both need
// that slash.
bool ParseDictionaryCommandLine(const std::vector<std::string>& args, bool placeOptions,
                                DictionaryCommandLine& line) {
    line.programFolder = ProgramFolder();
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument is an operand too. After "--" so is one that begins with '-', such as
        // a file named "-x.txt".
        if (operandsOnly || arg.empty() || arg[0] != '-') {
            line.operands.push_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--dir" && i + 1 < args.size()) {
            line.programFolder = args[++i];
            if (line.programFolder.empty() || line.programFolder.back() != '/')
                line.programFolder += '/';
        } else if (placeOptions && arg == "--english-english") {
            line.englishEnglish = true;
        } else if (placeOptions && arg == "--first") {
            line.first = true;
        } else {
            // Also reached by --dir with no folder after it, and by the place options when
            // placeOptions is false.
            return false;
        }
    }
    return true;
}

std::string SourceFolderOf(const std::string& programFolder) {
    return programFolder + files::kDictionarySourceFolder;
}

std::unique_ptr<files::DictionaryLock> LockDictionaries(const std::string& programFolder,
                                                        const char* command) {
    const std::string sources = SourceFolderOf(programFolder);
    auto lock = std::make_unique<files::DictionaryLock>(sources, std::chrono::minutes(10), [&] {
        std::fprintf(stderr,
                     "yomitor-cli %s: waiting for another change of the dictionaries in %s to "
                     "finish...\n",
                     command, sources.c_str());
    });
    // A DictionaryLock object can exist without holding the lock; callers get null then and need
    // not ask Held() themselves.
    if (lock->Held()) return lock;
    std::fprintf(stderr, "yomitor-cli %s: %s\nNothing was changed.\n", command,
                 files::DictionariesBusyMessage(sources).c_str());
    return nullptr;
}

}  // namespace yomitor::cli
