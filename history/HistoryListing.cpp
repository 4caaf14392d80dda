// Reading the history for the command-line tool's listing.
#include "history/HistoryListing.h"

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "history/HistoryRepair.h"
#include "history/HistoryStore.h"
#include "storage/Database.h"

namespace yomitor::history {

namespace {

std::vector<HistoryEntry> ReadEntries(const std::string& path) {
    std::vector<HistoryEntry> entries;
    storage::Connection connection;
    connection.Open(storage::ConnectionString(path));
    storage::Recordset recordset;
    // Forward only: the listing is read once, row by row.
    recordset.Open("SELECT fld0, fld2 FROM tbl00 ORDER BY fld2", connection);
    for (; !recordset.Eof(); recordset.MoveNext()) {
        HistoryEntry entry;
        entry.word = recordset.Fields("fld0").Value().value_or(std::string());
        entry.time = recordset.Fields("fld2").Value().value_or(std::string());
        entries.push_back(std::move(entry));
    }
    recordset.Close();
    connection.Close();
    return entries;
}

}  // namespace

std::vector<HistoryEntry> ReadHistoryListing(const std::string& appDir) {
    const std::string path = HistoryPath(appDir);
    if (!files::FileSystemObject().FileExists(path)) return {};
    return ReadRepairingOnce(appDir, [&] { return ReadEntries(path); });
}

std::string FormatHistoryListing(const std::vector<HistoryEntry>& entries) {
    std::string listing;
    for (const auto& entry : entries) {
        listing += entry.time;
        listing += '\t';
        for (char c : entry.word) listing += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        listing += '\n';
    }
    return listing;
}

}  // namespace yomitor::history
