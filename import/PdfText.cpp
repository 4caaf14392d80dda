// PdfToText over pdftotext's word boxes.
#include "PdfText.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "ChildProcess.h"
#include "ChildWait.h"
#include "DocumentOpening.h"
#include "DocumentRefusal.h"
#include "PdfLayoutText.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/TextFiles.h"

namespace yomitor::import {

namespace fs = std::filesystem;

namespace {

struct Settings {
    std::mutex lock;
    std::string executable;
    std::chrono::milliseconds timeLimit{120000};
};

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

// A folder of our own for pdftotext's output, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/yomitor-pdf-XXXXXX";
        if (!::mkdtemp(path_.data()))
            throw ComponentError("Cannot make a private folder for pdftotext under " + path_);
    }
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

std::string ReadPart(const std::string& path, std::streamoff offset, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    if (offset < 0) {
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        in.seekg(length + offset > 0 ? length + offset : 0);
    }
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// A PDF starts with "%PDF-" (readers allow a little junk before it) and
// ends with "%%EOF" in its last kilobyte; a file cut short lacks the end.
void RequirePdfFrame(const std::string& path) {
    if (ReadPart(path, 0, 1024).find("%PDF-") == std::string::npos)
        RefuseDocument(path, "PDF ではありません");
    if (ReadPart(path, -1024, 1024).find("%%EOF") == std::string::npos)
        RefuseDocument(path, "PDF が壊れているか、途中で切れています");
}

std::string Executable() {
    std::string wanted;
    {
        std::lock_guard guard(TheSettings().lock);
        wanted = TheSettings().executable;
    }
    const std::string found = FindExecutable(wanted.empty() ? "pdftotext" : wanted);
    if (found.empty())
        throw ComponentError("pdftotext (" + (wanted.empty() ? std::string("on PATH") : wanted) +
                             ") was not found; install poppler-utils");
    return found;
}

std::chrono::milliseconds TimeLimit() {
    std::lock_guard guard(TheSettings().lock);
    return TheSettings().timeLimit;
}

}  // namespace

void SetPdfExecutable(const std::string& path) {
    std::lock_guard guard(TheSettings().lock);
    TheSettings().executable = path;
}

void SetPdfTimeLimit(std::chrono::milliseconds limit) {
    std::lock_guard guard(TheSettings().lock);
    TheSettings().timeLimit = limit;
}

std::string PdfToText(const std::string& path) {
    RefuseEmptyDocument(path);
    RequirePdfFrame(path);
    const std::string executable = Executable();
    ScratchFolder scratch;
    const std::string boxes = scratch.Path() + "/boxes.xhtml";
    // An absolute path, so a name starting with '-' is never an option.
    const std::string input = fs::absolute(path).string();
    const std::vector<std::string> argv = {executable, "-bbox-layout", "-enc",
                                           "UTF-8",    input,          boxes};
    const std::chrono::milliseconds limit = TimeLimit();
    const ChildResult run =
        RunChild(argv, scratch.Path() + "/pdftotext.log", limit, kMaxDocumentBytes + 1);
    if (run.abandoned) throw ConversionAbandoned();
    if (run.timedOut) RefuseDocument(path, "PDF の読み取りが時間内に終わりませんでした");
    std::error_code error;
    const auto size = fs::file_size(boxes, error);
    // A child stopped at the file size limit leaves a file just over it.
    if (!error && size > kMaxDocumentBytes) RefuseDocument(path, "PDF の文字が多すぎます");
    if (run.exitCode != 0 || error) {
        if (run.log.find("Incorrect password") != std::string::npos)
            RefuseDocument(path, "PDF が暗号化されています");
        RefuseDocument(path, "PDF が壊れているため読めません");
    }
    const std::string text = PdfLayoutToText(files::ReadTextFile(boxes));
    if (text.empty()) RefuseDocument(path, "PDF に文字がありません（画像だけの PDF です）");
    return files::Utf8ToSystem(text);
}

}  // namespace yomitor::import
