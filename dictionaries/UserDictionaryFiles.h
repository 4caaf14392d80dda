// Which kind of dictionary a user's file is, which files belong to it, the
// name it is kept under, and the reader that reads it. StarDict and dictd
// are known by their file names; any other file is a text dictionary whose
// content says whether it is "■" lines or a TSV/CSV word list.
#pragma once

#include <string>
#include <vector>

#include "dictionaries/UserDictionary.h"

namespace yomitor::dictionaries {

enum class UserFormat { Stardict, Dictd, Text };

// The format's name in the list of added dictionaries: "stardict", "dictd", "text".
std::string FormatKey(UserFormat format);

// The format of a key; false for an unknown key.
bool FormatFromKey(const std::string& key, UserFormat& format);

struct UserFile {
    std::string path;    // the file as it is now
    std::string ending;  // what follows the name in the copy: ".ifo", ".dict.dz", ".txt", ...
};

struct UserDictionarySource {
    UserFormat format = UserFormat::Text;
    std::string name;             // a name safe as a file name, from the main file's
    std::vector<UserFile> files;  // the main file (the one the reader takes) first
};

// The dictionary that `path` (any of its files) belongs to. Raises
// ComponentError naming the path when it is no file, or when a file the
// dictionary needs is missing beside it.
UserDictionarySource LocateUserDictionary(const std::string& path);

// The name a dictionary is kept under: the file's name without its
// dictionary endings, every byte but ASCII letters, digits, '-', '_', '.'
// and valid UTF-8 beyond ASCII made '_', leading '-' left out (it would be
// taken for an option), no leading '.'; "dictionary" when nothing is left.
std::string SafeDictionaryName(const std::string& fileName);

// Reads the dictionary whose main file is `path` with its format's reader.
// Raises ComponentError naming the file and the problem.
UserDictionary ReadUserDictionary(UserFormat format, const std::string& path);

}  // namespace yomitor::dictionaries
