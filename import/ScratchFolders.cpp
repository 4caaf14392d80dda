// Making scratch folders and removing those of dead processes.
#include "ScratchFolders.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "files/ComponentError.h"

namespace yomitor::import {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "yomitor-";

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// The process id in "yomitor-KIND-PID-XXXXXX"; 0 when the name is not of
// that form.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) return 0;
    name.remove_prefix(kPrefix.size());
    const std::size_t kindEnd = name.find('-');
    if (kindEnd == std::string_view::npos || kindEnd == 0) return 0;
    for (const char c : name.substr(0, kindEnd))
        if (c < 'a' || c > 'z') return 0;
    name.remove_prefix(kindEnd + 1);
    const std::size_t pidEnd = name.find('-');
    if (pidEnd == std::string_view::npos || name.size() - pidEnd - 1 != 6) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + pidEnd, pid);
    if (error != std::errc() || end != name.data() + pidEnd || pid <= 0) return 0;
    return pid;
}

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string MakeScratchFolder(std::string_view kind) {
    assert(!kind.empty() && kind.find('-') == std::string_view::npos);
    std::string path = TemporaryFolder() + "/" + std::string(kPrefix) + std::string(kind) + "-" +
                       std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(path.data()))
        throw ComponentError("Cannot make a private scratch folder under " + TemporaryFolder());
    return path;
}

int RemoveScratchOfDeadInstances() {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(TemporaryFolder(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = OwnerOf(name);
        if (owner == 0 || owner == ::getpid() || IsRunning(owner)) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        std::error_code removal;
        fs::remove_all(it->path(), removal);  // links inside are removed, not followed
        if (!removal) ++removed;
    }
    return removed;
}

}  // namespace yomitor::import
