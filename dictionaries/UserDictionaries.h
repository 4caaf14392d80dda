// Users' dictionaries joined to the program's dictionary sources in
// qmtDICDATA. Layout of the source folder:
//   qmtDICEJ.txt, qmtDICEE.txt   the tables the rebuild reads: the built-in
//                                rows with the users' rows merged in
//   builtin/qmtDICEx.txt         the built-in table as yomitor-dictbuild
//                                wrote it, kept while users' rows are
//                                merged into qmtDICEx.txt (while none are,
//                                qmtDICEx.txt is the built-in table itself)
//   user/dictionaries.tsv        the users' dictionaries, in the order added
//   user/NAME/                   copies of each one's files
// Every change regenerates a merged table from the built-in table and the
// copies, so adding, removing and rebuilding the sources always give the
// same table for the same dictionaries. The users' files are only read.
// Every change is staged and committed at once (StagedChanges): a refused
// dictionary or a failed write leaves the folder as it was.
#pragma once

#include <string>
#include <vector>

#include "dictionaries/UserManifest.h"

namespace yomitor::dictionaries {

struct AddOptions {
    bool englishEnglish = false;  // join qmtDICEE instead of qmtDICEJ
    bool first = false;           // rows before the built-in rows of a headword
};

struct AddedDictionary {
    ManifestEntry entry;
    std::string format;  // what was read, e.g. "StarDict 3.0.0"
    std::string title;
    size_t rows = 0;     // rows added to the table
    size_t skipped = 0;  // records without headword or text
};

// Adds the dictionaries that `paths` belong to (one path per dictionary,
// any of its files) to the sources in sourceFolder, which is the program
// folder's "qmtDICDATA". Raises ComponentError, changing nothing, when a
// dictionary is refused by its reader (the message names its file and the
// problem), when its name is already taken, when the folder's table or list
// cannot be read or merged, or when a file cannot be written.
std::vector<AddedDictionary> AddUserDictionaries(const std::string& sourceFolder,
                                                 const std::vector<std::string>& paths,
                                                 const AddOptions& options);

// Removes the dictionary named `name` and its copies, and regenerates its
// table. Raises ComponentError, changing nothing, when there is no such
// dictionary or the table cannot be regenerated (another user dictionary's
// copy that has become unreadable is named).
ManifestEntry RemoveUserDictionary(const std::string& sourceFolder, const std::string& name);

struct ListedDictionary {
    ManifestEntry entry;
    std::string format;
    std::string title;
    std::string licence;
    size_t rows = 0;
    std::string problem;  // why the copy could not be read; then the rest is empty
};

// The users' dictionaries in the order added, each read from its copy.
// Raises ComponentError only for a list that cannot be read.
std::vector<ListedDictionary> ListUserDictionaries(const std::string& sourceFolder);

// For yomitor-dictbuild, right after it wrote fresh built-in tables into
// sourceFolder: keeps them as the built-in tables and merges the users'
// dictionaries into them again. Returns how many users' dictionaries were
// merged. When the merge fails, the fresh tables are still kept as the
// built-in ones (the tables the rebuild reads then lack the users' rows)
// and ComponentError says why.
size_t MergeUserDictionariesAfterBuild(const std::string& sourceFolder);

}  // namespace yomitor::dictionaries
