// yomitor-cli history: the stored search history, oldest first, one
// "time<TAB>word" line an entry.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/Output.h"
#include "history/HistoryListing.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {
namespace {

int RunHistory(const std::vector<std::string>& args) {
    std::string dir = ProgramFolder();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dir" && i + 1 < args.size()) {
            dir = args[++i];
            if (dir.empty() || dir.back() != '/') dir += '/';
            continue;
        }
        std::fprintf(stderr, "usage: yomitor-cli history [--dir DIR]\n");
        return 2;
    }
    RequireReadableFolder(dir);
    // Entry by entry as it is read, through one reused line; a write that
    // fails ends the run with its message and status 1.
    files::DescriptorOutput output(STDOUT_FILENO, "standard output");
    std::string line;
    history::ForEachHistoryEntry(dir, [&](const history::HistoryEntry& entry) {
        line.clear();
        history::AppendHistoryLine(entry, line);
        output.Write(line);
    });
    output.Flush();
    return 0;
}

const Registration kHistory(
    {"history", "history [--dir DIR]   the search history, oldest first: time<TAB>word",
     RunHistory});

}  // namespace
}  // namespace yomitor::cli
