// Command-line options of the user-dictionary commands.
#include "tools/cli/DictionaryOptions.h"

#include "files/DictionaryNames.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {

bool ParseDictionaryCommandLine(const std::vector<std::string>& args, bool placeOptions,
                                DictionaryCommandLine& line) {
    line.programFolder = ProgramFolder();
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            return false;
        }
    }
    return true;
}

std::string SourceFolderOf(const std::string& programFolder) {
    return programFolder + files::kDictionarySourceFolder;
}

}  // namespace yomitor::cli
