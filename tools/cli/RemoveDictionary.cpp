// yomitor-cli remove-dictionary: takes a user's dictionary out of the
// program's dictionary sources again and rebuilds the dictionaries.
#include <cstdio>

#include "dictionaries/UserDictionaries.h"
#include "files/ComponentError.h"
#include "storage/DictionaryRebuild.h"
#include "tools/cli/Command.h"
#include "tools/cli/DictionaryOptions.h"
#include "tools/cli/RebuildReport.h"

namespace yomitor::cli {
namespace {

int RunRemoveDictionary(const std::vector<std::string>& args) {
    DictionaryCommandLine line;
    if (!ParseDictionaryCommandLine(args, false, line) || line.operands.size() != 1) {
        std::fputs("usage: yomitor-cli remove-dictionary [--dir DIR] NAME\n", stderr);
        return 2;
    }
    dictionaries::ManifestEntry removed;
    const auto lock = LockDictionaries(line.programFolder, "remove-dictionary");
    if (!lock) return 1;
    try {
        removed = dictionaries::RemoveUserDictionary(SourceFolderOf(line.programFolder),
                                                     line.operands[0]);
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "yomitor-cli remove-dictionary: %s\nNothing was changed.\n",
                     error.what());
        return 1;
    }
    std::printf("removed %s from %s\n", removed.name.c_str(), removed.target.c_str());
    return PrintRebuildReport(storage::RebuildDictionaries(line.programFolder),
                              "remove-dictionary");
}

const Registration kRemoveDictionary(
    {"remove-dictionary",
     "remove-dictionary [--dir DIR] NAME   take a user's dictionary out and rebuild",
     RunRemoveDictionary});

}  // namespace
}  // namespace yomitor::cli
