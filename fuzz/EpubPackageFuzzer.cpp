// Fuzz target: what an EPUB's XML says about its book, the container's
// package path, the spine through the manifest and the encrypted files, all
// read from one document as a hostile book may hold them; every path it
// gives stays inside the archive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "import/EpubPackage.h"

namespace {

// An archive path: relative, no empty, "." or ".." step.
bool InsideTheArchive(std::string_view path) {
    if (path.starts_with('/') || path.ends_with('/')) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() && !path.empty()) return false;
        if (step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const std::string package = yomitor::import::PackagePathOf(xml);
    const std::string base = package.empty() ? "OEBPS/content.opf" : package;
    const auto spine = yomitor::import::ReadSpine(xml, base, 64);
    if (spine.size() > 65) std::abort();  // the bound plus the one that shows it passed
    for (const auto& item : spine)
        if (!InsideTheArchive(item.path)) std::abort();
    for (const std::string& path : yomitor::import::EncryptedPaths(xml))
        if (!InsideTheArchive(path)) std::abort();
    if (!InsideTheArchive(yomitor::import::ResolveHref(base, xml))) std::abort();
    return 0;
}
