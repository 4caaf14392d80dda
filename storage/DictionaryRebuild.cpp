// The dictionary rebuild: each dictionary made anew under a scratch name,
// with table and index, filled from its text source in one statement, and
// renamed over the old one.
#include "storage/DictionaryRebuild.h"

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "files/ComponentError.h"
#include "files/DictionaryLock.h"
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

namespace {

constexpr auto kLockPatience = std::chrono::seconds(5);
constexpr const char* kScratchSuffix = ".rebuilding";

// What stands at a dictionary's name: a dictionary to keep when its
// replacement fails, or nothing worth keeping. A link whose target is gone
// (the package's dictionaries removed) counts as nothing.
bool HoldsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The rows of the dictionary at path; 0 when it cannot be read.
long long RowsOf(const std::string& path) {
    try {
        Connection connection;
        connection.Open(ConnectionString(path));
        return CountRows(connection);
    } catch (const ComponentError&) {
        return 0;
    }
}

// Removes the scratch file with its side files unless it took its name.
class ScratchGuard {
  public:
    explicit ScratchGuard(std::string path) : path_(std::move(path)) {}
    ~ScratchGuard() {
        if (path_.empty()) return;
        try {
            RemoveDatabaseFile(path_);
        } catch (const ComponentError&) {
        }
    }
    ScratchGuard(const ScratchGuard&) = delete;
    ScratchGuard& operator=(const ScratchGuard&) = delete;
    void Release() { path_.clear(); }

  private:
    std::string path_;
};

// Fills the new dictionary made at scratch: table, index and its source's rows.
void FillScratch(const std::string& appDir, const std::string& scratch, DictionaryOutcome& d,
                 RebuildObserver* observer) {
    assert(d.fileCreated);
    // Opening a file just created is not caught: its error goes to the
    // caller, and the connection is released on the way out.
    Connection connection;
    connection.Open(ConnectionString(scratch));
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
            d.error = error.what();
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

// One dictionary under way: its name, its scratch file and whether the old
// dictionary at its name is worth keeping when the new one fails.
struct Replacement {
    std::string file;
    std::string scratch;
    bool oldThere = false;
    bool done = false;  // kept, or nothing to fill
    std::unique_ptr<ScratchGuard> guard;
};

// Keeps the old dictionary in place of a failed new one.
void KeepOld(Replacement& r, DictionaryOutcome& d, const std::string& why) {
    d.kept = true;
    if (d.error.empty()) d.error = why;
    d.rowCount = RowsOf(r.file);
    r.done = true;
}

// The first half, for every dictionary before any is filled (as the
// designed rebuild creates both files before it fills them): the scratch
// file created, unless the old dictionary must be kept as it is.
void CreateScratch(const std::string& appDir, DictionaryOutcome& d, Replacement& r) {
    r.file = appDir + d.name;
    r.scratch = r.file + kScratchSuffix;
    r.oldThere = HoldsFile(r.file);
    try {
        RemoveDatabaseFile(r.scratch);  // what a killed rebuild left
    } catch (const ComponentError& error) {
        d.error = error.what();
        if (r.oldThere) KeepOld(r, d, d.error);
        r.done = true;
        return;
    }
    // A source gone (the package being upgraded, a change cut short) never
    // empties a dictionary that has rows; one that has none is made empty
    // again, as the designed rebuild does.
    if (!d.sourcePresent && r.oldThere && RowsOf(r.file) > 0) {
        KeepOld(r, d,
                std::string("no source ") + files::kDictionarySourceFolder + "/" + d.name +
                    ".txt: the dictionary is kept as it was");
        return;
    }
    r.guard = std::make_unique<ScratchGuard>(r.scratch);
    try {
        Catalog().Create(ConnectionString(r.scratch));
        d.fileCreated = true;
    } catch (const ComponentError& error) {
        d.error = error.what();
        if (r.oldThere) KeepOld(r, d, d.error);
        r.done = true;
    }
}

// The second half: the scratch filled and renamed over the old dictionary
// when whole. Where there is no dictionary to keep, the new one takes the
// name however far it got, as the designed rebuild leaves it.
void FillAndReplace(const std::string& appDir, DictionaryOutcome& d, Replacement& r,
                    RebuildObserver* observer) {
    if (r.done) return;
    FillScratch(appDir, r.scratch, d, observer);
    const bool whole = d.tableCreated && (d.filled || !d.sourcePresent);
    if (!whole && r.oldThere) {
        KeepOld(r, d, d.error);
        return;
    }
    try {
        // The old file's journal would be played back into the new one.
        RemoveSideFiles(r.file);
    } catch (const ComponentError& error) {
        d.error = error.what();
        if (r.oldThere) KeepOld(r, d, d.error);
        return;
    }
    if (::rename(r.scratch.c_str(), r.file.c_str()) != 0) {
        d.error = "Could not replace '" + r.file + "': " + std::strerror(errno);
        if (r.oldThere) {
            KeepOld(r, d, d.error);
        } else {
            d.fileCreated = d.tableCreated = d.filled = false;
            d.rowCount = 0;
        }
        return;
    }
    r.guard->Release();
}

}  // namespace

RebuildReport RebuildDictionaries(const std::string& appDir, RebuildObserver* observer) {
    RebuildReport report;
    for (const std::string& name : kDictionaryNames) {
        DictionaryOutcome d;
        d.name = name;
        report.dictionaries.push_back(d);
    }
    const std::string sources = appDir + files::kDictionarySourceFolder;
    std::optional<files::DictionaryLock> lock;
    try {
        lock.emplace(sources, kLockPatience);
    } catch (const ComponentError& error) {
        report.stoppedEarly = true;
        report.stopReason = error.what();
        return report;
    }
    if (!lock->Held()) {
        report.stoppedEarly = true;
        report.stopReason = files::DictionariesBusyMessage(sources);
        return report;
    }
    ReleasePooledConnections();  // the files are about to be replaced: hold none of them open
    files::FileSystemObject fso;
    for (DictionaryOutcome& d : report.dictionaries)
        d.sourcePresent = fso.FileExists(sources + "/" + d.name + ".txt");
    std::vector<Replacement> replacements(report.dictionaries.size());
    for (size_t i = 0; i < replacements.size(); ++i)
        CreateScratch(appDir, report.dictionaries[i], replacements[i]);
    for (size_t i = 0; i < replacements.size(); ++i)
        FillAndReplace(appDir, report.dictionaries[i], replacements[i], observer);
    return report;
}

}  // namespace yomitor::storage
