// The per-process scratch folder of the file-reading fuzz targets.
#include "fuzz/FuzzTempFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace yomitor::fuzz {
namespace {

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yomitor-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string made = MakeFolder();
        static std::string forExit = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(forExit, ignored);
        });
        return made;
    }();
    return folder;
}

void WriteScratchFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(ScratchFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();  // the scratch folder itself failed, not the routine under test
}

void RemoveScratchFile(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(ScratchFolder() + "/" + name, ignored);
}

}  // namespace yomitor::fuzz
