// The folder the program keeps its files in. Normally the folder of its
// executable; when that folder is not writable (an installed package under
// /opt), a folder of the user's own under the XDG data folder, where the
// installed dictionaries and their sources are linked in, so every user has
// settings and a history of their own and nobody writes into the install.
#pragma once

#include <string>

namespace yomitor::files {

// The user's folder for an installed edition:
// $XDG_DATA_HOME/yomitor/EDITION/ (or $HOME/.local/share/yomitor/EDITION/),
// EDITION being the last component of the executable's folder
// ("voice-edition"). Empty when neither variable gives an absolute path.
std::string UserProgramFolder(const std::string& executableFolder);

// executableFolder (with its trailing '/') when it is writable; otherwise
// the user's folder, created if need be, with a link to each installed
// dictionary ("qmtDICEJ", "qmtDICEE"), a "qmtDICDATA" folder of links to the
// installed sources and links to the sample documents, for every name the
// user's folder lacks. Names the user's folder already holds (a dictionary
// the user rebuilt, a source a user dictionary was merged into) are left as
// they are. Falls back to executableFolder when the user's folder cannot be
// made, so the program still starts and reads its dictionaries.
std::string ProgramFolder(const std::string& executableFolder);

}  // namespace yomitor::files
