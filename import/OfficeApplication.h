// The Office applications as automation servers ("Word.Application",
// "Excel.Application"): Documents/WorkBooks, Open, SaveAs with a format
// number, Close, Quit. Backed by LibreOffice run headless as a child process
// for each conversion, with a private profile folder made when the
// application is created and removed at Quit, so a LibreOffice the user has
// open is neither used nor disturbed; the child's TMPDIR lies in the same
// folder. Every failure is ComponentError.
#pragma once

#include <memory>
#include <string>

#include "ConverterOptions.h"

namespace yomitor::import {

// Word's plain-text format and Excel's formatted-text (space-separated) one.
inline constexpr int kWordFormatText = 2;
inline constexpr int kExcelFormatTextPrinter = 36;

struct OfficeSession;

// An opened document or workbook.
class OfficeDocument {
  public:
    // inputFilter: the LibreOffice import filter to read the copy with;
    // empty leaves it to LibreOffice's detection.
    OfficeDocument(std::shared_ptr<OfficeSession> session, std::string copyPath,
                   std::string inputFilter = {});
    // Writes the document to path in the given format (kWordFormatText for a
    // Word application, kExcelFormatTextPrinter for Excel), as text in the
    // system code page with CR LF line ends. Raises ComponentError when the
    // conversion fails, takes longer than the time limit, gives a text over
    // the document size limit, or path cannot be written; ConversionAbandoned
    // (ChildWait.h) when the wait hook gave the conversion up.
    void SaveAs(const std::string& path, int format);
    // Closes the document; nothing more is saved either way.
    void Close(bool saveChanges = false);

  private:
    std::shared_ptr<OfficeSession> session_;
    std::string copyPath_;
    std::string inputFilter_;
    bool closed_ = false;
};

// The application's document collection (Word's Documents, Excel's WorkBooks).
class OfficeDocuments {
  public:
    explicit OfficeDocuments(std::shared_ptr<OfficeSession> session)
        : session_(std::move(session)) {}
    // Opens the document. Raises when the file cannot be read (only a
    // regular file of at most kMaxDocumentBytes is) or is not a document of
    // the application's kind (Word: Word 97-2003, RTF, Word 2007 and later,
    // ODF text, and under a ".doc" name by its content an HTML page or plain
    // text; Excel: Excel
    // 97-2003, 2007 and later, ODF spreadsheets). The second form is Excel's,
    // whose argument (link updating) is accepted and ignored: links are
    // never followed.
    std::unique_ptr<OfficeDocument> Open(const std::string& path);
    std::unique_ptr<OfficeDocument> Open(const std::string& path, int updateLinks);

  private:
    std::shared_ptr<OfficeSession> session_;
};

class OfficeApplication {
  public:
    // CreateObject: "Word.Application" or "Excel.Application", with the
    // LibreOffice of options, its time limit for each conversion, and its
    // trace of the automation calls. Raises when the identifier is unknown,
    // LibreOffice is not installed, or the private profile folder cannot be
    // made.
    static std::unique_ptr<OfficeApplication> Create(const std::string& progId,
                                                     const OfficeOptions& options = {});
    ~OfficeApplication();
    OfficeApplication(const OfficeApplication&) = delete;
    OfficeApplication& operator=(const OfficeApplication&) = delete;

    // Word's collection; raises on an Excel application, like an automation
    // call on a member the object does not have.
    OfficeDocuments& Documents();
    // Excel's collection; raises on a Word application.
    OfficeDocuments& WorkBooks();
    // Shuts the application down: the private profile folder is removed.
    // Raises when it has already quit.
    void Quit();

  private:
    explicit OfficeApplication(std::shared_ptr<OfficeSession> session);
    std::shared_ptr<OfficeSession> session_;
    OfficeDocuments documents_;
};

}  // namespace yomitor::import
