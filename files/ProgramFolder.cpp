// Chooses the program's folder and seeds a user's folder from an install.
#include "files/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/DictionaryNames.h"

namespace yomitor::files {

namespace {

namespace fs = std::filesystem;

// What an install folder holds that a user's folder links to.
constexpr const char* kLinkedFiles[] = {kEnglishJapaneseDictionary, kEnglishEnglishDictionary,
                                        "sample.txt", "sample.html"};
constexpr const char* kSourceFolder = kDictionarySourceFolder;

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string EditionName(const std::string& executableFolder) {
    const std::string folder = WithoutTrailingSlashes(executableFolder);
    const auto slash = folder.rfind('/');
    std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    return name.empty() || name == "/" ? "program" : name;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// A link at `link` to `target` unless `link` exists or `target` does not.
void LinkIfMissing(const fs::path& target, const fs::path& link) {
    std::error_code error;
    if (Exists(link) || !fs::exists(target, error)) return;
    fs::create_symlink(target, link, error);
}

void SeedUserFolder(const fs::path& install, const fs::path& user) {
    for (const char* name : kLinkedFiles) LinkIfMissing(install / name, user / name);
    std::error_code error;
    const fs::path installSources = install / kSourceFolder;
    if (!fs::is_directory(installSources, error)) return;
    const fs::path userSources = user / kSourceFolder;
    fs::create_directory(userSources, error);
    if (!fs::is_directory(userSources, error)) return;
    for (const auto& entry : fs::directory_iterator(installSources, error))
        if (entry.is_regular_file(error))
            LinkIfMissing(entry.path(), userSources / entry.path().filename());
}

}  // namespace

std::string UserProgramFolder(const std::string& executableFolder) {
    auto absolute = [](const char* path) { return path && path[0] == '/'; };
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg)) {
        base = WithoutTrailingSlashes(xdg);
    } else if (const char* home = std::getenv("HOME"); absolute(home)) {
        base = WithoutTrailingSlashes(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/yomitor/" + EditionName(executableFolder) + "/";
}

std::string ProgramFolder(const std::string& executableFolder) {
    if (::access(executableFolder.c_str(), W_OK) == 0) return executableFolder;
    const std::string user = UserProgramFolder(executableFolder);
    if (user.empty()) return executableFolder;
    std::error_code error;
    fs::create_directories(user, error);
    if (!fs::is_directory(user, error) || ::access(user.c_str(), W_OK) != 0)
        return executableFolder;
    SeedUserFolder(executableFolder, user);
    return user;
}

}  // namespace yomitor::files
