// Chooses the program's folder, seeds and guards a user's folder for the
// installed programs, and finds the read-only data files.
#include "files/ProgramFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/DictionaryNames.h"

// The package's folders, set by cmake/Layout.cmake; the defaults only keep
// a build without them compiling.
#ifndef YOMITOR_PACKAGE_BIN_DIR
#define YOMITOR_PACKAGE_BIN_DIR "/usr/bin/"
#endif
#ifndef YOMITOR_PACKAGE_LIB_DIR
#define YOMITOR_PACKAGE_LIB_DIR "/usr/lib/yomitor/"
#endif
#ifndef YOMITOR_PACKAGE_DATA_DIR
#define YOMITOR_PACKAGE_DATA_DIR "/usr/share/yomitor/"
#endif
#ifndef YOMITOR_PACKAGE_STATE_DIR
#define YOMITOR_PACKAGE_STATE_DIR "/var/lib/yomitor/"
#endif

namespace yomitor::files {

namespace {

namespace fs = std::filesystem;

// What the shared dictionary folder holds that a user's folder links to,
// and the sample documents of the data folder.
constexpr const char* kSharedDictionaries[] = {kEnglishJapaneseDictionary,
                                               kEnglishEnglishDictionary};
constexpr const char* kSamples[] = {"sample.txt", "sample.html"};
constexpr const char* kSourceFolder = kDictionarySourceFolder;

constexpr mode_t kGroupAndOther = S_IRWXG | S_IRWXO;

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// A link that leads nowhere: what an older install's links became.
bool IsDanglingLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(path, error);
}

// A link at `link` to `target` where `link` is missing or a dangling link,
// and `target` exists.
void LinkIfMissing(const fs::path& target, const fs::path& link) {
    std::error_code error;
    if (!fs::exists(target, error)) return;
    if (IsDanglingLink(link))
        fs::remove(link, error);
    else if (Exists(link))
        return;
    fs::create_symlink(target, link, error);
}

void SeedUserFolder(const InstalledLayout& layout, const fs::path& user) {
    const fs::path shared = layout.dictionaryFolder;
    for (const char* name : kSharedDictionaries) LinkIfMissing(shared / name, user / name);
    for (const char* name : kSamples)
        LinkIfMissing(fs::path(layout.dataFolder) / name, user / name);
    std::error_code error;
    const fs::path sharedSources = shared / kSourceFolder;
    if (!fs::is_directory(sharedSources, error)) return;
    const fs::path userSources = user / kSourceFolder;
    if (IsDanglingLink(userSources)) fs::remove(userSources, error);
    fs::create_directory(userSources, error);
    if (!fs::is_directory(userSources, error)) return;
    for (const auto& entry : fs::directory_iterator(sharedSources, error))
        if (entry.is_regular_file(error))
            LinkIfMissing(entry.path(), userSources / entry.path().filename());
}

// Takes the group and other bits off `path` (not following a link).
bool Narrow(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return false;
    if (S_ISLNK(status.st_mode) || (status.st_mode & kGroupAndOther) == 0) return true;
    return ::chmod(path.c_str(), status.st_mode & ~kGroupAndOther & 07777) == 0;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid());
        entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

}  // namespace

const InstalledLayout& PackageLayout() {
    static const InstalledLayout layout{{YOMITOR_PACKAGE_BIN_DIR, YOMITOR_PACKAGE_LIB_DIR},
                                        YOMITOR_PACKAGE_DATA_DIR,
                                        YOMITOR_PACKAGE_STATE_DIR};
    return layout;
}

std::string UserProgramFolder(Edition edition) {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = WithoutTrailingSlashes(xdg);  // a relative one is ignored, as XDG says
    } else if (const std::string home = HomeFolder(); !home.empty()) {
        base = WithoutTrailingSlashes(home) + "/.local/share";
    } else {
        return {};
    }
    if (base == "/") base.clear();
    return base + "/yomitor/" + (edition == Edition::Plain ? "plain-edition/" : "voice-edition/");
}

bool IsInstalledProgramFolder(const std::string& executableFolder, const InstalledLayout& layout) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(WithoutTrailingSlashes(executableFolder), error);
    if (error) return false;
    for (const std::string& installed : layout.programFolders) {
        const fs::path candidate = fs::weakly_canonical(WithoutTrailingSlashes(installed), error);
        if (!error && candidate == folder) return true;
    }
    return false;
}

bool MakeFolderPrivate(const std::string& folder) {
    assert(!folder.empty());
    ::umask(077);
    std::error_code error;
    const fs::path path = WithoutTrailingSlashes(folder);
    fs::create_directories(path, error);
    if (!fs::is_directory(path, error)) return false;
    bool narrowed = Narrow(path);
    if (path.parent_path().filename() == "yomitor")
        narrowed = Narrow(path.parent_path()) && narrowed;
    for (auto entry = fs::recursive_directory_iterator(
             path, fs::directory_options::skip_permission_denied, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        narrowed = Narrow(entry->path()) && narrowed;
    return narrowed && !error;
}

std::string ProgramFolder(const std::string& executableFolder, Edition edition,
                          const InstalledLayout& layout) {
    if (!IsInstalledProgramFolder(executableFolder, layout))
        return WithTrailingSlash(executableFolder);
    const std::string user = UserProgramFolder(edition);
    // A file that could not be narrowed (another owner's) does not cost the
    // user their folder; only a folder that cannot be used does.
    if (user.empty()) return WithTrailingSlash(layout.dictionaryFolder);
    MakeFolderPrivate(user);
    if (::access(user.c_str(), W_OK | X_OK) != 0) return WithTrailingSlash(layout.dictionaryFolder);
    SeedUserFolder(layout, user);
    return user;
}

std::string DataFile(const std::string& appDir, const std::string& name,
                     const InstalledLayout& layout) {
    assert(!name.empty() && name.front() != '/');
    const std::string own = WithTrailingSlash(appDir) + name;
    std::error_code error;
    if (fs::exists(own, error)) return own;
    const std::string installed = WithTrailingSlash(layout.dataFolder) + name;
    if (fs::exists(installed, error)) return installed;
    return own;
}

std::string RunningProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return {};
    return WithTrailingSlash(program.parent_path().string());
}

std::string HelperProgram(const std::string& executableFolder, const std::string& name,
                          const InstalledLayout& layout) {
    assert(!name.empty() && name.find('/') == std::string::npos);
    auto runnable = [](const std::string& path) {
        std::error_code error;
        return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
    };
    if (executableFolder.empty()) return {};
    if (const std::string own = WithTrailingSlash(executableFolder) + name; runnable(own))
        return own;
    if (!IsInstalledProgramFolder(executableFolder, layout)) return {};
    for (const std::string& folder : layout.programFolders)
        if (const std::string installed = WithTrailingSlash(folder) + name; runnable(installed))
            return installed;
    return {};
}

}  // namespace yomitor::files
