// Changes to files and folders made together or not at all.
#include "dictionaries/StagedChanges.h"

#include <filesystem>
#include <fstream>

#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPart = ".part";
constexpr const char* kOld = ".old";

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void MakeParent(const std::string& path) {
    std::error_code error;
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    fs::create_directories(parent, error);
    if (error) throw ComponentError("cannot create " + parent.string() + ": " + error.message());
}

void RemoveLeftover(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) throw ComponentError("cannot remove " + path + ": " + error.message());
}

void Rename(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) throw ComponentError("cannot move " + from + " to " + to + ": " + error.message());
}

// Undo never raises: it puts back what it can.
void RenameQuietly(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
}

}  // namespace

StagedChanges::~StagedChanges() {
    if (committed_) return;
    for (const Change& change : changes_) {
        if (!change.staged) continue;
        std::error_code error;
        fs::remove_all(change.from, error);
    }
}

void StagedChanges::Stage(const std::string& from, const std::string& to, bool staged) {
    changes_.push_back({from, to, staged});
}

void StagedChanges::WriteFile(const std::string& path, std::string_view bytes) {
    const std::string part = path + kPart;
    MakeParent(part);
    RemoveLeftover(part);
    Stage(part, path, true);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw ComponentError("cannot create " + part);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw ComponentError("cannot write " + part);
}

std::string StagedChanges::NewFolder(const std::string& path) {
    std::string part = path + kPart;
    MakeParent(part);
    RemoveLeftover(part);
    Stage(part, path, true);
    std::error_code error;
    fs::create_directories(part, error);
    if (error) throw ComponentError("cannot create " + part + ": " + error.message());
    return part;
}

void StagedChanges::Move(const std::string& from, const std::string& to) {
    MakeParent(to);
    Stage(from, to, false);
}

void StagedChanges::Remove(const std::string& path) { Stage("", path, false); }

void StagedChanges::Commit() {
    struct Done {
        bool displaced = false;  // the old `to` is at to + ".old"
        bool moved = false;      // `from` is at `to`
    };
    std::vector<Done> done(changes_.size());
    size_t i = 0;
    try {
        for (; i < changes_.size(); ++i) {
            const Change& change = changes_[i];
            if (Exists(change.to)) {
                RemoveLeftover(change.to + kOld);
                Rename(change.to, change.to + kOld);
                done[i].displaced = true;
            }
            if (!change.from.empty()) {
                Rename(change.from, change.to);
                done[i].moved = true;
            }
        }
    } catch (const ComponentError&) {
        for (size_t k = i + 1; k-- > 0;) {
            const Change& change = changes_[k];
            if (done[k].moved) RenameQuietly(change.to, change.from);
            if (done[k].displaced) RenameQuietly(change.to + kOld, change.to);
        }
        throw;
    }
    committed_ = true;
    for (size_t k = 0; k < changes_.size(); ++k) {
        if (!done[k].displaced) continue;
        std::error_code error;
        fs::remove_all(changes_[k].to + kOld, error);  // a leftover is cleared next time
    }
}

}  // namespace yomitor::dictionaries
