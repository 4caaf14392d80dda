// PdfToText over the word boxes of the program's layout helper, or of
// pdftotext where the helper is missing.
#include "PdfText.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ChildWait.h"
#include "DocumentFile.h"
#include "DocumentRefusal.h"
#include "PdfFlow.h"
#include "PdfLayoutText.h"
#include "PdfWordRecords.h"
#include "ScratchFolders.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "files/ProgramFolder.h"

namespace yomitor::import {

namespace fs = std::filesystem;

namespace {

// The address space of one pdftotext or helper: a few hundred megabytes
// read the largest books; a PDF made to blow it up stops here. None for a
// helper built with AddressSanitizer, which reserves terabytes.
constexpr unsigned long long kPdfChildMemoryLimit = 1ull << 30;
constexpr unsigned long long kPdfHelperMemoryLimit =
    kChildMemoryLimit == 0 ? 0 : kPdfChildMemoryLimit;

// A folder of our own for pdftotext's output, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() : path_(MakeScratchFolder("pdf")) {}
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

// The program that writes the PDF's word boxes: the layout helper (its
// records, PdfWordRecords.h) when there is one that can be run, else
// pdftotext (its XHTML). Raises ComponentError when neither is there.
struct BoxWriter {
    std::string program;
    bool helper = false;
};

BoxWriter FindBoxWriter(const PdfOptions& options) {
    const std::string helper =
        options.layoutHelper.empty()
            ? files::HelperProgram(files::RunningProgramFolder(), kPdfLayoutHelperName)
            : FindExecutable(options.layoutHelper);
    if (!helper.empty()) return {helper, true};
    const std::string& wanted = options.executable;
    const std::string found = FindExecutable(wanted.empty() ? "pdftotext" : wanted);
    if (found.empty())
        throw ComponentError("pdftotext (" + (wanted.empty() ? std::string("on PATH") : wanted) +
                             ") was not found; install poppler-utils");
    return {found, false};
}

unsigned ChildLimit(const PdfOptions& options) {
    unsigned limit = options.childLimit;
    if (limit == 0) {
        // The processors this process may run on, which a container or
        // taskset may hold below the machine's count.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        limit = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                    ? static_cast<unsigned>(CPU_COUNT(&allowed))
                    : std::thread::hardware_concurrency();
        limit = std::max(1u, limit);
    }
    return std::min(limit, 8u);
}

// The whole of a file we wrote ourselves (so of a known, bounded size).
std::string ReadScratch(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The page count from the helper ("--page-count") or from pdfinfo, the one
// installed beside pdftotext (a stand-in pdftotext has none, so its tests
// see one child); 0 when it is not there or cannot tell, and then one child
// reads the whole document, which also gives the refusals their reasons.
int PageCount(const BoxWriter& writer, const std::string& input, const std::string& scratch,
              std::chrono::milliseconds limit) {
    std::vector<std::string> argv = {writer.program, "--page-count", input};
    if (!writer.helper) {
        const std::string pdfinfo = fs::path(writer.program).parent_path() / "pdfinfo";
        if (FindExecutable(pdfinfo).empty()) return 0;
        argv = {pdfinfo, input};
    }
    const ChildResult run =
        RunChildren({{std::move(argv),
                      scratch + "/pagecount.log",
                      0,
                      {},
                      writer.helper ? kPdfHelperMemoryLimit : kChildMemoryLimit}},
                    limit)
            .front();
    if (run.abandoned) throw ConversionAbandoned();
    if (run.exitCode != 0) return 0;
    const std::string log = "\n" + run.log;
    const std::size_t line = log.rfind("\nPages:");
    if (line == std::string::npos) return 0;
    std::size_t at = log.find_first_not_of(' ', line + 7);
    if (at == std::string::npos) return 0;
    int pages = 0;
    std::from_chars(log.data() + at, log.data() + log.size(), pages);
    return pages;
}

}  // namespace

std::vector<PdfPageRange> PdfPageRanges(int pages, unsigned children) {
    const int count =
        std::min(static_cast<int>(std::min(children, 64u)), pages / kPdfPagesPerChild);
    if (count <= 1) return {};
    std::vector<PdfPageRange> ranges;
    int first = 1;
    for (int i = 0; i < count; ++i) {
        // The first pages % count ranges take one page more.
        const int size = pages / count + (i < pages % count ? 1 : 0);
        ranges.push_back({first, first + size - 1});
        first += size;
    }
    return ranges;
}

std::string PdfToText(const std::string& path, const PdfOptions& options) {
    RefuseEmptyDocument(path);
    RequirePdfFrame(path);
    const BoxWriter writer = FindBoxWriter(options);
    ScratchFolder scratch;
    // An absolute path, so a name starting with '-' is never an option.
    const std::string input = fs::absolute(path).string();
    const std::chrono::milliseconds limit = options.timeLimit;
    const auto start = std::chrono::steady_clock::now();
    const unsigned children = ChildLimit(options);
    // With one child there is nothing to split, so no page count to ask for.
    std::vector<PdfPageRange> ranges =
        PdfPageRanges(children > 1 ? PageCount(writer, input, scratch.Path(), limit) : 0, children);
    const bool whole = ranges.empty();
    if (whole) ranges.push_back({});

    // The children share one budget of scratch space, each its share: a
    // dense PDF stops at the budget in all, not at the budget a child.
    const unsigned long long share = kMaxDocumentBytes / ranges.size() + 1;
    std::vector<ChildRequest> requests;
    std::vector<std::string> boxes;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        boxes.push_back(scratch.Path() + "/boxes" + std::to_string(i) +
                        (writer.helper ? ".txt" : ".xhtml"));
        std::vector<std::string> argv = {writer.program};
        if (!writer.helper) argv.insert(argv.end(), {"-bbox-layout", "-enc", "UTF-8"});
        if (!whole)
            argv.insert(argv.end(), {"-f", std::to_string(ranges[i].first), "-l",
                                     std::to_string(ranges[i].last)});
        argv.insert(argv.end(), {input, boxes.back()});
        requests.push_back({std::move(argv),
                            scratch.Path() + "/boxes" + std::to_string(i) + ".log",
                            share,
                            {},
                            writer.helper ? kPdfHelperMemoryLimit : kPdfChildMemoryLimit});
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    const std::vector<ChildResult> runs =
        RunChildren(requests, std::max(limit - spent, std::chrono::milliseconds(1)));

    unsigned long long total = 0;
    bool failed = false, encrypted = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].abandoned) throw ConversionAbandoned();
        if (runs[i].timedOut) RefuseDocument(path, "PDF の読み取りが時間内に終わりませんでした");
        if (runs[i].fileTooLarge) RefuseDocument(path, "PDF の文字が多すぎます");
        std::error_code error;
        const auto size = fs::file_size(boxes[i], error);
        if (!error) total += size;
        failed = failed || runs[i].exitCode != 0 || error;
        encrypted = encrypted || runs[i].log.find("Incorrect password") != std::string::npos ||
                    (writer.helper && runs[i].exitCode == kPdfLayoutEncryptedExit);
    }
    // A child stopped at the file size limit leaves a file just over it.
    if (total > kMaxDocumentBytes) RefuseDocument(path, "PDF の文字が多すぎます");
    if (failed) {
        if (encrypted) RefuseDocument(path, "PDF が暗号化されています");
        RefuseDocument(path, "PDF が壊れているため読めません");
    }

    // Each range's boxes are read on a thread of their own: plain code on a
    // string, no window or hook involved. The layout then looks at all
    // pages together (running headers repeat across the ranges).
    std::vector<std::vector<PdfPage>> parts(boxes.size());
    std::vector<std::exception_ptr> failures(boxes.size());
    auto makeText = [&](std::size_t i) {
        try {
            const std::string written = ReadScratch(boxes[i]);
            parts[i] = writer.helper ? ParsePdfWordRecords(written) : ParsePdfBoxes(written);
        } catch (...) {  // out of memory: raised again below, on this thread
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 1; i < boxes.size(); ++i) workers.emplace_back(makeText, i);
        makeText(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    std::vector<PdfPage> pages;
    for (std::vector<PdfPage>& part : parts)
        pages.insert(pages.end(), std::make_move_iterator(part.begin()),
                     std::make_move_iterator(part.end()));
    parts.clear();
    const std::string text = PdfPagesToText(pages);
    if (text.empty()) RefuseDocument(path, "PDF に文字がありません（画像だけの PDF です）");
    return files::Utf8ToSystem(text);
}

}  // namespace yomitor::import
