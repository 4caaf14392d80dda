// The word book's table in the history file: writing a lookup's context with
// its history row, removing it with that row, and reading both back.
#include "history/WordBook.h"

#include <cassert>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "history/EntryParts.h"
#include "history/HistoryBatches.h"
#include "history/HistoryStore.h"

namespace yomitor::history {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE wordbook(word String, baseform String, sentence Memo, document Memo, "
    "stored Date, wordoffset Long)";
constexpr const char* kAddPrimaryKey = "ALTER TABLE wordbook ADD PRIMARY KEY(word)";
constexpr const char* kOffsetColumn = "wordoffset";
constexpr const char* kAddOffsetColumn = "ALTER TABLE wordbook ADD COLUMN wordoffset Long";
constexpr const char* kDeleteWord = "DELETE FROM wordbook WHERE word = ?";
constexpr const char* kInsertRow =
    "INSERT INTO wordbook(word, baseform, sentence, document, stored, wordoffset) "
    "VALUES (?, ?, ?, ?, ?, ?)";
// Only a row whose word has no history row left: the walk's removal may
// have been cut short before it deleted anything.
constexpr const char* kDeleteUnstored =
    "DELETE FROM wordbook WHERE word = ? AND word NOT IN (SELECT fld0 FROM tbl00 WHERE fld0 = ?)";

// Each history row with the context stored with it: the wordbook row of
// its word (the key compares without letter case) that carries its fld2.
constexpr const char* kHistoryColumns =
    "tbl00.fld0 AS fld0, tbl00.fld1 AS fld1, tbl00.fld2 AS fld2";
constexpr const char* kContextColumns =
    ", wordbook.stored AS stored, wordbook.baseform AS baseform, wordbook.sentence AS sentence, "
    "wordbook.document AS document";
constexpr const char* kJoined =
    "tbl00 LEFT JOIN wordbook ON wordbook.word = tbl00.fld0 AND wordbook.stored = tbl00.fld2";

// Null reads as the empty text; the entry's strings keep their buffers.
void ReadText(storage::Recordset& recordset, const char* field, std::string& text) {
    recordset.Fields(field).ReadInto(text);
}

// A stored offset that points into the sentence; npos for anything else
// (Null from an older program's row, a foreign value).
size_t OffsetOf(const storage::FieldValue& value, size_t sentenceSize) {
    if (!value || value->empty() || value->size() > 18) return std::string::npos;
    size_t offset = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') return std::string::npos;
        offset = offset * 10 + static_cast<size_t>(c - '0');
    }
    return offset < sentenceSize ? offset : std::string::npos;
}

// The current joined row into entry; the bytes it holds. scratch: a
// buffer kept from row to row.
size_t ReadEntry(storage::Recordset& recordset, bool hasContexts, bool hasOffsets,
                 WordBookEntry& entry, std::string& scratch) {
    ReadText(recordset, "fld0", entry.word);
    ReadText(recordset, "fld1", entry.result);
    ReadText(recordset, "fld2", entry.time);
    const bool matched = hasContexts && recordset.Fields("stored").ReadInto(scratch);
    if (matched) {
        ReadText(recordset, "baseform", entry.baseForm);
        ReadText(recordset, "sentence", entry.sentence);
        ReadText(recordset, "document", entry.document);
        entry.wordOffset =
            hasOffsets ? OffsetOf(recordset.Fields(kOffsetColumn).Value(), entry.sentence.size())
                       : std::string::npos;
    } else {
        entry.baseForm = BaseFormFromFormRow(entry.result);
        entry.sentence.clear();
        entry.document.clear();
        entry.wordOffset = std::string::npos;
    }
    return sizeof entry + entry.word.size() + entry.result.size() + entry.time.size() +
           entry.baseForm.size() + entry.sentence.size() + entry.document.size();
}

void ForEachEntry(const std::string& path, const std::string& since, const WordBookVisitor& visit) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    const bool hasContexts = connection.HasTable(kWordBookTable);
    const bool hasOffsets = hasContexts && connection.HasColumn(kWordBookTable, kOffsetColumn);
    HistoryQuery query{kHistoryColumns, "tbl00"};
    if (hasContexts) {
        query.columns += kContextColumns;
        if (hasOffsets) query.columns += ", wordbook.wordoffset AS wordoffset";
        query.from = kJoined;
    }
    // One batch's entries, their strings kept from batch to batch.
    std::vector<WordBookEntry> batch;
    size_t count = 0;
    std::string scratch;
    ReadInHistoryOrder(
        connection, query, since,
        [&](storage::Recordset& row) {
            if (count == batch.size()) batch.emplace_back();
            return ReadEntry(row, hasContexts, hasOffsets, batch[count++], scratch);
        },
        [&] {
            for (size_t i = 0; i < count; ++i) visit(batch[i]);
            count = 0;
        });
    connection.Close();
}

}  // namespace

bool StoreWordContext(storage::Connection& connection, const std::string& word,
                      const std::string& result, const WordContext& context,
                      const std::string& stamp) {
    assert(connection.InTransaction());  // the store's, with its tbl00 row
    try {
        const bool hasTable = connection.HasTable(kWordBookTable);
        if (hasTable) connection.Execute(kDeleteWord, {word});
        const std::string baseForm = BaseFormFromFormRow(result);
        if (context.sentence.empty() && context.document.empty() && baseForm.empty()) return true;
        if (!hasTable) {
            connection.Execute(kCreateTable);
            connection.Execute(kAddPrimaryKey);
        } else if (!connection.HasColumn(kWordBookTable, kOffsetColumn)) {
            connection.Execute(kAddOffsetColumn);  // a table an earlier version made
        }
        storage::FieldValue offset;
        if (context.wordOffset < context.sentence.size())
            offset = std::to_string(context.wordOffset);
        connection.Execute(kInsertRow,
                           {word, baseForm, context.sentence, context.document, stamp, offset});
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

bool RemoveWordContextIfUnstored(storage::Connection& connection, const std::string& word) {
    try {
        if (!connection.HasTable(kWordBookTable)) return true;
        connection.Execute(kDeleteUnstored, {word, word});
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

void ForEachWordBookEntry(const std::string& appDir, const std::string& since,
                          const WordBookVisitor& visit) {
    const std::string path = HistoryPath(appDir);
    if (!files::FileSystemObject().FileExists(path)) return;
    VisitRepairingOnce<WordBookEntry>(
        appDir, [&](const auto& handOn) { ForEachEntry(path, since, handOn); }, visit);
}

std::vector<WordBookEntry> ReadWordBook(const std::string& appDir, const std::string& since) {
    std::vector<WordBookEntry> entries;
    ForEachWordBookEntry(appDir, since,
                         [&](const WordBookEntry& entry) { entries.push_back(entry); });
    return entries;
}

}  // namespace yomitor::history
