// Benchmark of the added readers, each against the plain tool it stands on,
// timed in the same run: a PDF of about 100 pages (and Debian's policy
// manual, when installed) opened as the window does, through the layout
// helper, against pdftotext writing its plain text, medians of rounds that
// take turns: on all processors, with one child, on one processor, and on
// one processor through pdftotext's boxes (the reader without its helper);
// and a novel-length EPUB against unzip unpacking it plus HtmlToText on each
// chapter (best of several rounds). The texts are made by LibreOffice from
// the licence texts Debian ships. Exits 1 when a reader's words differ from
// its baseline's, or the helper's text from pdftotext's boxes'.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BenchLine.h"
#include "LibreOfficeMaker.h"
#include "Statistics.h"
#include "Timing.h"
#include "files/CodePage.h"
#include "files/TextFiles.h"
#include "import/ChildProcess.h"
#include "import/DocumentOpening.h"
#include "import/HtmlText.h"
#include "import/PdfText.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using yomitor::bench::BestSecondsOf;
using yomitor::bench::Timing;
using yomitor::support::TempFolder;

// The median wall time and the median processor time of rounds of each
// work, the works taking turns so that a busy moment of the machine falls
// on each of them alike.
std::vector<Timing> MedianTimings(int rounds,
                                  const std::vector<std::function<std::string()>>& works,
                                  std::vector<std::string>& results) {
    std::vector<std::vector<double>> walls(works.size()), cpus(works.size());
    results.assign(works.size(), {});
    for (int i = 0; i < rounds; ++i)
        for (std::size_t w = 0; w < works.size(); ++w) {
            const double cpuBefore = yomitor::bench::CpuSeconds();
            walls[w].push_back(yomitor::bench::SecondsOf([&] { results[w] = works[w](); }));
            cpus[w].push_back(yomitor::bench::CpuSeconds() - cpuBefore);
        }
    std::vector<Timing> timings;
    for (std::size_t w = 0; w < works.size(); ++w)
        timings.push_back({yomitor::bench::Median(walls[w]), yomitor::bench::Median(cpus[w])});
    return timings;
}

// Runs work with this process (and so the children it starts) held to one
// processor, as on a machine of one.
template <typename Work>
void OnOneProcessor(Work work) {
    cpu_set_t all, one;
    ::sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ::sched_setaffinity(0, sizeof one, &one);
    work();
    ::sched_setaffinity(0, sizeof all, &all);
}

// The words of a text in order, without the white space between them; with
// joinHyphens, words hyphenated at a line end joined, as pdftotext's plain
// text has them.
std::string Words(std::string text, bool joinHyphens) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (joinHyphens && c == '-' && i + 1 < text.size() &&
            (text[i + 1] == '\r' || text[i + 1] == '\n'))
            continue;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f') out += c;
    }
    return out;
}

std::string LicenceTexts(int copies) {
    std::string text;
    for (int i = 0; i < copies; ++i)
        for (const char* name : {"GPL-3", "LGPL-3", "Apache-2.0", "MPL-2.0", "GFDL-1.3", "Artistic",
                                 "GPL-2", "LGPL-2.1", "GPL-1", "MPL-1.1", "GFDL-1.2"})
            text += yomitor::files::ReadTextFile(std::string("/usr/share/common-licenses/") + name);
    return text;
}

int Run(const std::string& program, const std::vector<std::string>& args,
        const TempFolder& folder) {
    std::vector<std::string> argv = {yomitor::import::FindExecutable(program)};
    argv.insert(argv.end(), args.begin(), args.end());
    return yomitor::import::RunChild(argv, folder.Path() + program + ".log",
                                     std::chrono::minutes(5))
        .exitCode;
}

// The PDF rows of one document; the number of failed checks.
int BenchPdf(const std::string& pdf, const std::string& label, const std::string& appDir,
             const TempFolder& folder) {
    constexpr int kRounds = 7;
    int failures = 0;
    const std::string plainPath = folder.Path() + "plain.txt";
    auto runPlain = [&] {
        Run("pdftotext", {"-enc", "UTF-8", pdf, plainPath}, folder);
        return yomitor::files::ReadTextFile(plainPath);
    };
    yomitor::import::DocumentOptions withHelper, oneChild, withoutHelper;
    withHelper.pdf.layoutHelper = YOMITOR_PDF_LAYOUT_HELPER;
    oneChild.pdf = withHelper.pdf;
    oneChild.pdf.childLimit = 1;
    withoutHelper.pdf.layoutHelper = folder.Path() + "no-helper";
    auto open = [&](const yomitor::import::DocumentOptions& options) {
        return [&] { return yomitor::import::DocumentToText(pdf, appDir, options); };
    };
    std::vector<std::string> texts;
    const std::vector<Timing> all =
        MedianTimings(kRounds, {open(withHelper), open(oneChild), runPlain}, texts);
    const std::string& ours = texts[0];
    const std::string& plain = texts[2];
    const std::size_t pages = std::count(plain.begin(), plain.end(), '\f');
    const std::string name = "PDF open, " + label + std::to_string(pages) + " pages";
    std::printf(
        "PDF, %s%zu pages, %zu bytes of text: ours %.3f s (CPU %.3f s), one child %.3f s (CPU "
        "%.3f s), pdftotext alone %.3f s (CPU %.3f s), ratio %.2f\n",
        label.c_str(), pages, ours.size(), all[0].wall, all[0].cpu, all[1].wall, all[1].cpu,
        all[2].wall, all[2].cpu, all[0].wall / all[2].wall);
    yomitor::bench::PrintBenchLine(name, all[0].wall, "s", "pdftotext alone", all[2].wall,
                                   "<= 1.3");
    yomitor::bench::PrintBenchLine(name + ", CPU time", all[0].cpu, "s",
                                   "pdftotext alone, CPU time", all[2].cpu, "<= 3");
    // One child, as on a machine of one processor: what the split into page
    // ranges saves.
    yomitor::bench::PrintBenchLine(name + ", one child", all[1].wall, "s", "pdftotext alone",
                                   all[2].wall, "<= 1.3");
    if (Words(ours, true) != Words(plain, true)) {
        std::fprintf(stderr, "formats_bench: the PDF's words differ from pdftotext's\n");
        ++failures;
    }
    if (texts[1] != ours) {
        std::fprintf(stderr, "formats_bench: one child and several give different texts\n");
        ++failures;
    }
    // And on one processor indeed (taskset -c 0 for the program and its
    // children): the reader then starts one child; through the helper, and
    // without it through pdftotext's boxes, as before the helper.
    OnOneProcessor([&] {
        std::vector<std::string> oneTexts;
        const std::vector<Timing> one =
            MedianTimings(kRounds, {open(withHelper), open(withoutHelper), runPlain}, oneTexts);
        std::printf(
            "PDF on one processor: ours %.3f s (CPU %.3f s), without the helper %.3f s (CPU %.3f "
            "s), pdftotext alone %.3f s (CPU %.3f s), ratios %.2f and %.2f\n",
            one[0].wall, one[0].cpu, one[1].wall, one[1].cpu, one[2].wall, one[2].cpu,
            one[0].wall / one[2].wall, one[1].wall / one[2].wall);
        yomitor::bench::PrintBenchLine(name + ", one processor", one[0].wall, "s",
                                       "pdftotext alone, one processor", one[2].wall, "<= 1.3");
        yomitor::bench::PrintBenchLine(name + ", one processor, CPU time", one[0].cpu, "s",
                                       "pdftotext alone, one processor, CPU time", one[2].cpu,
                                       "<= 1.3");
        yomitor::bench::PrintBenchLine(name + ", one processor, without the helper", one[1].wall,
                                       "s", "pdftotext alone, one processor", one[2].wall, "-");
        if (oneTexts[0] != ours) {
            std::fprintf(stderr, "formats_bench: one processor gives another text\n");
            ++failures;
        }
        if (oneTexts[1] != ours) {
            std::fprintf(stderr, "formats_bench: the helper's text differs from pdftotext's\n");
            ++failures;
        }
    });
    return failures;
}

}  // namespace

int main() {
    yomitor::files::SetSystemCodePage("UTF-8");
    for (const char* tool : {"soffice", "pdftotext", "unzip"})
        if (yomitor::import::FindExecutable(tool).empty()) {
            std::fprintf(stderr, "formats_bench: %s is not installed\n", tool);
            return 1;
        }
    TempFolder folder;
    const std::string appDir = folder.Path() + "program/";
    fs::create_directories(appDir);
    // About 290 kB of licence text fill about 100 pages.
    std::string paper = LicenceTexts(2);
    paper.resize(paper.rfind('\n', 290000) + 1);
    const std::string pdf =
        yomitor::import::testing::MakeWithLibreOffice(folder, "paper.txt", paper, "pdf");
    const std::string epub =
        yomitor::import::testing::MakeWithLibreOffice(folder, "novel.txt", LicenceTexts(3), "epub");
    if (pdf.empty() || epub.empty()) {
        std::fprintf(stderr, "formats_bench: LibreOffice made no documents\n");
        return 1;
    }
    int failures = 0;
    std::vector<std::pair<std::string, std::string>> pdfs = {{pdf, ""}};
    const std::string policy = "/usr/share/doc/debian-policy/policy.pdf";
    if (fs::exists(policy)) pdfs.push_back({policy, "Debian policy manual, "});
    for (const auto& [document, label] : pdfs)
        failures += BenchPdf(document, label, appDir, folder);

    std::string ours, plain;
    const double epubOurs =
        BestSecondsOf(5, [&] { ours = yomitor::import::DocumentToText(epub, appDir); });
    const std::string unpacked = folder.Path() + "unpacked";
    const double epubPlain = BestSecondsOf(5, [&] {
        plain = [&] {
            fs::remove_all(unpacked);
            Run("unzip", {"-q", "-o", epub, "-d", unpacked}, folder);
            std::vector<std::string> chapters;
            for (const auto& entry : fs::recursive_directory_iterator(unpacked))
                if (entry.path().extension() == ".xhtml" && entry.path().filename() != "toc.xhtml")
                    chapters.push_back(entry.path().string());
            std::sort(chapters.begin(), chapters.end());
            std::string text;
            for (const std::string& chapter : chapters)
                text += yomitor::import::HtmlToText(chapter) + "\r\n\r\n";
            return text;
        }();
    });
    std::printf("EPUB, %zu bytes of text: ours %.3f s, unzip + HtmlToText %.3f s, ratio %.2f\n",
                ours.size(), epubOurs, epubPlain, epubOurs / epubPlain);
    yomitor::bench::PrintBenchLine("EPUB open, novel length", epubOurs, "s",
                                   "unzip + HTML extraction", epubPlain, "<= 1.3");
    // The reader decodes the character references the designed extraction
    // leaves as written; LibreOffice writes apostrophes and quotes so.
    for (const auto& [reference, character] :
         {std::pair<std::string, std::string>{"&apos;", "'"}, {"&quot;", "\""}})
        for (std::size_t at = plain.find(reference); at != std::string::npos;
             at = plain.find(reference, at + 1))
            plain.replace(at, reference.size(), character);
    if (Words(ours, false) != Words(plain, false)) {
        std::fprintf(stderr, "formats_bench: the EPUB's words differ from the baseline's\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
