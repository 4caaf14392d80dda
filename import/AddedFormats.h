// The document kinds added beside the designed extension table: today's
// word processor and spreadsheet files through the Word and Excel layers,
// PDF through Poppler, EPUB through its own reader. Matching is exact and
// case-sensitive, like the designed entries'.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ConverterOptions.h"

namespace yomitor::import {

enum class AddedReader { Word, Excel, Pdf, Epub };

struct AddedFormat {
    std::string_view extension;  // with its dot, exact bytes
    AddedReader reader;
    std::string_view mimeType;  // its kind, as /etc/mime.types names it
};

inline constexpr std::array<AddedFormat, 6> kAddedFormats = {{
    {".docx", AddedReader::Word,
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".odt", AddedReader::Word, "application/vnd.oasis.opendocument.text"},
    {".xlsx", AddedReader::Excel,
     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".ods", AddedReader::Excel, "application/vnd.oasis.opendocument.spreadsheet"},
    {".pdf", AddedReader::Pdf, "application/pdf"},
    {".epub", AddedReader::Epub, "application/epub+zip"},
}};

// The text of a document of an added kind, by its extension; nullopt when
// the extension is none of them. Word and Excel files go through the Office
// layer into the scratch file, as the designed kinds do; but a file it
// cannot convert is refused (DocumentRefused) instead of shown as its
// bytes, which for these zip formats are never readable. A LibreOffice that
// cannot be started raises ComponentError, as for the designed kinds. PDF
// and EPUB: see PdfText.h and EpubText.h. An empty file of any added kind
// is refused.
std::optional<std::string> AddedFormatToText(const std::string& path, const std::string& extension,
                                             const std::string& appDir,
                                             const DocumentOptions& options = {});

}  // namespace yomitor::import
