// yomitor-cli lookup: the result text of the word lookup, byte for byte as
// the popup is given it, for words on the command line or one a line on
// standard input.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ReadingSession.h"
#include "app/SenseContext.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/DictionaryNames.h"
#include "files/FileSystemObject.h"
#include "history/HistoryWindow.h"
#include "lookup/EntryQueries.h"
#include "lookup/GuessMark.h"
#include "lookup/LookupDriver.h"
#include "storage/Database.h"
#include "tools/cli/Command.h"
#include "tools/cli/GoldTags.h"
#include "wordfacts/WordFacts.h"

namespace yomitor::cli {
namespace {

// Checks the options and the chosen dictionary, then looks words up in one of two ways. Plain
// lookups lower each word and pass it to LookUpAndPrint, which prints its text, first headword or
// facts. With --context, each text and offset becomes a click on one ReadingSession, and what that
// returns is printed. Results go to standard output, which is flushed before a guess note or
// "NoData" goes to standard error, so that the two stay in order. The highest status of the words
// or lines becomes the exit status, unless the last flush fails.
constexpr int kStatusNoData = 1;
// The numbers rise with severity, because the loops keep the highest status they meet: words that
// end in 1, 3 and 0 give 3. Renumbering them changes which outcome wins.
constexpr int kStatusUsage = 2;
constexpr int kStatusDatabaseError = 3;

constexpr const char* kUsage =
    "usage: yomitor-cli lookup [--dir DIR] [--english-english] [--idioms] "
    "[--first-headwords | --facts] WORD...\n"
    "       yomitor-cli lookup [--dir DIR] [--english-english] [--idioms] "
    "[--first-headwords | --facts] --batch < WORDS\n"
    "       yomitor-cli lookup --context [--dir DIR] [--english-english] [--idioms] [--facts] "
    "TEXT OFFSET\n"
    "       yomitor-cli lookup --context [--dir DIR] [--english-english] [--idioms] [--facts] "
    "--batch < LINES\n"
    "Prints each word's result text; \"NoData\" on standard error for a word not found,\n"
    "and a note on standard error when the first entry is only a near word (a guess).\n"
    "--context prints what the popup shows for a click at byte OFFSET of a memo holding\n"
    "TEXT (a line of UTF-8 text): the entries ordered for the sentence, a phrase first;\n"
    "the use it took (\"動詞として\") goes to standard error beside the guess note. With\n"
    "--batch it reads lines TEXT<TAB>OFFSET. --gold-tags FILE.conllu takes the tags of an\n"
    "annotated file instead of the tagger's (for measuring).\n"
    "--first-headwords prints instead one line a word: word, first headword and where\n"
    "it comes from (word, rule, without-prefix, guess or none), tab separated.\n"
    "--facts prints instead, also with --context, what the popup shows beside the\n"
    "entries, one line a word: word, the headword of its band, the band (★★★★★ to ☆),\n"
    "the IPA between slashes, where it comes from (heteronym, freedict, cmudict,\n"
    "espeak or none) and the band's Zipf value (empty below the table), tab\n"
    "separated; \"nodata\" in the fifth field for a word not found.\n"
    "Exit status: 0 all found, 1 some not found, 2 a refused word or bad usage,\n"
    "3 a database failure (also a missing or damaged dictionary).\n";

// After ParseOptions has returned true, words is empty with batch, holds exactly TEXT and OFFSET
// for a single --context click, and holds at least one word otherwise. The code that indexes words
// relies on this.
struct Options {
    std::string dir;
    bool englishEnglish = false;
    bool idioms = false;
    bool batch = false;
    bool firstHeadwords = false;
    bool context = false;
    bool facts = false;
    // Path of the annotated file; empty means that the shipped analysis is used. ParseOptions
    // accepts it only together with --context.
    std::string goldTags;
    std::vector<std::string> words;
};

// Parses the arguments; false on bad usage.
bool ParseOptions(const std::vector<std::string>& args, Options& options) {
    options.dir = ProgramFolder();
    bool wordsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument is an operand, so a plain lookup refuses it as a word instead of
        // printing the usage text. An operand that begins with '-' needs "--" before it: "-5"
        // alone counts as an unknown option.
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
        } else if (arg == "--context") {
            options.context = true;
        } else if (arg == "--facts") {
            options.facts = true;
        } else if (arg == "--gold-tags" && i + 1 < args.size()) {
            options.goldTags = args[++i];
        } else {
            // Also reached by --dir or --gold-tags as the last argument, with no value after it.
            return false;
        }
    }
    if (options.context) {
        if (options.firstHeadwords) return false;
        // With --batch the clicks come from standard input, so operands beside it are bad usage.
        // Without it, "a cat" and 2 pass, while a text without an offset does not.
        return options.batch ? options.words.empty() : options.words.size() == 2;
    }
    if (!options.goldTags.empty()) return false;
    // Each of the two replaces the whole output of a word with a line of its own, so they cannot
    // be combined.
    if (options.facts && options.firstHeadwords) return false;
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
    // "Reading" comes out as "reading"; "don't" comes out empty because of the apostrophe, and the
    // caller refuses it.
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
    // Only the dictionary that the options choose is tested, although LookUpWord is later given
    // both paths.
    const std::string path =
        options.dir + (options.englishEnglish ? files::kEnglishEnglishDictionary
                                              : files::kEnglishJapaneseDictionary);
    std::string problem;
    if (!files::FileSystemObject().FileExists(path)) {
        problem = "there is no such file";
    } else {
        try {
            // This connection and its table serve the test alone and close when the block ends;
            // the lookups are given the path, not the connection.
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
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new origin lacks its case.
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
    // Standard output may be buffered while standard error is not. Without the flush the note
    // could appear ahead of the result it belongs to.
    std::fflush(stdout);
    const std::string note = "yomitor-cli lookup: " + word + ": " +
                             files::Utf8ToSystem(lookup::kGuessNote) + " (" +
                             std::string(lookup::FirstHeadword(result)) + ")\n";
    std::fputs(note.c_str(), stderr);
}

const char* SourceName(wordfacts::IpaSource source) {
    switch (source) {
        case wordfacts::IpaSource::Heteronym:
            return "heteronym";
        case wordfacts::IpaSource::Freedict:
            return "freedict";
        case wordfacts::IpaSource::Cmudict:
            return "cmudict";
        case wordfacts::IpaSource::Espeak:
            return "espeak";
        case wordfacts::IpaSource::None:
            return "none";
    }
    return "none";
}

// The --facts line of one word; facts of nothing for a word not found.
void PrintFacts(const std::string& word, const std::optional<wordfacts::WordFacts>& facts) {
    std::string line = word + "\t";
    if (facts) {
        char zipf[16] = "";
        // Without a value zipf stays the empty string, so the line still ends in its sixth field.
        // A value of 4.26 prints as 4.3.
        if (facts->zipf) std::snprintf(zipf, sizeof zipf, "%.1f", *facts->zipf);
        line += facts->bandWord + "\t" + facts->stars + "\t" + wordfacts::SlashedIpa(facts->ipa) +
                "\t" + SourceName(facts->ipaSource) + "\t" + zipf + "\n";
    } else {
        // Together with the tab after the word this makes five tabs, as in the other branch.
        // Readers find six fields either way, with "nodata" where the source of the IPA stands.
        line += "\t\t\tnodata\t\n";
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Looks the word up and prints the result; returns the word's status.
int LookUpAndPrint(const Options& options, const std::string& word,
                   wordfacts::WordFactsSource& facts) {
    std::string result;
    try {
        result = lookup::LookUpWord(word, options.dir + files::kEnglishJapaneseDictionary,
                                    options.dir + files::kEnglishEnglishDictionary,
                                    options.englishEnglish, options.idioms);
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "yomitor-cli lookup: %s: %s\n", word.c_str(), error.what());
        // The failure ends this word only. A loop in RunLookup goes on with the next word and
        // keeps this status as the highest.
        return kStatusDatabaseError;
    }
    // The two line formats print a line for a missing word as well, so they return before "NoData"
    // and the guess note; the status still tells that the word was not found.
    if (options.firstHeadwords) {
        PrintFirstHeadword(word, result);
        return result.empty() ? kStatusNoData : 0;
    }
    if (options.facts) {
        // FactsOf is called only with a result that is not empty; a missing word goes to
        // PrintFacts as nullopt.
        PrintFacts(word,
                   result.empty() ? std::nullopt : std::optional(facts.FactsOf(word, result, {})));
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

// The history's boxes for a session that never stores: --context shows
// what a click shows, with the history off.
class NoHistoryBoxes : public history::HistoryWindow {
  public:
    // Both bodies are empty on purpose: the session needs a HistoryWindow, and a box has no place
    // in a command's output.
    void ShowMessage(const std::string&, const std::string&) override {}
    void ReportError(const std::string&) override {}
};

// One click of --context: the memo's text (UTF-8) and the byte offset of a
// letter of the clicked word in it, through the reading session as a click
// in the window goes. Prints what the popup shows and returns the click's
// status; a click on no word prints nothing.
int LookUpInContext(const Options& options, app::ReadingSession& session, GoldTags* gold,
                    const std::string& utf8Text, size_t utf8Offset) {
    app::ClickedText click;
    click.text = files::Utf8ToSystem(utf8Text);
    // The caret counts bytes of the converted text, so the part before the offset is converted too
    // and its size taken. If the system code page holds a kanji in two bytes, offset 6 after two
    // kanji of three UTF-8 bytes each becomes caret 4. An offset past the end gives the end of the
    // text.
    click.caret =
        files::Utf8ToSystem(utf8Text.substr(0, std::min(utf8Offset, utf8Text.size()))).size();
    const std::string word = app::ReadingSession::WordAt(click);
    if (word.empty()) return 0;
    // Must come before the session's LookUp: GoldTags::Analyse cuts a sentence out of the line set
    // here, and would otherwise search the line of the previous click.
    if (gold) gold->SetLine(click.text);
    std::optional<app::PopupEntry> shown;
    try {
        shown = session.LookUp(word, app::ReadingSession::ContextOf(click),
                               {options.idioms, options.englishEnglish, false});
    } catch (const ComponentError& error) {
        std::fprintf(stderr, "yomitor-cli lookup: %s: %s\n", word.c_str(), error.what());
        return kStatusDatabaseError;
    }
    if (options.facts) {
        // The facts come with the popup entry here, so no WordFactsSource is needed as in plain
        // lookups. This path prints neither the guess note nor the session's notes.
        PrintFacts(word, shown ? std::optional(shown->facts) : std::nullopt);
        return shown ? 0 : kStatusNoData;
    }
    if (!shown) {
        std::fflush(stdout);
        std::fputs("NoData\n", stderr);
        return kStatusNoData;
    }
    std::fwrite(shown->text.data(), 1, shown->text.size(), stdout);
    NoteGuess(word, shown->text);
    for (const std::string& note : shown->notes) {
        std::fflush(stdout);
        const std::string line = "yomitor-cli lookup: " + word + ": " + note + "\n";
        std::fputs(line.c_str(), stderr);
    }
    return 0;
}

// The offset of a --context click, decimal; nothing when it is none.
std::optional<size_t> ParseOffset(const std::string& text) {
    // At most nine digits keep the value below 1000000000, which cannot overflow even a 32-bit
    // size_t. A sign or a space is refused by the digit test, and "12" is built as 1 * 10 + 2.
    if (text.empty() || text.size() > 9) return std::nullopt;
    size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

int RunContextLookups(const Options& options) {
    std::unique_ptr<GoldTags> gold;
    if (!options.goldTags.empty()) {
        try {
            gold = std::make_unique<GoldTags>(options.goldTags);
        } catch (const ComponentError& error) {
            std::fprintf(stderr, "yomitor-cli lookup: %s\n", error.what());
            // An annotated file that cannot be read counts as bad usage, not as a database
            // failure, and no click is looked up.
            return kStatusUsage;
        }
    }
    std::shared_ptr<const sense::SentenceAnalysis> analysis;
    if (gold) {
        // The deleter does nothing because the unique_ptr gold stays the owner; a normal one would
        // delete the object twice. gold is declared before analysis and session and so is
        // destroyed after them. It is also kept under its own type because SetLine is not part of
        // the const interface.
        analysis = std::shared_ptr<const sense::SentenceAnalysis>(gold.get(), [](const auto*) {});
    } else {
        analysis = app::ShippedAnalysis(options.dir);
    }
    // Declared before the session that is given it, so that it is destroyed after the session.
    NoHistoryBoxes boxes;
    app::ReadingSession session(options.dir, boxes, files::NoBusyCursor(),
                                app::MakeSenseContextStep(options.dir, analysis));
    if (!options.batch) {
        // ParseOptions has made sure that there are exactly two operands here.
        const std::optional<size_t> offset = ParseOffset(options.words[1]);
        if (!offset) {
            std::fputs(kUsage, stderr);
            return kStatusUsage;
        }
        return LookUpInContext(options, session, gold.get(), options.words[0], *offset);
    }
    int status = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        // Lines that end in CR LF would otherwise leave the CR behind the offset, and ParseOffset
        // would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // The last tab separates the offset, so the text itself may hold tabs. A line without a
        // tab is refused like one with a bad offset, and the loop goes on.
        const size_t tab = line.rfind('\t');
        const std::optional<size_t> offset =
            tab == std::string::npos ? std::nullopt : ParseOffset(line.substr(tab + 1));
        if (!offset) {
            std::fprintf(stderr,
                         "yomitor-cli lookup: refused \"%s\": a line holds TEXT<TAB>OFFSET\n",
                         line.c_str());
            status = std::max(status, kStatusUsage);
            continue;
        }
        status = std::max(
            status, LookUpInContext(options, session, gold.get(), line.substr(0, tab), *offset));
    }
    // A failed flush outranks the statuses of the clicks, since results may not have reached the
    // reader.
    if (std::fflush(stdout) != 0) return kStatusDatabaseError;
    return status;
}

int RunLookup(const std::vector<std::string>& args) {
    Options options;
    if (!ParseOptions(args, options)) {
        std::fputs(kUsage, stderr);
        return kStatusUsage;
    }

    // Comes before both kinds of lookup, so an unusable dictionary ends the run with one message
    // instead of one for each word.
    if (!DictionaryUsable(options)) return kStatusDatabaseError;
    if (options.context) return RunContextLookups(options);

    // One source serves all words of the run; LookUpAndPrint asks it only under --facts.
    wordfacts::WordFactsSource facts(options.dir);
    int status = 0;
    // Keeps the highest status so far, so a later word that is found does not hide an earlier
    // failure.
    auto note = [&status](int wordStatus) {
        if (wordStatus > status) status = wordStatus;
    };

    if (!options.batch) {
        std::vector<std::string> words;
        for (const std::string& text : options.words) {
            // All words are checked before the first is looked up: in "cat don't" the second is
            // refused and nothing is printed for "cat" either.
            words.push_back(AsLookupWord(text));
            if (words.back().empty()) {
                Refuse(text);
                return kStatusUsage;
            }
        }
        for (const std::string& word : words) note(LookUpAndPrint(options, word, facts));
    } else {
        // Empty lines are skipped; a refused line does not stop the rest.
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const std::string word = AsLookupWord(line);
            if (word.empty()) {
                Refuse(line);
                // Words from standard input are checked one at a time, so results before and after
                // a refused line are still printed, and the run ends with at least status 2.
                note(kStatusUsage);
                continue;
            }
            note(LookUpAndPrint(options, word, facts));
        }
    }
    // As with --context, output that could not be flushed gives status 3 even when all words were
    // found.
    if (std::fflush(stdout) != 0) return kStatusDatabaseError;
    return status;
}

// The constructor runs during static initialisation and adds the command to Commands(). No other
// code names this object, so its object file has to be linked in for the command to exist.
const Registration kLookup(
    {"lookup",
     "lookup [--dir DIR] [--english-english] [--idioms] [--first-headwords | --facts] "
     "(WORD... | --batch)"
     "   the dictionary result text of each word",
     RunLookup});

}  // namespace
}  // namespace yomitor::cli
