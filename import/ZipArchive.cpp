// The zip archive reader over libzip.
#include "ZipArchive.h"

#include <memory>

#include "import/ChildWait.h"
#include "import/LibZip.h"

namespace yomitor::import {
namespace {

std::string ErrorText(const LibZip& zip, int code) {
    zip_error_t error;
    zip.errorInitWithCode(&error, code);
    std::string text = zip.errorStrerror(&error);
    zip.errorFini(&error);
    return text;
}

struct FileCloser {
    void operator()(zip_file_t* file) const { LoadedLibZip().fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(const std::string& path) {
    const LibZip& zip = LoadedLibZip();
    int code = 0;
    archive_ = zip.open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive_) throw ComponentError("Not a readable zip archive: " + ErrorText(zip, code));
}

ZipArchive::~ZipArchive() { LoadedLibZip().discard(archive_); }

bool ZipArchive::Has(const std::string& name) const {
    return LoadedLibZip().nameLocate(archive_, name.c_str(), 0) >= 0;
}

std::string ZipArchive::Read(const std::string& name, unsigned long long& budget) const {
    const LibZip& zip = LoadedLibZip();
    const zip_int64_t index = zip.nameLocate(archive_, name.c_str(), 0);
    if (index < 0) throw ComponentError("The archive has no entry \"" + name + "\"");
    zip_stat_t stat;
    zip.statInit(&stat);
    if (zip.statIndex(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ComponentError("Cannot read the entry \"" + name + "\"");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw ComponentError("The entry \"" + name + "\" is encrypted");
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > budget)
        throw ZipTooLarge("The entry \"" + name + "\" unpacks to more than the limit");
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip.fopenIndex(archive_, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        throw ComponentError("Cannot open the entry \"" + name + "\": " + zip.strerror(archive_));
    std::string bytes;
    if (stat.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<std::size_t>(stat.size));
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t got = zip.fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            throw ComponentError("The entry \"" + name +
                                 "\" is damaged: " + zip.fileStrerror(file.get()));
        if (got == 0) break;
        CheckAbandoned();  // a large entry takes a while to unpack
        // The declared size may lie: count what really comes out.
        if (static_cast<unsigned long long>(got) > budget)
            throw ZipTooLarge("The entry \"" + name + "\" unpacks to more than the limit");
        budget -= static_cast<unsigned long long>(got);
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace yomitor::import
