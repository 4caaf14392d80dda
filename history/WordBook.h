// The word book: what a learner keeps with each stored lookup beyond the
// history's own row (the sentence the word was met in, the document, the
// base form), in a table "wordbook" of the history file beside tbl00. tbl00
// stays exactly as it is, so older programs read the file as before, and a
// file made by one of them (tbl00 only) gets the table at its first store.
//
// A wordbook row belongs to the tbl00 row of the same word (letter case
// aside) that was stored at the same moment: it is written, replaced and
// removed in the same transaction as that row, and carries that row's fld2
// so that a row an older program replaced in tbl00 alone is not taken for
// the new lookup's.
//
// Where the clicked word begins in its sentence is the column "wordoffset",
// added to a table made without it at its first store. Older programs name
// the columns they write and read, so they use the table as before; a row
// they write leaves it Null, and such a row marks the word wherever it
// stands in the sentence, as those programs' exports did.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "storage/Database.h"

namespace yomitor::history {

constexpr const char* kWordBookTable = "wordbook";

// Where a lookup's word was met, as the window saw it. System code page.
struct WordContext {
    std::string sentence;  // one line, see SentenceAtCaret
    std::string document;  // the open document's file name; empty when none
    // Where the clicked word begins inside sentence, in bytes; npos when it
    // is not known (no sentence: a word typed into the popup's field).
    size_t wordOffset = std::string::npos;
};

// Inside the caller's open transaction, right after the word's tbl00 row
// was stored with fld2 = stamp: removes the word's old wordbook row and adds
// the new one (base form read from the result's first entry, the clicked
// word's offset when it lies inside the sentence). Nothing is added when
// there is nothing to keep; the table, and the offset's column in a table
// made without it, are made when first needed.
// Catches every error of the database component and returns false: a
// context that cannot be written leaves the lookup stored without it (an
// old row left behind no longer matches its word's fld2). An error that
// ends the transaction itself is noticed by the caller's commit.
bool StoreWordContext(storage::Connection& connection, const std::string& word,
                      const std::string& result, const WordContext& context,
                      const std::string& stamp);

// Inside the caller's open transaction, after the history walk may have
// removed the word's tbl00 row: removes the word's wordbook row unless the
// word still has its history row. Never raises; false when the statement
// failed (a file without the table has nothing to remove: true).
bool RemoveWordContextIfUnstored(storage::Connection& connection, const std::string& word);

// One stored lookup with what the word book kept for it. System code page.
struct WordBookEntry {
    std::string word;    // fld0
    std::string result;  // fld1
    std::string time;    // fld2, "YYYY-MM-DD HH:MM:SS.mmm"
    std::string baseForm;
    std::string sentence;
    std::string document;
    size_t wordOffset = std::string::npos;  // in sentence; npos when not kept
};

// Every stored lookup, oldest first, whose fld2 is not before `since` (a
// prefix of the time text such as "2026-01-31"; empty: all). A lookup
// without a matching wordbook row comes with an empty sentence and
// document, and its base form read from its result. No history file gives
// an empty list; a history whose damaged index stops the reading is
// rebuilt with its entries and read again; a file that still cannot be read
// as a history raises ComponentError.
std::vector<WordBookEntry> ReadWordBook(const std::string& appDir, const std::string& since = {});

// The same entries handed to visit one at a time, in the same order, as
// they are read: only a batch of them is held at once (see
// HistoryBatches.h), and an entry passed is not kept after visit returns.
// Raises as ReadWordBook does, and lets through what visit raises; entries
// visited before a failure stay visited.
using WordBookVisitor = std::function<void(const WordBookEntry& entry)>;
void ForEachWordBookEntry(const std::string& appDir, const std::string& since,
                          const WordBookVisitor& visit);

}  // namespace yomitor::history
