// Fuzz target: path parts under both rules, on the system code page UTF-8
// and CP932. The parts must come from the path and put it back together.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/CodePage.h"
#include "files/PathParts.h"

namespace {

using namespace yomitor::files;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// True when byte i of the path is the second byte of a double-byte character.
bool IsTrailByte(const std::string& path, size_t index) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i]))) {
            if (i + 1 == index) return true;
            ++i;
        }
        if (i >= index) break;
    }
    return false;
}

void CheckPath(const std::string& path, PathRules rules) {
    const std::string name = FileNamePart(path, rules);
    const std::string folder = FolderPart(path, rules);
    const std::string extension = ExtensionPart(path, rules);

    Check(EndsWith(path, name));
    Check(StartsWith(path, folder));
    Check(EndsWith(name, extension));  // the extension lies inside the file name
    Check(extension.empty() || extension[0] == '.');
    // folder + (a dropped delimiter) + name is the path.
    Check(folder.size() + name.size() <= path.size());
    const std::string between =
        path.substr(folder.size(), path.size() - folder.size() - name.size());
    if (rules == PathRules::Posix) {
        // Only the root keeps its slash; "a//b" drops the run of slashes.
        Check(folder.empty() == (path.find('/') == std::string::npos));
        Check(folder == "/" || folder.empty() || folder.back() != '/');
        for (char c : between) Check(c == '/');
        Check(name.find('/') == std::string::npos);
    } else {
        Check(between.empty() || between == "\\");
        // A name never holds a delimiter, bar a double-byte character's second byte.
        for (size_t i = path.size() - name.size(); i < path.size(); ++i)
            Check((path[i] != '\\' && path[i] != ':') || IsTrailByte(path, i));
    }
    // The parts of the parts: a file name has no folder, and the folder of a
    // folder lies at its start.
    Check(FileNamePart(name, rules) == name);
    Check(FolderPart(name, rules).empty());
    Check(StartsWith(folder, FolderPart(folder, rules)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const bool shiftJis = provider.ConsumeBool();
    SetSystemCodePage(shiftJis ? "CP932" : "UTF-8");
    const std::string path = provider.ConsumeRemainingBytesAsString();
    CheckPath(path, PathRules::Posix);
    CheckPath(path, PathRules::Windows);
    return 0;
}
