// Dictionary entry queries: the entries of one headword, or of the headwords
// beginning with a stem, appended as entry blocks to a growing result text.
#pragma once

#include <string>

#include "storage/Database.h"

namespace yomitor::lookup {

// True when the text holds only the letters a to z (the empty text too). The
// queries put words into their statements unescaped; this is what makes that
// safe.
inline bool IsLookupWord(const std::string& text) { return storage::IsHeadwordQueryWord(text); }

// One row's entry block: the headword as stored, CR LF, the entry text with
// bytes of 0x20 and below trimmed from both ends, CR LF CR LF.
std::string EntryBlock(const std::string& headword, const std::string& entryText);

// Opens the caller's closed recordset on the statement (or the query),
// appends one entry block per row (fld1, fld2) in row order, and closes it
// again. A Null fld1 or fld2 raises ComponentError, as does any failure of
// the database; the recordset is then left open and the text so far is lost.
std::string AppendEntryBlocks(storage::Connection& connection, storage::Recordset& recordset,
                              const std::string& statement, std::string textSoFar);
std::string AppendEntryBlocks(storage::Connection& connection, storage::Recordset& recordset,
                              const storage::HeadwordQuery& query, std::string textSoFar);

// textSoFar followed by a block for each row whose headword equals the word
// (letter case ignored; every row of the headword, however many).
// std::invalid_argument when the word holds anything but a to z; database
// failures and Null fields pass through as ComponentError.
std::string QueryExact(storage::Connection& connection, storage::Recordset& recordset,
                       const std::string& word, const std::string& textSoFar);

// textSoFar followed by a block for each of the five alphabetically first
// rows whose headword begins with the stem, with the rows tied to the fifth.
// Fails as QueryExact does.
std::string QueryPrefix(storage::Connection& connection, storage::Recordset& recordset,
                        const std::string& stem, const std::string& textSoFar);

}  // namespace yomitor::lookup
