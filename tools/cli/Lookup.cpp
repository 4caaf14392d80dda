// yomitor-cli lookup: the result text of the word lookup, byte for byte as
// the popup is given it, for words on the command line or one a line on
// standard input.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/DictionaryNames.h"
#include "files/FileSystemObject.h"
#include "lookup/EntryQueries.h"
#include "lookup/GuessMark.h"
#include "lookup/LookupDriver.h"
#include "storage/Database.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {
namespace {

constexpr int kStatusNoData = 1;
constexpr int kStatusUsage = 2;
constexpr int kStatusDatabaseError = 3;

constexpr const char* kUsage =
    "usage: yomitor-cli lookup [--dir DIR] [--english-english] [--idioms] [--first-headwords] "
    "WORD...\n"
    "       yomitor-cli lookup [--dir DIR] [--english-english] [--idioms] [--first-headwords] "
    "--batch < WORDS\n"
    "Prints each word's result text; \"NoData\" on standard error for a word not found,\n"
    "and a note on standard error when the first entry is only a near word (a guess).\n"
    "--first-headwords prints instead one line a word: word, first headword and where\n"
    "it comes from (word, rule, without-prefix, guess or none), tab separated.\n"
    "Exit status: 0 all found, 1 some not found, 2 a refused word or bad usage,\n"
    "3 a database failure (also a missing or damaged dictionary).\n";

struct Options {
    std::string dir;
    bool englishEnglish = false;
    bool idioms = false;
    bool batch = false;
    bool firstHeadwords = false;
    std::vector<std::string> words;
};

// Parses the arguments; false on bad usage.
bool ParseOptions(const std::vector<std::string>& args, Options& options) {
    options.dir = ProgramFolder();
    bool wordsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (wordsOnly || arg.empty() || arg[0] != '-') {
            options.words.push_back(arg);
        } else if (arg == "--") {
            wordsOnly = true;
        } else if (arg == "--dir" && i + 1 < args.size()) {
            options.dir = args[++i];
            if (options.dir.empty() || options.dir.back() != '/') options.dir += '/';
        } else if (arg == "--english-english") {
            options.englishEnglish = true;
        } else if (arg == "--idioms") {
            options.idioms = true;
        } else if (arg == "--batch") {
            options.batch = true;
        } else if (arg == "--first-headwords") {
            options.firstHeadwords = true;
        } else {
            return false;
        }
    }
    return options.batch ? options.words.empty() : !options.words.empty();
}

// The word as a click would give it: A to Z lowered. Empty when anything
// but letters a to z remains, since the dictionary statements take the word
// unescaped.
std::string AsLookupWord(const std::string& text) {
    std::string word = text;
    for (char& byte : word) {
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    }
    if (word.empty() || !lookup::IsLookupWord(word)) return {};
    return word;
}

void Refuse(const std::string& text) {
    std::fprintf(stderr,
                 "yomitor-cli lookup: refused \"%s\": a word holds only the letters a to z\n",
                 text.c_str());
}

// The chosen dictionary, there and with its table. Without it every word
// would be "NoData", which the status keeps for words the dictionary lacks:
// a missing or damaged dictionary is a database failure (the window, by
// design, shows "NoData" then).
bool DictionaryUsable(const Options& options) {
    const std::string path =
        options.dir + (options.englishEnglish ? files::kEnglishEnglishDictionary
                                              : files::kEnglishJapaneseDictionary);
    std::string problem;
    if (!files::FileSystemObject().FileExists(path)) {
        problem = "there is no such file";
    } else {
        try {
            storage::Connection connection;
            connection.Open(storage::ConnectionString(path));
            storage::Recordset table;
            table.Open("tbl00", connection);
            return true;
        } catch (const ComponentError& error) {
            problem = error.what();
        }
    }
    std::fprintf(stderr, "yomitor-cli lookup: the dictionary %s cannot be used: %s\n", path.c_str(),
                 problem.c_str());
    return false;
}

const char* OriginName(lookup::FirstEntryOrigin origin) {
    switch (origin) {
        case lookup::FirstEntryOrigin::None:
            return "none";
        case lookup::FirstEntryOrigin::Word:
            return "word";
        case lookup::FirstEntryOrigin::Rule:
            return "rule";
        case lookup::FirstEntryOrigin::WithoutPrefix:
            return "without-prefix";
        case lookup::FirstEntryOrigin::Guess:
            return "guess";
    }
    return "none";
}

// The --first-headwords line of one word's result.
void PrintFirstHeadword(const std::string& word, const std::string& result) {
    const std::string line = word + "\t" + std::string(lookup::FirstHeadword(result)) + "\t" +
                             OriginName(lookup::ClassifyFirstEntry(word, result)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Standard error says so when the first entry is only a near word; the
// result on standard output is the same as without the note.
void NoteGuess(const std::string& word, const std::string& result) {
    if (!lookup::IsGuess(word, result)) return;
    std::fflush(stdout);
    const std::string note = "yomitor-cli lookup: " + word + ": " +
                             files::Utf8ToSystem(lookup::kGuessNote) + " (" +
                             std::string(lookup::FirstHeadword(result)) + ")\n";
    std::fputs(note.c_str(), stderr);
}

// Looks the word up and prints the result; returns the word's status.
int LookUpAndPrint(const Options& options, const std::string& word) {
    std::string result;
    try {
        result = lookup::LookUpWord(word, options.dir + files::kEnglishJapaneseDictionary,
                                    options.dir + files::kEnglishEnglishDictionary,
                                    options.englishEnglish, options.idioms);
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "yomitor-cli lookup: %s: %s\n", word.c_str(), error.what());
        return kStatusDatabaseError;
    }
    if (options.firstHeadwords) {
        PrintFirstHeadword(word, result);
        return result.empty() ? kStatusNoData : 0;
    }
    if (result.empty()) {
        std::fflush(stdout);
        std::fputs("NoData\n", stderr);
        return kStatusNoData;
    }
    std::fwrite(result.data(), 1, result.size(), stdout);
    NoteGuess(word, result);
    return 0;
}

int RunLookup(const std::vector<std::string>& args) {
    Options options;
    if (!ParseOptions(args, options)) {
        std::fputs(kUsage, stderr);
        return kStatusUsage;
    }

    if (!DictionaryUsable(options)) return kStatusDatabaseError;

    int status = 0;
    auto note = [&status](int wordStatus) {
        if (wordStatus > status) status = wordStatus;
    };

    if (!options.batch) {
        std::vector<std::string> words;
        for (const std::string& text : options.words) {
            words.push_back(AsLookupWord(text));
            if (words.back().empty()) {
                Refuse(text);
                return kStatusUsage;
            }
        }
        for (const std::string& word : words) note(LookUpAndPrint(options, word));
    } else {
        // Empty lines are skipped; a refused line does not stop the rest.
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const std::string word = AsLookupWord(line);
            if (word.empty()) {
                Refuse(line);
                note(kStatusUsage);
                continue;
            }
            note(LookUpAndPrint(options, word));
        }
    }
    if (std::fflush(stdout) != 0) return kStatusDatabaseError;
    return status;
}

const Registration kLookup({"lookup",
                            "lookup [--dir DIR] [--english-english] [--idioms] [--first-headwords] "
                            "(WORD... | --batch)"
                            "   the dictionary result text of each word",
                            RunLookup});

}  // namespace
}  // namespace yomitor::cli
