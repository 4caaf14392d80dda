// What a reader of a large file waits for: opening a plain text document of
// 1, 10, 50 and 200 MB in the voice edition's main window (the click on
// Button1 with the dialog answering at once, until the text is shown),
// against a bare read of the same file into memory; time and peak memory
// above the process's size before the open, each measured in a process of
// its own. Printed, no target yet.
//
// usage: bench_window_document_sizes [MEGABYTES...]
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Memory.h"
#include "Programs.h"
#include "TempFolder.h"
#include "Timing.h"
#include "WindowBench.h"

namespace {

using namespace yomitor::bench;

struct Measured {
    double seconds = 0;
    double peakMb = 0;  // above the resident size before the work
};

// In the child: opens the document through the window.
int OpenInWindow(int argc, char** argv, const std::string& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const TempFolder folder("sizes");
    double seconds = 0;
    long before = 0, peak = 0;
    {
        Windows windows(folder.Path());
        before = ResidentKb();
        QElapsedTimer timer;
        timer.start();
        windows.Open(path);
        QApplication::processEvents();
        seconds = timer.nsecsElapsed() / 1e9;
        peak = PeakResidentKb();
        if (windows.form1->Memo1->characterCount() < 1000) Fail("the document was not shown");
    }
    std::printf("%.6f %.3f\n", seconds, (peak - before) / 1024.0);
    return 0;
}

// In the child: reads the file's bytes into memory, in one read of its size.
int BareRead(const std::string& path) {
    const long before = ResidentKb();
    std::string bytes;
    const double seconds = SecondsOf([&] {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::filesystem::file_size(path), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    const long peak = PeakResidentKb();
    if (bytes.size() < 1000) Fail("the file was not read");
    std::printf("%.6f %.3f\n", seconds, (peak - before) / 1024.0);
    return 0;
}

// One measurement in a child of its own; its figures.
Measured InChild(const std::string& what, const std::string& path) {
    Measured m;
    std::istringstream in(RunMeasurementChild(what, path));
    if (!(in >> m.seconds >> m.peakMb)) Fail("no figures from the child");
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") {
        const std::string what = argv[2];
        return what == "open" ? OpenInWindow(argc, argv, argv[3]) : BareRead(argv[3]);
    }
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {1, 10, 50, 200};
    const TempFolder folder("documents");
    for (long megabytes : sizes) {
        const std::string path = folder / ("document-" + std::to_string(megabytes) + ".txt");
        WriteDocument(path, static_cast<size_t>(megabytes) << 20);
        InChild("read", path);  // the file in the page cache for both
        const Measured bare = InChild("read", path);
        const Measured open = InChild("open", path);
        std::filesystem::remove(path);
        std::printf(
            "%4ld MB: open %.3f s, peak +%.1f MB; bare read %.4f s, peak +%.1f MB; ratios %.1f, "
            "%.1f\n",
            megabytes, open.seconds, open.peakMb, bare.seconds, bare.peakMb,
            open.seconds / bare.seconds, open.peakMb / bare.peakMb);
        const std::string size = std::to_string(megabytes) + " MB";
        PrintBenchLine("open a " + size + " document, click to text shown", open.seconds, "s",
                       "bare read of the file", bare.seconds, "-");
        PrintBenchLine("open a " + size + " document, peak memory", open.peakMb, "MB",
                       "bare read of the file", bare.peakMb, "<= 3");
    }
    return 0;
}
