// yomitor-dictbuild: writes the dictionary sources (qmtDICDATA) from the
// open dictionaries that Debian packages.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "dictionaries/SourceBuilder.h"
#include "dictionaries/UserDictionaries.h"
#include "files/ComponentError.h"
#include "files/DictionaryLock.h"
#include "files/DictionaryNames.h"

namespace {

constexpr const char* kUsage =
    "usage: yomitor-dictbuild --out DIR [--freedict PATH-WITHOUT-EXT] [--edict PATH] [--wordnet "
    "PATH-WITHOUT-EXT]\n"
    "                         [--wordnet-dict FOLDER] [--enamdict PATH] [--no-forms]\n"
    "                         [--no-function-words] [--no-names]\n"
    "Writes DIR/qmtDICDATA/{qmtDICEJ.txt,qmtDICEE.txt,schema.ini,SOURCES.txt}.\n"
    "Defaults: --freedict /usr/share/dictd/freedict-eng-jpn --edict /usr/share/edict/edict\n"
    "          --wordnet /usr/share/dictd/wn --wordnet-dict /usr/share/wordnet (form rows)\n"
    "          --enamdict /usr/share/edict/enamdict (katakana readings of names)\n";

constexpr const char* kDefaultEnamdict = "/usr/share/edict/enamdict";

}  // namespace

int main(int argc, char** argv) {
    yomitor::dictionaries::BuildOptions options;
    options.enamdictPath = kDefaultEnamdict;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (flag == "--no-forms") {
            options.wordnetDictFolder.clear();
            continue;
        }
        if (flag == "--no-function-words") {
            options.functionWords = false;
            continue;
        }
        if (flag == "--no-names") {
            options.enamdictPath.clear();
            continue;
        }
        std::string* target = flag == "--out"            ? &options.outDir
                              : flag == "--freedict"     ? &options.freedictBase
                              : flag == "--edict"        ? &options.edictPath
                              : flag == "--wordnet"      ? &options.wordnetBase
                              : flag == "--wordnet-dict" ? &options.wordnetDictFolder
                              : flag == "--enamdict"     ? &options.enamdictPath
                                                         : nullptr;
        if (target == nullptr || i + 1 >= argc) {
            std::cerr << "yomitor-dictbuild: "
                      << (target ? "missing value for " : "unknown argument ") << flag << "\n"
                      << kUsage;
            return 2;
        }
        *target = argv[++i];
    }
    // The names are a help, not a source the dictionaries need: without the
    // package the tables are made without them.
    if (options.enamdictPath == kDefaultEnamdict && !std::filesystem::exists(kDefaultEnamdict)) {
        std::cerr << "yomitor-dictbuild: " << kDefaultEnamdict
                  << " is missing (Debian package enamdict): no name rows\n";
        options.enamdictPath.clear();
    }
    if (options.outDir.empty()) {
        std::cerr << "yomitor-dictbuild: --out DIR is required\n" << kUsage;
        return 2;
    }
    try {
        // The sources are written and merged under the lock every change of
        // the dictionaries holds, so no add-dictionary or rebuild runs between.
        // A folder not made yet has no change running in it; nothing is
        // made before the sources are read.
        const std::string sources =
            (std::filesystem::path(options.outDir) / yomitor::files::kDictionarySourceFolder)
                .string();
        std::error_code ignored;
        const bool there = std::filesystem::is_directory(sources, ignored);
        yomitor::files::DictionaryLock lock(there ? sources : "", std::chrono::minutes(10), [&] {
            std::cerr << "yomitor-dictbuild: waiting for another change of the dictionaries in "
                      << sources << " to finish...\n";
        });
        if (!lock.Held()) {
            std::cerr << "yomitor-dictbuild: " << yomitor::files::DictionariesBusyMessage(sources)
                      << "\n";
            return 1;
        }
        const auto result = yomitor::dictionaries::BuildDictionarySources(options);
        std::cout << "wrote " << result.sourceFolder << ": qmtDICEJ.txt "
                  << result.englishJapaneseRows << " rows (" << result.englishJapaneseFormRows
                  << " form rows, " << result.nameRows << " name rows), qmtDICEE.txt "
                  << result.englishEnglishRows << " rows (" << result.englishEnglishFormRows
                  << " form rows), " << result.bytesWritten << " bytes\n";
        // The users' dictionaries in qmtDICDATA/user/ join the fresh tables again.
        const size_t merged =
            yomitor::dictionaries::MergeUserDictionariesAfterBuild(result.sourceFolder);
        if (merged > 0)
            std::cout << "merged " << merged << " user dictionaries into the sources again\n";
        return 0;
    } catch (const yomitor::ComponentError& error) {
        std::cerr << "yomitor-dictbuild: " << error.what() << "\n";
        return 1;
    }
}
