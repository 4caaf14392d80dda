// Dispatch of the added document kinds to their readers.
#include "AddedFormats.h"

#include <algorithm>

#include "DocumentRefusal.h"
#include "DocumentText.h"
#include "EpubText.h"
#include "OfficeApplication.h"
#include "OfficeText.h"
#include "PdfText.h"
#include "files/TextFiles.h"

namespace yomitor::import {
namespace {

// Has the Office application write the document as text into a scratch file, then reads that file
// back and decodes it. The scratch name is fixed, so two conversions sharing one appDir would
// write to the same file.
std::string ConvertedByOffice(const std::string& path, bool excel, const std::string& appDir,
                              const OfficeOptions& options) {
    // Outside the try, so a failed start reaches the caller as it is and is not taken for a bad
    // document.
    auto application =
        OfficeApplication::Create(excel ? "Excel.Application" : "Word.Application", options);
    const std::string scratch = appDir + kScratchFileName;
    try {
        ExportAsText(*application, path, excel, scratch);
    } catch (const ComponentError&) {
        // Quit comes first because the refusal leaves by an exception.
        application->Quit();
        RefuseDocument(path, excel ? "表計算の文書として変換できません"
                                   : "ワープロの文書として変換できません");
    }
    application->Quit();
    return DecodeDocumentText(files::ReadTextFile(scratch));
}

}  // namespace

std::optional<std::string> AddedFormatToText(const std::string& path, const std::string& extension,
                                             const std::string& appDir,
                                             const DocumentOptions& options) {
    // ".PDF" or "pdf" finds no entry and so gives nullopt.
    const auto format =
        std::find_if(kAddedFormats.begin(), kAddedFormats.end(),
                     [&](const AddedFormat& f) { return f.extension == extension; });
    if (format == kAddedFormats.end()) return std::nullopt;
    // After the lookup, so that an empty file of another kind still gives nullopt; before the
    // switch, so that no reader is started for nothing.
    RefuseEmptyDocument(path);
    switch (format->reader) {
        case AddedReader::Word:
            return ConvertedByOffice(path, false, appDir, options.office);
        case AddedReader::Excel:
            return ConvertedByOffice(path, true, appDir, options.office);
        case AddedReader::Pdf:
            return PdfToText(path, options.pdf);
        case AddedReader::Epub:
            return EpubToText(path);
    }
    // Not reached for the four readers, each of which returns above.
    return std::nullopt;
}

}  // namespace yomitor::import
