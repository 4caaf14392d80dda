// Path parts: the file-name part, the folder part and the extension of a
// path, by the rules of this platform or, as a variant, by the Windows rules.
#pragma once

#include <string>

namespace yomitor::files {

// Which delimiters split a path.
//   Posix:   '/'; the root "/" is the only folder that keeps its delimiter.
//   Windows: '\\' and ':'; a byte is a delimiter only when it is not the
//            second byte of a double-byte character of the system code page
//            (Shift_JIS trail bytes include the backslash's value), and a
//            drive's root ("C:\") keeps its backslash.
// For the extension the dot is a delimiter too, under both rules.
enum class PathRules { Posix, Windows };

// Everything after the last delimiter; the whole path when it has none.
std::string FileNamePart(const std::string& path, PathRules rules = PathRules::Posix);

// Everything up to and including the last delimiter, less that delimiter
// unless the folder is a root: "/a/b.txt" -> "/a", "/b.txt" -> "/",
// "C:\a\b.txt" -> "C:\a", "C:\b.txt" -> "C:\". Empty when there is no
// delimiter.
std::string FolderPart(const std::string& path, PathRules rules = PathRules::Posix);

// From the last dot on, dot included, when the dot comes after every
// delimiter: "a/b.tar.gz" -> ".gz", "a.b/c" -> "", "c." -> ".".
std::string ExtensionPart(const std::string& path, PathRules rules = PathRules::Posix);

}  // namespace yomitor::files
