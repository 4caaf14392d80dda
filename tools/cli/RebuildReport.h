// The lines yomitor-cli prints for a dictionary rebuild, shared by the
// commands that rebuild.
#pragma once

#include "storage/DictionaryRebuild.h"

namespace yomitor::cli {

// Prints one summary line a dictionary (standard output) or why the rebuild
// stopped (standard error, after "yomitor-cli COMMAND: "). Returns the exit
// status: 0 when every dictionary was made anew and filled from a source
// that was there or is empty for want of one, 1 otherwise (a dictionary
// kept as it was included).
int PrintRebuildReport(const storage::RebuildReport& report, const char* command);

}  // namespace yomitor::cli
