// A program folder with the dictionaries scripts/run prepares, for the
// benchmarks that measure clicks on the shipped dictionaries: the sources
// written by yomitor-dictbuild from the installed dictionary packages, then
// the rebuild. The caller removes the folder.
#pragma once

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "storage/DictionaryRebuild.h"

extern char** environ;

namespace yomitor::bench {

// The folder (with its trailing '/'), made under the temporary folder with
// the name's prefix; stops the run when the builder or the rebuild fails.
inline std::string ShippedDictionaries(const std::string& dictbuild, const std::string& prefix) {
    std::string folder = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::exit(1);
    }
    folder += "/";
    std::vector<std::string> args = {dictbuild, "--out", folder};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "yomitor-dictbuild failed\n");
        std::exit(1);
    }
    const auto report = storage::RebuildDictionaries(folder);
    for (const auto& d : report.dictionaries) {
        if (!d.filled || d.rowCount == 0) {
            std::fprintf(stderr, "the rebuild of %s failed\n", d.name.c_str());
            std::exit(1);
        }
    }
    std::printf("dictionaries: %lld and %lld rows\n", report.dictionaries[0].rowCount,
                report.dictionaries[1].rowCount);
    return folder;
}

}  // namespace yomitor::bench
