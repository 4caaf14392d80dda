// The lookup driver: one connection per lookup, opened and closed each time.
// The connection is opened for reading, so what a lookup pays for it is a
// handle kept from the previous lookup on the same file (a rebuilt or
// replaced file gets a new one) and one read transaction.
#include "lookup/LookupDriver.h"

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "lookup/Inflections.h"
#include "storage/Database.h"

namespace yomitor::lookup {

std::string WordWithoutPrefix(const std::string& word) {
    for (const char* prefix : {"en", "un", "re", "irr"}) {
        if (word.starts_with(prefix)) return word.substr(2);
    }
    if (word.starts_with("dis")) return word.substr(3);
    return {};
}

std::string LookUpWord(const std::string& word, const std::string& englishJapanesePath,
                       const std::string& englishEnglishPath, bool useEnglishEnglish,
                       bool withIdioms) {
    if (word.empty()) return {};
    const std::string& path = useEnglishEnglish ? englishEnglishPath : englishJapanesePath;
    if (!files::FileSystemObject().FileExists(path)) return {};

    storage::Connection connection;
    try {
        connection.OpenForReading(storage::ConnectionString(path));
    } catch (const ComponentError&) {
        return {};
    }

    // Opening the table by name only checks that the file is a dictionary;
    // the closed recordset then serves every query of this lookup.
    storage::Recordset recordset;
    try {
        recordset.Open("tbl00", connection);
        recordset.Close();
    } catch (const ComponentError&) {
        connection.Close();
        return {};
    }

    std::string text = FindWithInflections(connection, recordset, word, withIdioms);
    if (text.empty()) {
        const std::string rest = WordWithoutPrefix(word);
        if (!rest.empty()) text = FindWithInflections(connection, recordset, rest, false);
    }
    connection.Close();
    return text;
}

}  // namespace yomitor::lookup
