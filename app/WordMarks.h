// Which words the reading memo marks: the words of the word book (the
// stored lookups), less those the reader has said they know. The known
// words are kept in a file of their own beside the settings file, one word
// a line, so that the history file keeps the designed table alone for older
// programs, and a history thrown away after a fault does not take what the
// reader knows with it. Plain code, shared by the main window and its tests.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

namespace yomitor::app {

inline constexpr const char* kKnownWordsFileName = "KNOWN.txt";

// A word as the memo compares it: ASCII letters in lower case; empty for a
// word with any other character (a typed phrase), which no run of letters
// in a text can match.
std::string MarkedForm(std::string_view word);

// Words in order, looked up by string_view.
using WordSet = std::set<std::string, std::less<>>;

// The known words file's text: one word a line, ending in CR LF, sorted;
// and its words (lines that are no word are passed over).
std::string FormatKnownWords(const WordSet& words);
WordSet ParseKnownWords(const std::string& text);

class WordMarks {
  public:
    // The words of the history file and the known words file in appDir. A
    // history that cannot be read gives no words; a missing known words
    // file, none known.
    void Load(const std::string& appDir);

    // True for a word of the word book the reader has not said they know.
    // The word must already be in its marked form.
    bool Marked(std::string_view lowerCaseWord) const {
        return book_.find(lowerCaseWord) != book_.end() &&
               known_.find(lowerCaseWord) == known_.end();
    }
    bool Known(std::string_view word) const { return known_.count(MarkedForm(word)) != 0; }

    // A lookup of the word was stored, or the word's entry removed.
    void Stored(std::string_view word);
    void Removed(std::string_view word);

    // Says the reader knows the word (or no longer does), and writes the
    // known words file in appDir. False when the word cannot be marked (it
    // is no run of letters). The file system's errors pass to the caller,
    // with the marks as they were.
    bool SetKnown(const std::string& appDir, std::string_view word, bool known);

  private:
    // Looked up by string_view, without a copy of the word a time.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const {
            return std::hash<std::string_view>()(word);
        }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> book_;
    WordSet known_;
};

}  // namespace yomitor::app
