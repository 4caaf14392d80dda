// yomitor-cli dictionaries: the users' dictionaries joined to the program's
// dictionary sources, in the order they were added, with their entry counts
// and the licences their files state.
#include <cstdio>

#include "dictionaries/UserDictionaries.h"
#include "files/ComponentError.h"
#include "tools/cli/Command.h"
#include "tools/cli/DictionaryOptions.h"

namespace yomitor::cli {
namespace {

// Prints one block for each user dictionary of the program folder, or a hint when there are none.
// RunDictionaries reads the options, has ListUserDictionaries read the source folder and hands
// each item to PrintListed. An item carries its own problem text, so an unreadable dictionary
// takes a single line and the rest still print.
void PrintListed(const dictionaries::ListedDictionary& item) {
    const dictionaries::ManifestEntry& entry = item.entry;
    if (!item.problem.empty()) {
        std::printf("%s: in %s, cannot be read: %s\n", entry.name.c_str(), entry.target.c_str(),
                    item.problem.c_str());
        return;
    }
    std::printf("%s: %zu entries in %s, %s the built-in entries (%s)\n", entry.name.c_str(),
                item.rows, entry.target.c_str(), entry.first ? "before" : "after",
                item.format.c_str());
    if (!item.title.empty()) std::printf("  title: %s\n", item.title.c_str());
    std::printf("  licence: %s\n",
                item.licence.empty() ? "not stated in its files" : item.licence.c_str());
}

int RunDictionaries(const std::vector<std::string>& args) {
    DictionaryCommandLine line;
    if (!ParseDictionaryCommandLine(args, false, line) || !line.operands.empty()) {
        std::fputs("usage: yomitor-cli dictionaries [--dir DIR]\n", stderr);
        return 2;
    }
    std::vector<dictionaries::ListedDictionary> listed;
    try {
        // A ComponentError here concerns the listing as a whole, so the command ends before
        // anything goes to standard output.
        listed = dictionaries::ListUserDictionaries(SourceFolderOf(line.programFolder));
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "yomitor-cli dictionaries: %s\n", error.what());
        return 1;
    }
    if (listed.empty())
        std::puts("no user dictionaries (yomitor-cli add-dictionary FILE adds one)");
    int status = 0;
    for (const auto& item : listed) {
        PrintListed(item);
        // An unreadable dictionary makes the exit status 1 without ending the loop: with the
        // second of three unreadable, the third still prints.
        if (!item.problem.empty()) status = 1;
    }
    // A flush that fails gives status 1 even when each dictionary was readable, so cut-off output
    // does not pass for success.
    return std::fflush(stdout) == 0 ? status : 1;
}

const Registration kDictionaries(
    {"dictionaries",
     "dictionaries [--dir DIR]   the users' dictionaries with entry counts and licences",
     RunDictionaries});

}  // namespace
}  // namespace yomitor::cli
