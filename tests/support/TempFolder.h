// A private temporary folder for one test, removed with everything in it
// afterwards, and the bytes of the files a test writes and reads.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace yomitor::support {

// Writes the bytes to the file at path, replacing what it held. Throws
// std::runtime_error when the file cannot be written: a fixture that is not
// on disk would make the test check something else.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The whole file at path; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempFolder {
  public:
    // A new folder under base, or under the system's temporary folder
    // (TMPDIR) when base is empty.
    explicit TempFolder(const std::string& base = "") {
        const std::filesystem::path parent =
            base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
        std::string pattern = (parent / "yomitor-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder in " + parent.string());
        path_ = pattern + "/";
    }
    ~TempFolder() {
        // A test may leave folders read-only; they would stop the removal.
        MakeWritable(path_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing '/', as the program's AppDir is.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    // Writes a file in the folder, making its sub-folders; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = path_ + name;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        WriteBytes(file, bytes);
        return file;
    }
    std::string Read(const std::string& name) const { return ReadBytes(path_ + name); }

    // The names in the folder itself, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    // Gives the owner every right on folder and the folders below it. Links
    // are not followed: a test may plant one to a folder outside.
    static void MakeWritable(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::directory_iterator entry(folder, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            std::error_code ignored;
            if (!entry->is_symlink(ignored) && entry->is_directory(ignored))
                MakeWritable(entry->path());
        }
    }

    std::string path_;
};

}  // namespace yomitor::support
