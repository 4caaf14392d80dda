// Button1Click's steps and LoadInitialDir.
#include "DocumentOpening.h"

#include <exception>
#include <filesystem>
#include <new>

#include "AddedFormats.h"
#include "ChildWait.h"
#include "DocumentRefusal.h"
#include "DocumentText.h"
#include "HtmlText.h"
#include "OfficeText.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/Hourglass.h"
#include "files/PathParts.h"
#include "files/TextFiles.h"

namespace yomitor::import {
namespace {

void RemoveScratchFile(const std::string& appDir) {
    files::FileSystemObject fso;
    // appDir is joined as it stands, so it must end with its delimiter.
    const std::string scratch = appDir + kScratchFileName;
    if (fso.FileExists(scratch)) fso.DeleteFile(scratch);
}

}  // namespace

std::string LoadInitialDir(const std::string& appDir) {
    const std::string programFolder = files::FolderPart(appDir);
    const std::string iniPath = appDir + kInitialDirFileName;
    files::FileSystemObject fso;
    auto fallBack = [&] {
        // Called outside the try blocks below, so a failure to write the file reaches the caller
        // instead of being taken for a missing one.
        files::WriteTextFile(fso, programFolder, iniPath);
        return programFolder;
    };
    if (!fso.FileExists(iniPath)) return fallBack();
    std::unique_ptr<files::TextStream> stream;
    try {
        stream = fso.OpenTextFile(iniPath, files::IoMode::ForReading);
    } catch (const ComponentError&) {
        return fallBack();
    }
    std::string line;
    try {
        line = stream->ReadLine();  // an empty file raises
    } catch (const ComponentError&) {
        // Closed before fallBack opens the same file for writing.
        stream->Close();
        return fallBack();
    }
    stream->Close();
    if (line.empty() || !fso.FolderExists(line)) return fallBack();
    return line;
}

void DocumentWindow::SetMemoPieces(std::unique_ptr<DocumentPieces> pieces) {
    std::string text;
    constexpr std::size_t kPieceBytes = 4u << 20;
    std::size_t provisionalFrom = std::string::npos;
    // Text from provisionalFrom on rests on a guessed encoding. With 3 settled bytes followed by
    // two provisional pieces, provisionalFrom stays 3; if a later piece has replacesProvisional
    // set, the text is cut back to 3 bytes and the replacements are appended. The position counts
    // decoded bytes of text, not bytes of the file.
    while (std::optional<DocumentPieces::Piece> piece = pieces->Next(kPieceBytes)) {
        if (piece->replacesProvisional) text.resize(provisionalFrom);
        if (piece->provisional && provisionalFrom == std::string::npos)
            provisionalFrom = text.size();
        text += piece->text;
    }
    // Set only after the last piece, so an exception from Next leaves the memo as it was.
    SetMemoText(text);
}

bool ReadsAsPlainText(const std::string& path) {
    const std::string ext = files::ExtensionPart(path);
    // Must name the same extensions as DocumentToText, since the answer picks both the size limit
    // and the way of reading in OpenDocumentAt. The match is exact: ".DOC" counts as plain text.
    if (ext == ".doc" || ext == ".rtf" || ext == ".xls" || ext == ".html" || ext == ".htm")
        return false;
    for (const AddedFormat& format : kAddedFormats)
        if (format.extension == ext) return false;
    return true;
}

std::string LoadDocumentLines(const std::string& path) {
    return ToCrLf(DecodeDocumentText(ReadDocumentBytes(path)));
}

std::string DocumentToText(const std::string& path, const std::string& appDir,
                           const DocumentOptions& options) {
    const std::string ext = files::ExtensionPart(path);
    if (ext == ".doc" || ext == ".rtf") return OfficeToText(path, false, appDir, options.office);
    if (ext == ".xls") return OfficeToText(path, true, appDir, options.office);
    if (ext == ".html" || ext == ".htm") return HtmlToText(path);
    // No value means the extension is none of the added kinds, and the file falls through to plain
    // text.
    if (std::optional<std::string> text = AddedFormatToText(path, ext, appDir, options))
        return *text;
    return LoadDocumentLines(path);
}

void OpenDocument(DocumentWindow& window, const std::string& appDir,
                  const DocumentOptions& options) {
    // Runs before the dialog, so INIDIR.txt may be rewritten even when the user then cancels.
    const std::string folder = LoadInitialDir(appDir);
    const std::optional<std::string> chosen = window.ChooseDocument(folder);
    if (!chosen) {
        window.FocusEdit0();
        return;
    }
    OpenDocumentAt(window, *chosen, appDir, options);
}

void OpenDocumentAt(DocumentWindow& window, const std::string& path, const std::string& appDir,
                    const DocumentOptions& options) {
    {
        // The inner block ends the hourglass before the focus moves, and also when an exception or
        // the early return leaves it.
        files::Hourglass hourglass(window.Cursor());
        RemoveScratchFile(appDir);  // outside the guard: its failure ends the click
        // So is a refusal, reported with its reason.
        RequireOpenableDocument(path,
                                ReadsAsPlainText(path) ? kMaxPlainTextBytes : kMaxDocumentBytes);
        try {
            if (ReadsAsPlainText(path)) {
                // The file is opened in the constructor, inside the try, so a failure there
                // empties the caption like any other.
                window.SetMemoPieces(std::make_unique<DocumentPieces>(path));
            } else {
                window.SetMemoText(DocumentToText(path, appDir, options));
            }
            files::FileSystemObject fso;
            // Comes after the memo is filled, so a document that fails to load does not change the
            // remembered folder. If this write fails, the new text stays in the memo but the
            // caption is emptied.
            files::WriteTextFile(fso, files::FolderPart(path), appDir + kInitialDirFileName);
            RemoveScratchFile(appDir);
            window.SetCaption(files::FileNamePart(path));
        } catch (const DocumentRefused&) {
            // This handler and the next must precede std::exception, which would catch both types
            // and empty the caption.
            throw;  // reported with its reason; the window stays as it was
        } catch (const ConversionAbandoned&) {
            // The window is closing: leave it as it is and nothing behind.
            RemoveScratchFile(appDir);
            // Skips FocusEdit0 as well, since the window is not to be touched any more.
            return;
        } catch (const std::exception&) {
            // Any failure in the block, reported only by the empty caption.
            window.SetCaption("");
        }
    }
    window.FocusEdit0();
}

}  // namespace yomitor::import
