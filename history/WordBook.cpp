// The word book's table in the history file: writing a lookup's context with
// its history row, removing it with that row, and reading both back.
#include "history/WordBook.h"

#include <cassert>
#include <unordered_map>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "history/EntryParts.h"
#include "history/HistoryRepair.h"
#include "history/HistoryStore.h"
#include "storage/TransactionGuard.h"

namespace yomitor::history {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE wordbook(word String, baseform String, sentence Memo, document Memo, "
    "stored Date)";
constexpr const char* kAddPrimaryKey = "ALTER TABLE wordbook ADD PRIMARY KEY(word)";
constexpr const char* kDeleteWord = "DELETE FROM wordbook WHERE word = ?";
constexpr const char* kInsertRow =
    "INSERT INTO wordbook(word, baseform, sentence, document, stored) VALUES (?, ?, ?, ?, ?)";
// Only a row whose word has no history row left: the walk's removal may
// have been cut short before it deleted anything.
constexpr const char* kDeleteUnstored =
    "DELETE FROM wordbook WHERE word = ? AND word NOT IN (SELECT fld0 FROM tbl00 WHERE fld0 = ?)";
constexpr const char* kReadContexts =
    "SELECT word, baseform, sentence, document, stored FROM wordbook";
constexpr const char* kReadHistory = "SELECT fld0, fld1, fld2 FROM tbl00 ORDER BY fld2";

// The key the engine compares words by: letter case of A to Z aside.
std::string CaseKey(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return word;
}

std::string Text(storage::Recordset& recordset, const char* field) {
    return recordset.Fields(field).Value().value_or(std::string());
}

struct StoredContext {
    std::string baseForm, sentence, document, stored;
};

std::unordered_map<std::string, StoredContext> ReadContexts(storage::Connection& connection) {
    std::unordered_map<std::string, StoredContext> contexts;
    if (!connection.HasTable(kWordBookTable)) return contexts;
    storage::Recordset recordset;
    recordset.Open(kReadContexts, connection);
    for (; !recordset.Eof(); recordset.MoveNext()) {
        contexts[CaseKey(Text(recordset, "word"))] = {
            Text(recordset, "baseform"), Text(recordset, "sentence"), Text(recordset, "document"),
            Text(recordset, "stored")};
    }
    recordset.Close();
    return contexts;
}

void ReadHistoryRows(storage::Connection& connection,
                     const std::unordered_map<std::string, StoredContext>& contexts,
                     const std::string& since, std::vector<WordBookEntry>& entries) {
    storage::Recordset recordset;
    recordset.Open(kReadHistory, connection);
    for (; !recordset.Eof(); recordset.MoveNext()) {
        WordBookEntry entry;
        entry.time = Text(recordset, "fld2");
        // Time texts sort in time order, and a day sorts before its times.
        if (entry.time < since) continue;
        entry.word = Text(recordset, "fld0");
        entry.result = Text(recordset, "fld1");
        const auto found = contexts.find(CaseKey(entry.word));
        if (found != contexts.end() && found->second.stored == entry.time) {
            entry.baseForm = found->second.baseForm;
            entry.sentence = found->second.sentence;
            entry.document = found->second.document;
        } else {
            entry.baseForm = BaseFormFromFormRow(entry.result);
        }
        entries.push_back(std::move(entry));
    }
    recordset.Close();
}

// Every stored lookup from `since` on, with its context, as ReadWordBook
// gives them.
std::vector<WordBookEntry> ReadEntries(const std::string& path, const std::string& since) {
    std::vector<WordBookEntry> entries;
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    // One read transaction: both tables as one moment saw them, even while
    // another window stores lookups.
    storage::TransactionGuard transaction(connection);
    const auto contexts = ReadContexts(connection);
    ReadHistoryRows(connection, contexts, since, entries);
    transaction.Commit();
    connection.Close();
    return entries;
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
        }
        connection.Execute(kInsertRow, {word, baseForm, context.sentence, context.document, stamp});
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

std::vector<WordBookEntry> ReadWordBook(const std::string& appDir, const std::string& since) {
    const std::string path = HistoryPath(appDir);
    if (!files::FileSystemObject().FileExists(path)) return {};
    return ReadRepairingOnce(appDir, [&] { return ReadEntries(path, since); });
}

}  // namespace yomitor::history
