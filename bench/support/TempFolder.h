// A private temporary folder for one benchmark run, named for the benchmark
// so that a folder left by a killed run is known for what it is. It goes
// with everything in it at the end of its scope, and also when the run
// stops early through Fail or exit() (which skip the destructors of local
// objects); Keep() leaves it for a look afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Fail.h"

namespace yomitor::bench {
namespace detail {

// The folders alive in this process, each with the process that made it: a
// child made by fork() inherits the list but must leave its parent's
// folders alone when it exits.
struct LiveFolder {
    pid_t owner;
    std::string path;
};

inline std::vector<LiveFolder>& LiveFolders() {
    static std::vector<LiveFolder> live;
    return live;
}

inline void RemoveLiveFolders() {
    for (const LiveFolder& folder : LiveFolders()) {
        std::error_code ignored;
        if (folder.owner == ::getpid()) std::filesystem::remove_all(folder.path, ignored);
    }
    LiveFolders().clear();
}

}  // namespace detail

class TempFolder {
  public:
    // A new folder "yomitor-bench-NAME-XXXXXX" under base, or under the
    // system's temporary folder (TMPDIR) when base is empty; stops the run
    // when it cannot be made.
    explicit TempFolder(const std::string& name, const std::string& base = "") {
        namespace fs = std::filesystem;
        const fs::path parent = base.empty() ? fs::temp_directory_path() : fs::path(base);
        std::string pattern = (parent / ("yomitor-bench-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            Fail("cannot make a temporary folder in " + parent.string());
        path_ = pattern + "/";
        // The list is made before the exit handler is registered, so that
        // the handler runs while the list still exists.
        std::vector<detail::LiveFolder>& live = detail::LiveFolders();
        static const bool removedAtExit = std::atexit(detail::RemoveLiveFolders) == 0;
        if (!removedAtExit) Fail("cannot register the removal of temporary folders");
        live.push_back({owner_, path_});
    }
    ~TempFolder() {
        Forget();
        if (kept_ || owner_ != ::getpid()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing '/', as the program's AppDir is.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    // Leaves the folder in place after the run.
    void Keep() {
        kept_ = true;
        Forget();
    }

  private:
    void Forget() {
        std::vector<detail::LiveFolder>& live = detail::LiveFolders();
        live.erase(std::remove_if(live.begin(), live.end(),
                                  [&](const detail::LiveFolder& folder) {
                                      return folder.owner == owner_ && folder.path == path_;
                                  }),
                   live.end());
    }

    pid_t owner_ = ::getpid();
    std::string path_;
    bool kept_ = false;
};

}  // namespace yomitor::bench
