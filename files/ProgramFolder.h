// The folder the program keeps its files in, and where it finds the
// read-only data it ships. A build folder or a folder of one's own
// (`cmake --install --prefix`) keeps everything beside the executable. The
// installed package is recognised by where its programs are (/usr/bin,
// /usr/lib/yomitor), never by whether a folder can be written, so that root
// running it writes nothing into the installed folders either: each user
// then gets a private folder under the XDG data folder, with links to the
// dictionaries the package's post-install step made once for both editions.
#pragma once

#include <string>
#include <vector>

namespace yomitor::files {

// Which program asks: the two editions keep their settings and histories
// apart, as they do in a build folder.
enum class Edition { Voice, Plain };

// Where the installed package puts things; every folder ends in '/'.
struct InstalledLayout {
    std::vector<std::string> programFolders;  // an executable here is the installed one
    std::string dataFolder;                   // read-only data: models, tables, samples
    std::string dictionaryFolder;             // the dictionaries made at install time
};

// The Debian package's layout: /usr/bin/ and /usr/lib/yomitor/,
// /usr/share/yomitor/, /var/lib/yomitor/.
const InstalledLayout& PackageLayout();

// The user's folder for an installed edition:
// $XDG_DATA_HOME/yomitor/EDITION/ (or $HOME/.local/share/yomitor/EDITION/,
// HOME falling back to the password database), EDITION being
// "voice-edition" or "plain-edition". Empty when no absolute folder is found.
std::string UserProgramFolder(Edition edition);

// True when executableFolder is one of layout's program folders (compared
// after resolving links, so /bin and /usr/bin are one).
bool IsInstalledProgramFolder(const std::string& executableFolder, const InstalledLayout& layout);

// executableFolder (with its trailing '/') unless it is an installed
// program folder. For the installed programs: the user's folder, made
// private first (see MakeFolderPrivate), then given a link to each shared
// dictionary ("qmtDICEJ", "qmtDICEE"), a "qmtDICDATA" folder of links to
// the shared sources and links to the sample documents, wherever the
// user's folder lacks the name or holds a link that leads nowhere (one left
// by an older install). Names the user's folder holds otherwise (a
// dictionary the user rebuilt, a source a user dictionary was merged into)
// are left as they are. When no user's folder can be made, the shared
// dictionary folder, so the program still starts and looks words up.
// Catches every file-system failure; throws nothing.
std::string ProgramFolder(const std::string& executableFolder, Edition edition,
                          const InstalledLayout& layout = PackageLayout());

// Keeps a user's files to the user: sets the process's file-creation mask
// to 077 (every file and folder the program, SQLite and its children make
// from now on is 0600 or 0700), makes `folder` and, when its parent is
// named "yomitor", that parent 0700, and takes the group and other bits off
// every file and folder already inside (links are not followed, so the
// shared dictionaries they lead to stay readable by all). Returns false
// when `folder` could not be made or narrowed; the rest is done as far as
// it goes.
bool MakeFolderPrivate(const std::string& folder);

// The path of the read-only data file `name` (a model, a table): appDir's
// own copy when it has one (a build folder, a folder of one's own), else
// the installed data folder's. When neither exists, appDir + name, so that
// the caller's message names where it was looked for first.
std::string DataFile(const std::string& appDir, const std::string& name,
                     const InstalledLayout& layout = PackageLayout());

}  // namespace yomitor::files
