// Reading the history for the command-line tool's listing.
#include "history/HistoryListing.h"

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "history/HistoryBatches.h"
#include "history/HistoryStore.h"
#include "storage/Database.h"

namespace yomitor::history {

namespace {

// Streams the stored rows to a visitor in batches, with a list collector and a line formatter
// beside it. Each reading opens its own connection, so the repeat after a rebuild starts from the
// first row, and VisitRepairingOnce drops the entries already handed on. An entry passed to the
// visitor lives in a reused slot and must be copied to be kept.
void ReadEntries(const std::string& path,
                 const std::function<void(const HistoryEntry& entry)>& visit) {
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    std::vector<HistoryEntry> batch;  // its strings kept from batch to batch
    size_t count = 0;
    ReadInHistoryOrder(
        connection, {"tbl00.fld0 AS fld0, tbl00.fld2 AS fld2", "tbl00"}, {},
        [&](storage::Recordset& row) {
            // Grows only past the largest batch so far; otherwise an old slot is overwritten.
            if (count == batch.size()) batch.emplace_back();
            HistoryEntry& entry = batch[count++];
            row.Fields("fld0").ReadInto(entry.word);
            row.Fields("fld2").ReadInto(entry.time);
            return sizeof entry + entry.word.size() + entry.time.size();
        },
        [&] {
            // Stops at count, not batch.size(): after a batch of 5 and one of 2, slots 2 to 4
            // still hold old entries.
            for (size_t i = 0; i < count; ++i) visit(batch[i]);
            count = 0;
        });
    connection.Close();
}

}  // namespace

void ForEachHistoryEntry(const std::string& appDir,
                         const std::function<void(const HistoryEntry& entry)>& visit) {
    const std::string path = HistoryPath(appDir);
    if (!files::FileSystemObject().FileExists(path)) return;
    VisitRepairingOnce<HistoryEntry>(
        appDir, [&](const auto& handOn) { ReadEntries(path, handOn); }, visit);
}

std::vector<HistoryEntry> ReadHistoryListing(const std::string& appDir) {
    std::vector<HistoryEntry> entries;
    ForEachHistoryEntry(appDir, [&](const HistoryEntry& entry) { entries.push_back(entry); });
    return entries;
}

void AppendHistoryLine(const HistoryEntry& entry, std::string& text) {
    text += entry.time;
    text += '\t';
    // Replaced byte for byte, so a CR LF becomes two spaces.
    for (char c : entry.word) text += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    text += '\n';
}

std::string FormatHistoryListing(const std::vector<HistoryEntry>& entries) {
    std::string listing;
    for (const auto& entry : entries) AppendHistoryLine(entry, listing);
    return listing;
}

}  // namespace yomitor::history
