// yomitor-cli rebuild [DIR]: the dictionary rebuild for the dictionaries in
// DIR (default: the tool's own folder), with one summary line each.
#include <cstdio>

#include "files/FileSystemObject.h"
#include "storage/DictionaryRebuild.h"
#include "tools/cli/Command.h"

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
    const storage::RebuildReport report = storage::RebuildDictionaries(dir);
    if (report.stoppedEarly) {
        std::fprintf(stderr, "yomitor-cli rebuild: stopped before creating any dictionary: %s\n",
                     report.stopReason.c_str());
        return 1;
    }
    int status = 0;
    for (const storage::DictionaryOutcome& d : report.dictionaries) {
        if (!d.fileCreated) {
            std::printf("%s: not created: %s\n", d.name.c_str(), d.error.c_str());
            status = 1;
        } else if (!d.tableCreated) {
            std::printf("%s: created without its table: %s\n", d.name.c_str(), d.error.c_str());
            status = 1;
        } else if (!d.sourcePresent) {
            std::printf("%s: 0 rows (no source qmtDICDATA/%s.txt)\n", d.name.c_str(), d.name.c_str());
        } else if (!d.filled) {
            std::printf("%s: %lld rows; the source could not be loaded: %s\n", d.name.c_str(), d.rowCount,
                        d.error.c_str());
            status = 1;
        } else {
            std::printf("%s: %lld rows\n", d.name.c_str(), d.rowCount);
        }
    }
    return status;
}

const Registration kRebuild({"rebuild", "rebuild [DIR]    rebuild qmtDICEE and qmtDICEJ from DIR/qmtDICDATA", RunRebuild});

}  // namespace
}  // namespace yomitor::cli
