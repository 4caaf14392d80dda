// The dictionary rebuild: delete both dictionary files, create them anew
// with table and index, and fill each from its text source in one statement.
#include "storage/DictionaryRebuild.h"

#include <exception>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "storage/ConnectionPool.h"
#include "storage/Database.h"
#include "storage/DatabaseFiles.h"
#include "storage/Dialect.h"
#include "storage/IdiomIndex.h"
#include "storage/TextDriver.h"

namespace yomitor::storage {

// The folder is a literal of its own: a quote in its name cannot end it.
std::string DictionaryFillStatement(const std::string& appDir, const std::string& name) {
    return "INSERT INTO tbl00 ( fld1, fld2 ) SELECT [" + name + "#txt].fld1, [" + name +
           "#txt].fld2 FROM " + name + "#txt in " +
           QuotedLiteral(appDir + files::kDictionarySourceFolder) + " \"Text;\"";
}

namespace {

long long CountRows(Connection& connection) {
    Recordset rs;
    rs.Open("SELECT Count(*) AS n FROM tbl00", connection);
    return rs.Eof() ? 0 : std::stoll(rs.Fields("n").Value().value_or("0"));
}

// The text driver's progress of one fill, passed on as that dictionary's.
TextImportObserver ProgressOf(RebuildObserver* observer, const std::string& name) {
    if (!observer) return {};
    return [observer, name](const TextImportProgress& p) {
        observer->RowsLoaded(name, p.rows, p.bytesRead, p.fileBytes);
    };
}

}  // namespace

RebuildReport RebuildDictionaries(const std::string& appDir, RebuildObserver* observer) {
    ReleasePooledConnections();  // the files are about to go: hold none of them open
    RebuildReport report;
    for (const std::string& name : kDictionaryNames) {
        DictionaryOutcome d;
        d.name = name;
        report.dictionaries.push_back(d);
    }

    // Delete both files with their side files and see which sources are
    // there: any error stops the whole rebuild; what was deleted stays deleted.
    try {
        files::FileSystemObject fso;
        for (DictionaryOutcome& d : report.dictionaries) {
            const std::string file = appDir + d.name;
            if (fso.FileExists(file)) fso.DeleteFile(file);
            RemoveSideFiles(file);  // a journal left by a crash would be played into the new file
            d.sourcePresent =
                fso.FileExists(appDir + files::kDictionarySourceFolder + "/" + d.name + ".txt");
        }
    } catch (const std::exception& error) {
        report.stoppedEarly = true;
        report.stopReason = error.what();
        return report;
    }

    // Create both files anew: one that cannot be created is noted; the other
    // goes on.
    {
        Catalog catalog;
        for (DictionaryOutcome& d : report.dictionaries) {
            try {
                catalog.Create(ConnectionString(appDir + d.name));
                d.fileCreated = true;
            } catch (const ComponentError& error) {
                d.error = error.what();
            }
        }
    }

    // Give each new file its table and index and fill it from its source.
    // Opening a file just created is not caught: its error goes to the
    // caller, and the connection is released on the way out.
    Connection connection;
    for (DictionaryOutcome& d : report.dictionaries) {
        if (!d.fileCreated) continue;
        connection.Open(ConnectionString(appDir + d.name));
        try {
            connection.Execute("CREATE TABLE tbl00(fld1 String, fld2 Memo)");
            connection.Execute("CREATE INDEX MyIDX ON tbl00(fld1)");
            d.tableCreated = true;
        } catch (const ComponentError& error) {
            d.error = error.what();
        }
        if (d.tableCreated && d.sourcePresent) {
            try {
                ScopedTextImportObserver progress(ProgressOf(observer, d.name));
                connection.Execute(DictionaryFillStatement(appDir, d.name));
                d.filled = true;
            } catch (const ComponentError& error) {
                d.error =
                    error.what();  // ignored by the rebuild: the table stays as the load left it
            }
        }
        // Faster idioms; without the word index the lookup reads every row.
        if (d.tableCreated) BuildIdiomIndex(connection);
        if (d.tableCreated) {
            try {
                d.rowCount = CountRows(connection);
            } catch (const ComponentError&) {
                d.rowCount = 0;
            }
        }
        connection.Close();
    }
    return report;
}

}  // namespace yomitor::storage
