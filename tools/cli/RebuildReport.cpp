// The lines yomitor-cli prints for a dictionary rebuild.
#include "tools/cli/RebuildReport.h"

#include <cstdio>

namespace yomitor::cli {

// Prints one line for each dictionary of a finished rebuild and returns the command's exit status.
// A rebuild that stopped early gets only its reason on standard error and status 1. Otherwise the
// first test that fits an outcome decides its line, so the order of the tests matters: a kept
// dictionary is reported as kept whatever its other flags say.
int PrintRebuildReport(const storage::RebuildReport& report, const char* command) {
    if (report.stoppedEarly) {
        std::fprintf(stderr, "yomitor-cli %s: nothing was rebuilt: %s\n", command,
                     report.stopReason.c_str());
        return 1;
    }
    int status = 0;
    for (const storage::DictionaryOutcome& d : report.dictionaries) {
        if (d.kept) {
            std::printf("%s: kept as it was, %lld rows: %s\n", d.name.c_str(), d.rowCount,
                        d.error.c_str());
            status = 1;
        } else if (!d.fileCreated) {
            std::printf("%s: not created: %s\n", d.name.c_str(), d.error.c_str());
            status = 1;
        } else if (!d.tableCreated) {
            std::printf("%s: created without its table: %s\n", d.name.c_str(), d.error.c_str());
            status = 1;
        } else if (!d.sourcePresent) {
            // A missing source is no failure: the dictionary has its table with 0 rows, and status
            // is left as it was.
            std::printf("%s: 0 rows (no source qmtDICDATA/%s.txt)\n", d.name.c_str(),
                        d.name.c_str());
        } else if (!d.filled) {
            std::printf("%s: %lld rows; the source could not be loaded: %s\n", d.name.c_str(),
                        d.rowCount, d.error.c_str());
            status = 1;
        } else {
            std::printf("%s: %lld rows\n", d.name.c_str(), d.rowCount);
        }
    }
    return status;
}

}  // namespace yomitor::cli
