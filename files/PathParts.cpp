// Path parts by delimiter scan, shared by the Posix and Windows rules.
#include "PathParts.h"

#include <cstddef>

#include "CodePage.h"

namespace yomitor::files {
namespace {

constexpr std::size_t kNone = std::string::npos;

bool IsDelimiter(char c, PathRules rules, bool withDot) {
    if (withDot && c == '.') return true;
    if (rules == PathRules::Posix) return c == '/';
    return c == '\\' || c == ':';
}

struct Split {
    std::size_t last = kNone;      // index of the last delimiter
    bool afterSingleByte = false;  // the character before it is one byte
};

// Finds the last delimiter. Under the Windows rules the scan runs from the
// start so that the second byte of a double-byte character is skipped and
// never taken for a delimiter.
Split LastDelimiter(const std::string& path, PathRules rules, bool withDot) {
    Split split;
    bool previousSingle = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (rules == PathRules::Windows && IsLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;  // the trail byte belongs to the character
            previousSingle = false;
            continue;
        }
        if (IsDelimiter(path[i], rules, withDot)) {
            split.last = i;
            split.afterSingleByte = previousSingle;
        }
        previousSingle = true;
    }
    return split;
}

}  // namespace

std::string FileNamePart(const std::string& path, PathRules rules) {
    const std::size_t last = LastDelimiter(path, rules, false).last;
    return last == kNone ? path : path.substr(last + 1);
}

std::string FolderPart(const std::string& path, PathRules rules) {
    const Split split = LastDelimiter(path, rules, false);
    const std::size_t last = split.last;
    if (last == kNone) return {};
    if (rules == PathRules::Posix) {
        // "a//b" names the folder "a"; only a run of slashes from the very
        // start is the root.
        std::size_t end = last;
        while (end > 0 && path[end - 1] == '/') --end;
        return end == 0 ? std::string("/") : path.substr(0, end);
    }
    // A backslash is dropped unless it follows a colon or another backslash,
    // so "C:\" and "\\server\" keep theirs; a double-byte character whose
    // second byte has the backslash's value does not count.
    const bool keep = path[last] != '\\' ||
                      (split.afterSingleByte && (path[last - 1] == ':' || path[last - 1] == '\\'));
    return path.substr(0, keep ? last + 1 : last);
}

std::string ExtensionPart(const std::string& path, PathRules rules) {
    const std::size_t last = LastDelimiter(path, rules, true).last;
    if (last == kNone || path[last] != '.') return {};
    return path.substr(last);
}

}  // namespace yomitor::files
