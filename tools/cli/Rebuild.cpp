// yomitor-cli rebuild [DIR]: the dictionary rebuild for the dictionaries in
// DIR (default: the tool's own folder), with one summary line each.
#include <cstdio>

#include "files/FileSystemObject.h"
#include "storage/DictionaryRebuild.h"
#include "tools/cli/Command.h"
#include "tools/cli/DictionaryOptions.h"
#include "tools/cli/RebuildReport.h"

namespace yomitor::cli {
namespace {

int RunRebuild(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: yomitor-cli rebuild [DIR]\n");
        return 2;
    }
    std::string dir = args.empty() ? ProgramFolder() : args[0];
    if (dir.empty() || dir.back() != '/') dir += '/';
    if (!files::FileSystemObject().FolderExists(dir)) {
        std::fprintf(stderr, "yomitor-cli rebuild: no folder %s\n", dir.c_str());
        return 1;
    }
    const auto lock = LockDictionaries(dir, "rebuild");
    if (!lock) return 1;
    return PrintRebuildReport(storage::RebuildDictionaries(dir), "rebuild");
}

const Registration kRebuild({"rebuild",
                             "rebuild [DIR]    rebuild qmtDICEE and qmtDICEJ from DIR/qmtDICDATA",
                             RunRebuild});

}  // namespace
}  // namespace yomitor::cli
