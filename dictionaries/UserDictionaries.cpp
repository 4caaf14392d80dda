// Adding, removing and listing users' dictionaries, and the regeneration of
// the merged tables.
#include "dictionaries/UserDictionaries.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "dictionaries/StagedChanges.h"
#include "dictionaries/TableMerge.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/DictionaryLock.h"
#include "storage/TextDriver.h"

namespace yomitor::dictionaries {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBuiltInFolder = "builtin";
constexpr const char* kSchemaFile = "schema.ini";

std::string Join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A name that is there, even as a link whose target is gone.
bool IsPresent(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string ManifestPath(const std::string& folder) {
    return Join(Join(folder, kUserFolder), kManifestFile);
}

std::string TablePath(const std::string& folder, const std::string& target) {
    return Join(folder, target + ".txt");
}

std::string BuiltInPath(const std::string& folder, const std::string& target) {
    return Join(Join(folder, kBuiltInFolder), target + ".txt");
}

std::string CopyFolder(const std::string& folder, const std::string& name) {
    return Join(Join(folder, kUserFolder), name);
}

std::vector<ManifestEntry> ReadManifest(const std::string& folder) {
    const std::string path = ManifestPath(folder);
    if (!IsFile(path)) return {};
    return ParseManifest(ReadFileBytes(path), path);
}

// The users' dictionary of an entry, read once however often it is asked for.
using DictionaryOf = std::function<const UserDictionary&(const ManifestEntry&)>;

// The merged table is read by the text driver as a UTF-8 CSV table with a
// header; a folder whose schema.ini says otherwise for it cannot take the
// users' rows. A folder without schema.ini gets the one yomitor-dictbuild
// writes.
void CheckTableFormat(const std::string& folder, const std::string& target, StagedChanges& staged,
                      bool& schemaStaged) {
    if (!IsFile(Join(folder, kSchemaFile))) {
        if (!schemaStaged)
            staged.WriteFile(Join(folder, kSchemaFile),
                             FormatSchemaIni({std::string(kEnglishJapanese) + ".txt",
                                              std::string(kEnglishEnglish) + ".txt"}));
        schemaStaged = true;
        return;
    }
    const storage::TextFormat format = storage::ReadTextFormat(folder, target + ".txt");
    const bool utf8 =
        format.characterSet == "UTF-8" ||
        (format.characterSet.empty() && files::SystemCodePage().kind == files::CodePageKind::Utf8);
    if (!format.header || format.delimiter != ',' || !utf8)
        throw ComponentError(Join(folder, kSchemaFile) + " does not describe " + target +
                             ".txt as a UTF-8 CSV table with a header, which the users' rows need");
}

struct TargetPlan {
    std::string target;
    bool tableIsBuiltIn = false;  // the table on disk is the built-in one, not a merge
};

// Stages the regenerated table of plan.target for the dictionaries of
// `entries` that join it.
void StageTable(const std::string& folder, const TargetPlan& plan,
                const std::vector<ManifestEntry>& entries, const DictionaryOf& dictionaryOf,
                StagedChanges& staged, bool& schemaStaged) {
    const std::string table = TablePath(folder, plan.target);
    const std::string copy = BuiltInPath(folder, plan.target);
    std::vector<DictionaryRow> first;
    std::vector<DictionaryRow> after;
    size_t joining = 0;
    for (const ManifestEntry& entry : entries) {
        if (entry.target != plan.target) continue;
        ++joining;
        const auto& rows = dictionaryOf(entry).rows;
        auto& into = entry.first ? first : after;
        into.insert(into.end(), rows.begin(), rows.end());
    }
    if (joining == 0) {
        // No user rows: the built-in table is the table again.
        if (!IsFile(copy)) return;
        if (plan.tableIsBuiltIn) {
            staged.Remove(copy);
        } else {
            staged.Move(copy, table);
        }
        return;
    }
    CheckTableFormat(folder, plan.target, staged, schemaStaged);
    std::string builtIn;
    if (!plan.tableIsBuiltIn) {
        builtIn = ReadFileBytes(copy);
    } else if (IsFile(table)) {
        builtIn = ReadFileBytes(table);
    } else {
        builtIn = std::string(kEmptyTable);
    }
    const std::string merged =
        MergeTable(builtIn, first, after, plan.tableIsBuiltIn ? table : copy);
    // The built-in table moves aside as it is, its time kept: that is what
    // scripts/prepare-dictionaries compares with the packages.
    if (plan.tableIsBuiltIn && IsFile(table)) {
        staged.Move(table, copy);
    } else if (plan.tableIsBuiltIn) {
        staged.WriteFile(copy, builtIn);
    }
    staged.WriteFile(table, merged);
}

TargetPlan PlanFor(const std::string& folder, const std::string& target) {
    return {target, !IsPresent(BuiltInPath(folder, target))};
}

// The built-in table that a change of target's users' rows starts from must
// be there: the kept copy while users' rows are merged into the table (any
// entry of `before` joins it), else the table itself. A package removed or
// being upgraded leaves links to it dangling; a change then would keep the
// users' rows in the table or take the merged table for the built-in one,
// so it is refused. A folder that never had a table (nothing to link to)
// starts from an empty one.
void RequireBuiltInTable(const std::string& folder, const std::string& target,
                         const std::vector<ManifestEntry>& before) {
    const bool merged = std::any_of(before.begin(), before.end(),
                                    [&](const ManifestEntry& e) { return e.target == target; });
    const std::string path = merged ? BuiltInPath(folder, target) : TablePath(folder, target);
    if (IsFile(path) || (!merged && !IsPresent(path))) return;
    std::string why = "is missing";
    std::error_code error;
    if (fs::is_symlink(path, error))
        why = "is a link to " + fs::read_symlink(path, error).string() + ", which is not there";
    throw ComponentError("the built-in table " + path + " " + why +
                         " (the package's dictionaries removed or being upgraded?); reinstall "
                         "them or write the sources again with yomitor-dictbuild, then try again");
}

// The lock of a change: taken higher up by a command that holds it for its
// whole run, else here, without waiting.
class ChangeLock {
  public:
    explicit ChangeLock(const std::string& folder) : lock_(folder, std::chrono::milliseconds(0)) {
        if (!lock_.Held()) throw ComponentError(files::DictionariesBusyMessage(folder));
    }

  private:
    files::DictionaryLock lock_;
};

// Reads each user dictionary's copy once.
class CopyReader {
  public:
    explicit CopyReader(std::string folder) : folder_(std::move(folder)) {}
    void Provide(const std::string& name, UserDictionary dictionary) {
        read_[name] = std::move(dictionary);
    }
    const UserDictionary& operator()(const ManifestEntry& entry) {
        auto found = read_.find(entry.name);
        if (found != read_.end()) return found->second;
        const std::string path = Join(CopyFolder(folder_, entry.name), entry.file);
        return read_[entry.name] = ReadUserDictionary(entry.format, path);
    }

  private:
    std::string folder_;
    std::map<std::string, UserDictionary> read_;
};

const char* TargetOf(const AddOptions& options) {
    return options.englishEnglish ? kEnglishEnglish : kEnglishJapanese;
}

}  // namespace

std::vector<AddedDictionary> AddUserDictionaries(const std::string& sourceFolder,
                                                 const std::vector<std::string>& paths,
                                                 const AddOptions& options) {
    if (paths.empty()) throw ComponentError("no dictionary given");
    ChangeLock lock(sourceFolder);
    std::vector<ManifestEntry> entries = ReadManifest(sourceFolder);
    RequireBuiltInTable(sourceFolder, TargetOf(options), entries);
    std::set<std::string> names;
    for (const auto& entry : entries) names.insert(entry.name);

    CopyReader reader(sourceFolder);
    std::vector<UserDictionarySource> sources;
    std::vector<AddedDictionary> added;
    for (const std::string& path : paths) {
        UserDictionarySource source = LocateUserDictionary(path);
        if (!names.insert(source.name).second)
            throw ComponentError(path + ": a dictionary named " + source.name +
                                 " is already added (yomitor-cli remove-dictionary " + source.name +
                                 " takes it out)");
        UserDictionary dictionary = ReadUserDictionary(source.format, source.files[0].path);
        ManifestEntry entry{source.name, TargetOf(options), options.first, source.format,
                            source.name + source.files[0].ending};
        added.push_back({entry, dictionary.format, dictionary.title, dictionary.rows.size(),
                         dictionary.skipped});
        reader.Provide(source.name, std::move(dictionary));
        entries.push_back(entry);
        sources.push_back(std::move(source));
    }

    StagedChanges staged(files::DictionaryChangeJournal(sourceFolder));
    for (const auto& source : sources) {
        const std::string copies = staged.NewFolder(CopyFolder(sourceFolder, source.name));
        for (const UserFile& file : source.files) {
            std::error_code error;
            fs::copy_file(file.path, Join(copies, source.name + file.ending), error);
            if (error) throw ComponentError("cannot copy " + file.path + ": " + error.message());
        }
    }
    bool schemaStaged = false;
    StageTable(sourceFolder, PlanFor(sourceFolder, TargetOf(options)), entries, std::ref(reader),
               staged, schemaStaged);
    staged.WriteFile(ManifestPath(sourceFolder), FormatManifest(entries));
    staged.Commit();
    return added;
}

ManifestEntry RemoveUserDictionary(const std::string& sourceFolder, const std::string& name) {
    ChangeLock lock(sourceFolder);
    std::vector<ManifestEntry> entries = ReadManifest(sourceFolder);
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const ManifestEntry& entry) { return entry.name == name; });
    if (found == entries.end())
        throw ComponentError("no user dictionary is named \"" + name +
                             "\" (yomitor-cli dictionaries lists them)");
    ManifestEntry removed = *found;
    RequireBuiltInTable(sourceFolder, removed.target, entries);
    entries.erase(found);

    CopyReader reader(sourceFolder);
    StagedChanges staged(files::DictionaryChangeJournal(sourceFolder));
    bool schemaStaged = false;
    StageTable(sourceFolder, PlanFor(sourceFolder, removed.target), entries, std::ref(reader),
               staged, schemaStaged);
    staged.WriteFile(ManifestPath(sourceFolder), FormatManifest(entries));
    staged.Remove(CopyFolder(sourceFolder, removed.name));
    staged.Commit();
    return removed;
}

std::vector<ListedDictionary> ListUserDictionaries(const std::string& sourceFolder) {
    std::vector<ListedDictionary> listed;
    for (const ManifestEntry& entry : ReadManifest(sourceFolder)) {
        ListedDictionary item;
        item.entry = entry;
        try {
            const UserDictionary dictionary = ReadUserDictionary(
                entry.format, Join(CopyFolder(sourceFolder, entry.name), entry.file));
            item.format = dictionary.format;
            item.title = dictionary.title;
            item.licence = dictionary.licence;
            item.rows = dictionary.rows.size();
        } catch (const ComponentError& error) {
            item.problem = error.what();
        }
        listed.push_back(std::move(item));
    }
    return listed;
}

size_t MergeUserDictionariesAfterBuild(const std::string& sourceFolder) {
    // On any failure the fresh table stays what the rebuild reads, and a
    // kept built-in copy, now stale, goes: the fresh table is the built-in
    // one, and the next change merges the users' rows into it.
    auto dropStaleCopies = [&] {
        for (const char* target : {kEnglishEnglish, kEnglishJapanese}) {
            std::error_code ignored;
            fs::remove(BuiltInPath(sourceFolder, target), ignored);
        }
    };
    ChangeLock lock(sourceFolder);
    std::vector<ManifestEntry> entries;
    try {
        entries = ReadManifest(sourceFolder);
    } catch (const ComponentError&) {
        dropStaleCopies();
        throw;
    }
    CopyReader reader(sourceFolder);
    StagedChanges staged(files::DictionaryChangeJournal(sourceFolder));
    bool schemaStaged = false;
    try {
        for (const char* target : {kEnglishEnglish, kEnglishJapanese})
            StageTable(sourceFolder, {target, true}, entries, std::ref(reader), staged,
                       schemaStaged);
        staged.Commit();
    } catch (const ComponentError&) {
        dropStaleCopies();
        throw;
    }
    return entries.size();
}

}  // namespace yomitor::dictionaries
