// The marked words: the word book's, less the known ones, and their file.
#include "app/WordMarks.h"

#include "app/TextLines.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/TextFiles.h"
#include "history/HistoryStore.h"
#include "storage/Database.h"

namespace yomitor::app {

// Keeps two sets of words, those looked up and those known, and marks a word that is in the first
// but not the second. Words pass through one normalising step before they enter or leave either
// set, so letter case does not matter and phrases are kept out. Loading fills the lookups from the
// history database and the known words from a text file; only changes to the known words are
// written back here.
std::string MarkedForm(std::string_view word) {
    std::string form;
    form.reserve(word.size());
    for (const char c : word) {
        if (c >= 'A' && c <= 'Z') {
            form += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            form += c;
        } else {
            // One other character rejects the whole word: "Take" gives "take", but "take off"
            // gives an empty form.
            return {};
        }
    }
    return form;
}

std::string FormatKnownWords(const WordSet& words) {
    std::string text;
    for (const std::string& word : words) text += word + "\r\n";
    return text;
}

WordSet ParseKnownWords(const std::string& text) {
    WordSet words;
    for (const std::string_view line : LinesOf(text))
        if (std::string word = MarkedForm(line); !word.empty()) words.insert(std::move(word));
    return words;
}

void WordMarks::Load(const std::string& appDir) {
    book_.clear();
    const std::string path = history::HistoryPath(appDir);
    try {
        // The words alone, in no order: a quarter of the time of the
        // history's listing, which sorts every entry by its time.
        if (files::FileSystemObject().FileExists(path)) {
            storage::Connection connection;
            connection.Open(storage::ConnectionString(path));
            storage::Recordset words;
            words.Open("SELECT fld0 FROM tbl00", connection);
            // A null field becomes an empty string, which Stored() drops.
            for (; !words.Eof(); words.MoveNext())
                Stored(words.Fields("fld0").Value().value_or(std::string()));
            words.Close();
            connection.Close();
        }
    } catch (const ComponentError&) {
        // Reading may fail part way, so the words already gathered are dropped too.
        book_.clear();  // a history that cannot be read marks nothing
    }
    // Outside the try block, so the known words are loaded even when the history fails.
    known_ = ParseKnownWords(files::ReadTextFile(appDir + kKnownWordsFileName));
}

void WordMarks::Stored(std::string_view word) {
    if (std::string form = MarkedForm(word); !form.empty()) book_.insert(std::move(form));
}

// A phrase has an empty form, which Stored() never inserts, so erasing it changes nothing.
void WordMarks::Removed(std::string_view word) { book_.erase(MarkedForm(word)); }

bool WordMarks::SetKnown(const std::string& appDir, std::string_view word, bool known) {
    const std::string form = MarkedForm(word);
    if (form.empty()) return false;
    // The change is made on a copy that replaces known_ only after the file is written; if writing
    // throws, memory still holds the earlier set.
    WordSet words = known_;
    if (known) {
        words.insert(form);
    } else {
        words.erase(form);
    }
    files::FileSystemObject fso;
    files::WriteTextFile(fso, FormatKnownWords(words), appDir + kKnownWordsFileName);
    known_ = std::move(words);
    return true;
}

}  // namespace yomitor::app
