// yomitor-cli history: the stored search history, oldest first, one
// "time<TAB>word" line an entry.
#include <cstdio>
#include <string>
#include <vector>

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
    const std::string listing = history::FormatHistoryListing(history::ReadHistoryListing(dir));
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const Registration kHistory(
    {"history", "history [--dir DIR]   the search history, oldest first: time<TAB>word",
     RunHistory});

}  // namespace
}  // namespace yomitor::cli
