// A program folder with the dictionaries scripts/run prepares, for the
// benchmarks that measure the program on the shipped dictionaries: the
// sources written by yomitor-dictbuild from the installed dictionary
// packages, then the rebuild. The caller removes the folder.
#pragma once

#include <cstdio>
#include <string>

#include "Fail.h"
#include "Programs.h"
#include "TempFolder.h"
#include "storage/DictionaryRebuild.h"

namespace yomitor::bench {

// The folder (with its trailing '/'), a temporary folder named for what it
// is for; stops the run when the builder or the rebuild fails.
inline std::string ShippedDictionaries(const std::string& dictbuild, const std::string& name) {
    TempFolder folder(name);
    Streams inherited;
    inherited.output.clear();
    inherited.error.clear();
    if (RunProgram({dictbuild, "--out", folder.Path()}, inherited).status != 0)
        Fail("yomitor-dictbuild failed");
    const auto report = storage::RebuildDictionaries(folder.Path());
    for (const auto& d : report.dictionaries) {
        if (!d.filled || d.rowCount == 0) Fail("the rebuild of " + d.name + " failed");
    }
    std::printf("dictionaries: %lld and %lld rows\n", report.dictionaries[0].rowCount,
                report.dictionaries[1].rowCount);
    folder.Keep();
    return folder.Path();
}

}  // namespace yomitor::bench
