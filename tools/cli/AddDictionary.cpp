// yomitor-cli add-dictionary: joins users' dictionaries (StarDict, dictd,
// "■" text, TSV/CSV) to the program's dictionary sources and rebuilds the
// dictionaries from them, as "辞書修復" would.
#include <chrono>
#include <cstdio>

#include "dictionaries/UserDictionaries.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "storage/DictionaryRebuild.h"
#include "tools/cli/Command.h"
#include "tools/cli/DictionaryOptions.h"
#include "tools/cli/RebuildReport.h"

namespace yomitor::cli {
namespace {

constexpr const char* kUsage =
    "usage: yomitor-cli add-dictionary [--english-english] [--first] [--dir DIR] FILE...\n"
    "Copies each dictionary into DIR/qmtDICDATA/user/, merges its entries into qmtDICEJ.txt\n"
    "(qmtDICEE.txt with --english-english) after the built-in entries of each headword\n"
    "(before them with --first), and rebuilds the dictionaries.\n"
    "FILE: a StarDict .ifo, a dictd .index, a \"■\" text file, or a TSV/CSV word list.\n";

void PrintAdded(const dictionaries::AddedDictionary& added) {
    const dictionaries::ManifestEntry& entry = added.entry;
    std::printf("added %s (%s%s%s) to %s: %zu rows, %s the built-in entries of each headword\n",
                entry.name.c_str(), added.format.c_str(), added.title.empty() ? "" : ", ",
                added.title.c_str(), entry.target.c_str(), added.rows,
                entry.first ? "before" : "after");
    if (added.skipped > 0)
        std::printf("  %zu records without a headword or text left out\n", added.skipped);
}

int RunAddDictionary(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    DictionaryCommandLine line;
    if (!ParseDictionaryCommandLine(args, true, line) || line.operands.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!files::FileSystemObject().FolderExists(line.programFolder)) {
        std::fprintf(stderr, "yomitor-cli add-dictionary: no folder %s\n",
                     line.programFolder.c_str());
        return 1;
    }
    std::vector<dictionaries::AddedDictionary> added;
    const auto lock = LockDictionaries(line.programFolder, "add-dictionary");
    if (!lock) return 1;
    try {
        added = dictionaries::AddUserDictionaries(SourceFolderOf(line.programFolder), line.operands,
                                                  {line.englishEnglish, line.first});
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "yomitor-cli add-dictionary: %s\nNothing was changed.\n",
                     error.what());
        return 1;
    }
    size_t rows = 0;
    for (const auto& dictionary : added) {
        PrintAdded(dictionary);
        rows += dictionary.rows;
    }
    const int status =
        PrintRebuildReport(storage::RebuildDictionaries(line.programFolder), "add-dictionary");
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    std::printf("%zu rows added in %.2f s\n", rows, taken.count());
    return status;
}

const Registration kAddDictionary({"add-dictionary",
                                   "add-dictionary [--english-english] [--first] [--dir DIR] "
                                   "FILE...   join a user's dictionary and rebuild",
                                   RunAddDictionary});

}  // namespace
}  // namespace yomitor::cli
