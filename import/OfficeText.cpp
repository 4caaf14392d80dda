// OfficeToText over the Office application layer.
#include "OfficeText.h"

#include "DocumentFile.h"
#include "DocumentText.h"
#include "files/ComponentError.h"
#include "files/TextFiles.h"

namespace yomitor::import {

// A throw from Open or SaveAs skips Close, so the caller has to quit the application even after a
// failure, as OfficeToText does.
void ExportAsText(OfficeApplication& application, const std::string& path, bool excel,
                  const std::string& scratch) {
    if (excel) {
        OfficeDocuments& workBooks = application.WorkBooks();
        auto workBook = workBooks.Open(path, 1);
        workBook->SaveAs(scratch, kExcelFormatTextPrinter);
        workBook->Close(false);
    } else {
        OfficeDocuments& documents = application.Documents();
        auto document = documents.Open(path);
        document->SaveAs(scratch, kWordFormatText);
        document->Close();
    }
}

std::string OfficeToText(const std::string& path, bool excel, const std::string& appDir,
                         const OfficeOptions& options) {
    // Not guarded: an application that cannot be created fails the open.
    auto application =
        OfficeApplication::Create(excel ? "Excel.Application" : "Word.Application", options);
    // Joined without adding a separator, so appDir must end in one: "C:\App" would give
    // "C:\Apptmp00.txt", beside the folder instead of in it.
    const std::string scratch = appDir + kScratchFileName;
    bool converted = false;
    try {
        ExportAsText(*application, path, excel, scratch);
        // Reached only once Close has returned, so a failed Close also discards a finished export.
        converted = true;
    } catch (const ComponentError&) {
        // Falls back to the file's own bytes below.
    }
    application->Quit();
    // The flag decides, not whether the scratch file exists: one left by an earlier conversion may
    // still be there after a failure.
    return DecodeDocumentText(converted ? files::ReadTextFile(scratch) : ReadDocumentIfAny(path));
}

}  // namespace yomitor::import
