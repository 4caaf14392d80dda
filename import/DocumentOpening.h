// Opening a document into the reading memo: the last-folder file, the open
// dialog, the dispatch by extension and the scratch file's life cycle.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ConverterOptions.h"
#include "DocumentFile.h"
#include "DocumentPieces.h"
#include "files/Hourglass.h"

namespace yomitor::import {

// The last-folder file's name in the program's folder.
inline constexpr const char* kInitialDirFileName = "INIDIR.txt";

// What opening a document needs of the main window; app/ implements it.
class DocumentWindow {
  public:
    virtual ~DocumentWindow() = default;
    // Shows the open dialog starting in folder; the chosen full path, or
    // nullopt when the user cancels.
    virtual std::optional<std::string> ChooseDocument(const std::string& initialFolder) = 0;
    // Replaces Memo1's whole text (system code page, CR LF between lines).
    virtual void SetMemoText(const std::string& text) = 0;
    // Replaces Memo1's text with a plain text document read in pieces. A
    // window that shows the first piece at once takes the rest later; this
    // one takes them all and sets the text. Raises as DocumentPieces::Next
    // does, before the memo changes when the first piece cannot be read.
    virtual void SetMemoPieces(std::unique_ptr<DocumentPieces> pieces);
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void FocusEdit0() = 0;
    // The cursor an open shows its hourglass with; none by default.
    virtual files::BusyCursor& Cursor() { return files::NoBusyCursor(); }
};

// The folder the open dialog starts in: the first line of
// appDir + "INIDIR.txt" when that names an existing folder; otherwise the
// program's folder (appDir less its trailing delimiter), which is then
// written to the file. Errors of the file system (the file cannot be
// written) pass to the caller.
std::string LoadInitialDir(const std::string& appDir);

// The text that opening the file puts in the memo, by its extension, exact
// and case-sensitive: ".doc" and ".rtf" through Word, ".xls" through Excel,
// ".html" and ".htm" through HtmlToText, the added kinds of AddedFormats.h
// (".docx", ".odt", ".xlsx", ".ods", ".pdf", ".epub") through their readers,
// anything else (also no extension) read as plain text with CR LF line ends.
// Every text is decoded into the system code page. Raises ComponentError
// when the conversion fails (an Office application that cannot start or
// quit, a plain file that cannot be read), DocumentRefused (a ComponentError)
// when a file of an added kind cannot be read, and ConversionAbandoned when
// the wait hook gave a conversion up; the scratch file is neither made nor
// removed here except by the Office conversion. options: the converters to
// run (ConverterOptions.h).
std::string DocumentToText(const std::string& path, const std::string& appDir,
                           const DocumentOptions& options = {});

// True when DocumentToText reads the file as plain text: its extension is
// none of the designed or added kinds.
bool ReadsAsPlainText(const std::string& path);

// A plain file's text with CR LF line ends, decoded into the system code
// page. An empty file gives the empty text; a missing or unreadable file
// (or a folder of that name, or a FIFO) raises ComponentError, and a file
// larger than kMaxDocumentBytes DocumentTooLarge.
std::string LoadDocumentLines(const std::string& path);

// Button1Click: asks for a document starting in LoadInitialDir's folder;
// on a choice, under the hourglass, removes a leftover scratch file, puts
// the document's text in the memo, records its folder in "INIDIR.txt",
// removes the scratch file and shows the file's name as the caption. When
// any of that fails after the leftover was removed, the caption is emptied
// (the memo keeps its text unless it was already replaced) and nothing
// else is reported. The focus goes to Edit0, also after a cancel. Errors of
// LoadInitialDir, of removing the leftover scratch file, of
// RequireOpenableDocument (a document too large, a FIFO or a device) and
// DocumentRefused (a file of an added kind that cannot be read) pass to the
// caller, with the memo, the caption and "INIDIR.txt" as they were. An
// abandoned conversion (the window is closing) returns with the window
// untouched and the scratch file gone.
void OpenDocument(DocumentWindow& window, const std::string& appDir,
                  const DocumentOptions& options = {});

// OpenDocument's steps after the dialog, for a document chosen another way
// (named on the command line, dropped on the window).
void OpenDocumentAt(DocumentWindow& window, const std::string& path, const std::string& appDir,
                    const DocumentOptions& options = {});

}  // namespace yomitor::import
