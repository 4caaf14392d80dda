// The refusal message of a document that cannot be shown.
#include "DocumentRefusal.h"

#include <filesystem>
#include <system_error>

#include "files/CodePage.h"
#include "files/PathParts.h"

namespace yomitor::import {

void RefuseDocument(const std::string& path, const std::string& reasonUtf8) {
    throw DocumentRefused(files::Utf8ToSystem("文書を開けません（" + reasonUtf8 + "）: ") +
                          files::FileNamePart(path));
}

void RefuseEmptyDocument(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size == 0) RefuseDocument(path, "空のファイルです");
}

}  // namespace yomitor::import
