// yomitor-cli wordbook: the word book on standard output, one stored lookup
// a line, oldest first, as Anki's tab-separated text or as CSV.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/Output.h"
#include "history/WordBookExport.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {
namespace {

constexpr const char* kUsage =
    "usage: yomitor-cli wordbook [--dir DIR] [--format tsv|csv] [--since DATE]\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int RunWordBook(const std::vector<std::string>& args) {
    std::string dir = ProgramFolder();
    history::WordBookFormat format = history::WordBookFormat::Tsv;
    std::string since;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return Usage();
        const std::string& value = args[i + 1];
        if (args[i] == "--dir") {
            dir = value;
            if (dir.empty() || dir.back() != '/') dir += '/';
        } else if (args[i] == "--format") {
            const auto parsed = history::ParseWordBookFormat(value);
            if (!parsed) return Usage();
            format = *parsed;
        } else if (args[i] == "--since") {
            const auto parsed = history::ParseSinceDate(value);
            if (!parsed) {
                std::fprintf(
                    stderr,
                    "yomitor-cli wordbook: \"%s\" is not a date (YYYY-MM-DD [HH:MM[:SS]])\n",
                    value.c_str());
                return 2;
            }
            since = *parsed;
        } else {
            return Usage();
        }
        ++i;
    }
    RequireReadableFolder(dir);
    // Entry by entry as it is read; a write that fails (a full disk) ends
    // the run with its message and status 1 (main reports what is raised).
    files::DescriptorOutput output(STDOUT_FILENO, "standard output");
    history::WriteWordBook(dir, format, since, output);
    output.Flush();
    return 0;
}

const Registration kWordBook(
    {"wordbook",
     "wordbook [--dir DIR] [--format tsv|csv] [--since DATE]   the word book for "
     "flash cards (UTF-8; tsv is Anki's)",
     RunWordBook});

}  // namespace
}  // namespace yomitor::cli
