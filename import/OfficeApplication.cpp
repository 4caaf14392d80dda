// The Office application layer over "soffice --headless --convert-to".
#include "OfficeApplication.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "ChildProcess.h"
#include "ChildWait.h"
#include "DocumentFile.h"
#include "DocumentText.h"
#include "OfficeContent.h"
#include "ScratchFolders.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/PathParts.h"
#include "files/TextFiles.h"

namespace yomitor::import {

namespace fs = std::filesystem;

enum class OfficeKind { Word, Excel };

struct OfficeSession {
    OfficeKind kind = OfficeKind::Word;
    std::string progId;
    std::string executable;
    std::string folder;  // private: profile/, out/ and the document copies
    bool quit = false;
    int copies = 0;
    OfficeOptions options;
    ~OfficeSession();
};

namespace {

void Trace(const OfficeOptions& options, const std::string& call) {
    if (options.trace) options.trace(call);
}

// Macros may neither run nor ask; links to other files and pictures on the
// network are not followed, in Writer (2: never) or in Calc (1: never).
constexpr const char* kProfileSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"BlockUntrustedRefererLinks\" "
    "oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Writer/Content/Update\">"
    "<prop oor:name=\"Link\" oor:op=\"fuse\"><value>2</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Calc/Content/Update\">"
    "<prop oor:name=\"Link\" oor:op=\"fuse\"><value>1</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\">"
    "<prop oor:name=\"FirstRun\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "</oor:items>\n";

// Word's plain text, UTF-8 with CR LF; converted to the system code page here.
constexpr const char* kWordFilter = "txt:Text (encoded):UTF8,CRLF";
// Plain text read in: UTF-8 with CR LF, as Open hands it over. Without it
// LibreOffice's own guess keeps every CR as a character of the line.
constexpr const char* kPlainTextFilter = "Text (encoded):UTF8,CRLF";
// Calc's text export: space separated, no quotes, UTF-8 (76), first sheet,
// cells as shown.
constexpr const char* kExcelFilter = "txt:Text - txt - csv (StarCalc):32,,76,1,,0,false,true,true";

std::string FileUrl(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string MakePrivateFolder() {
    const std::string pattern = MakeScratchFolder("office");
    std::error_code error;
    fs::create_directories(pattern + "/profile/user", error);
    fs::create_directories(pattern + "/out", error);
    fs::create_directories(pattern + "/tmp", error);
    std::ofstream settings(pattern + "/profile/user/registrymodifications.xcu", std::ios::binary);
    settings << kProfileSettings;
    settings.close();
    if (error || !settings) {
        fs::remove_all(pattern, error);
        throw ComponentError("Cannot prepare the private LibreOffice profile in " + pattern);
    }
    return pattern;
}

// A short, plain extension for the copy, so LibreOffice's type detection
// sees what the user's file claims to be.
std::string CopyExtension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    if (ext.size() < 2 || ext.size() > 6) return {};
    for (std::size_t i = 1; i < ext.size(); ++i) {
        char& c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9')) return {};
    }
    return ext;
}

OfficeSession& Live(const std::shared_ptr<OfficeSession>& session) {
    if (session->quit)
        throw ComponentError("The " + session->progId +
                             " object has quit and can no longer be used");
    return *session;
}

}  // namespace

OfficeSession::~OfficeSession() {
    std::error_code error;
    if (!folder.empty()) fs::remove_all(folder, error);
}

OfficeDocument::OfficeDocument(std::shared_ptr<OfficeSession> session, std::string copyPath,
                               std::string inputFilter)
    : session_(std::move(session)),
      copyPath_(std::move(copyPath)),
      inputFilter_(std::move(inputFilter)) {}

void OfficeDocument::SaveAs(const std::string& path, int format) {
    Trace(session_->options, "SaveAs " + path + " " + std::to_string(format));
    OfficeSession& session = Live(session_);
    if (closed_) throw ComponentError("SaveAs on a closed document");
    const bool excel = session.kind == OfficeKind::Excel;
    if (format != (excel ? kExcelFormatTextPrinter : kWordFormatText))
        throw ComponentError("SaveAs: file format " + std::to_string(format) +
                             " is not supported by " + session.progId);

    const std::chrono::milliseconds limit = session.options.timeLimit;
    const std::string outFolder = session.folder + "/out";
    std::vector<std::string> argv = {
        session.executable, "-env:UserInstallation=" + FileUrl(session.folder + "/profile"),
        "--headless",       "--invisible",
        "--nologo",         "--nodefault",
        "--norestore",      "--nolockcheck",
        "--convert-to",     excel ? kExcelFilter : kWordFilter,
        "--outdir",         outFolder,
    };
    if (!inputFilter_.empty()) argv.push_back("--infilter=" + inputFilter_);
    argv.push_back(copyPath_);
    // The text may not outgrow what the memo is given; a bigger export is
    // stopped by the limit and fails below. LibreOffice keeps its own
    // scratch (copies of the document among it) under TMPDIR; in the private
    // folder it goes with the folder, also when the child is killed at the
    // time limit and cannot clean up.
    const ChildResult run = RunChild(argv, session.folder + "/soffice.log", limit,
                                     kMaxDocumentBytes + 1, {"TMPDIR=" + session.folder + "/tmp"});
    if (run.abandoned) throw ConversionAbandoned();
    if (run.timedOut)
        throw ComponentError("LibreOffice did not finish the conversion within " +
                             std::to_string(limit.count()) + " ms and was stopped");
    const std::string produced = outFolder + "/" + fs::path(copyPath_).stem().string() + ".txt";
    std::error_code error;
    if (run.exitCode != 0 || !fs::is_regular_file(produced, error))
        throw ComponentError("LibreOffice could not convert the document (exit " +
                             std::to_string(run.exitCode) + "): " + run.log);
    if (fs::file_size(produced, error) > kMaxDocumentBytes)
        throw ComponentError("LibreOffice's text of the document is larger than " +
                             std::to_string(kMaxDocumentBytes >> 20) + " MB");

    std::string text = files::ReadTextFile(produced);
    fs::remove(produced, error);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    text = files::Utf8ToSystem(text);
    if (excel) text = ToCrLf(text);  // Calc ends its lines with LF alone
    files::FileSystemObject fso;
    files::WriteTextFile(fso, text, path);
}

void OfficeDocument::Close(bool /*saveChanges*/) {
    Trace(session_->options, "Close");
    Live(session_);
    if (closed_) throw ComponentError("The document is already closed");
    closed_ = true;
    std::error_code error;
    fs::remove(copyPath_, error);
}

std::unique_ptr<OfficeDocument> OfficeDocuments::Open(const std::string& path) {
    Trace(session_->options, "Open " + path);
    OfficeSession& session = Live(session_);
    std::string bytes;
    try {
        bytes = ReadDocumentBytes(path);  // a regular file only, and no more than the guard
    } catch (const ComponentError& error) {
        throw ComponentError(session.progId + " cannot open \"" + path + "\": " + error.what());
    }
    const OfficeContent content = ClassifyOfficeContent(bytes, session.kind == OfficeKind::Excel,
                                                        files::ExtensionPart(path) == ".doc");
    if (content == OfficeContent::Refused)
        throw ComponentError(session.progId + " cannot open \"" + path +
                             "\": the file is not a document of this application");
    // Plain text is read as Word reads it, in the code page it is written
    // in: decoded here, and handed over as UTF-8 with CR LF line ends.
    std::string inputFilter;
    if (content == OfficeContent::PlainText) {
        bytes = files::SystemToUtf8(ToCrLf(DecodeDocumentText(bytes)));
        inputFilter = kPlainTextFilter;
    }
    // LibreOffice reads a copy in the private folder: its lock file and any
    // backup then stay out of the user's folder, and odd names cannot upset it.
    const std::string copy =
        session.folder + "/document" + std::to_string(++session.copies) + CopyExtension(path);
    try {
        files::FileSystemObject fso;
        files::WriteTextFile(fso, bytes, copy);
    } catch (const ComponentError& error) {
        throw ComponentError(session.progId + " cannot open \"" + path + "\": " + error.what());
    }
    return std::make_unique<OfficeDocument>(session_, copy, inputFilter);
}

std::unique_ptr<OfficeDocument> OfficeDocuments::Open(const std::string& path,
                                                      int /*updateLinks*/) {
    return Open(path);
}

OfficeApplication::OfficeApplication(std::shared_ptr<OfficeSession> session)
    : session_(session), documents_(std::move(session)) {}

OfficeApplication::~OfficeApplication() = default;

std::unique_ptr<OfficeApplication> OfficeApplication::Create(const std::string& progId,
                                                             const OfficeOptions& options) {
    Trace(options, "CreateObject " + progId);
    auto session = std::make_shared<OfficeSession>();
    session->progId = progId;
    session->options = options;
    if (progId == "Word.Application") {
        session->kind = OfficeKind::Word;
    } else if (progId == "Excel.Application") {
        session->kind = OfficeKind::Excel;
    } else {
        throw ComponentError("Cannot create object \"" + progId + "\": unknown program identifier");
    }
    const std::string& wanted = options.executable;
    session->executable = FindExecutable(wanted.empty() ? "soffice" : wanted);
    if (session->executable.empty())
        throw ComponentError(
            "Cannot create object \"" + progId + "\": LibreOffice (" +
            (wanted.empty() ? std::string("soffice on PATH") : wanted) +
            ") was not found; install libreoffice-writer-nogui and libreoffice-calc-nogui");
    session->folder = MakePrivateFolder();
    return std::unique_ptr<OfficeApplication>(new OfficeApplication(std::move(session)));
}

OfficeDocuments& OfficeApplication::Documents() {
    Trace(session_->options, "Documents");
    if (Live(session_).kind != OfficeKind::Word)
        throw ComponentError(session_->progId + " has no member Documents");
    return documents_;
}

OfficeDocuments& OfficeApplication::WorkBooks() {
    Trace(session_->options, "WorkBooks");
    if (Live(session_).kind != OfficeKind::Excel)
        throw ComponentError(session_->progId + " has no member WorkBooks");
    return documents_;
}

void OfficeApplication::Quit() {
    Trace(session_->options, "Quit");
    Live(session_).quit = true;
    std::error_code error;
    fs::remove_all(session_->folder, error);
    if (error)
        throw ComponentError("Quit: cannot remove the private LibreOffice folder " +
                             session_->folder + ": " + error.message());
    session_->folder.clear();
}

}  // namespace yomitor::import
