// The first screen of a big plain text: how soon the voice edition's window
// shows a document of 1, 50, 200 and 1024 MB opened through Button1 (the
// dialog answering at once) until the memo has painted it, and its memory,
// against `less` showing the first screen of the same file in a terminal
// and a minimal program that hands the file to QPlainTextEdit::setPlainText;
// then how long the window takes to read the whole text in, and its peak
// memory against the file's size. Each figure is measured in a process of
// its own, the median of a few runs.
//
// usage: bench_window_first_screen [MEGABYTES...]
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

struct Figures {
    double firstScreen = 0;  // seconds
    double firstMb = 0;      // memory grown by then
    double whole = 0;        // seconds until the whole text is in
    double peakMb = 0;       // memory grown at most, the whole text in
};

double Mb(long kb) { return kb / 1024.0; }

// In a child: the voice edition's windows open the document.
Figures OursInChild(int argc, char** argv, const std::string& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramFolder folder;
    Windows windows(folder.Path());
    auto* memo = windows.form1->Memo1;
    ResetPeakResident();
    const long before = ResidentKb();
    Figures figures;
    const auto start = Clock::now();
    windows.Open(path);
    memo->viewport()->repaint();  // the first screen, painted
    figures.firstScreen = SecondsSince(start);
    figures.firstMb = Mb(PeakResidentKb() - before);
    while (memo->Loading()) QApplication::processEvents();
    figures.whole = SecondsSince(start);
    figures.peakMb = Mb(PeakResidentKb() - before);
    // The memo holds LF where the file has CR LF.
    if (memo->Buffer().ByteSize() * 10 < std::filesystem::file_size(path) * 9)
        Fail("the document was not read whole");
    return figures;
}

// In a child: the file handed to a bare QPlainTextEdit, as big as Memo1.
Figures PlainTextEditInChild(int argc, char** argv, const std::string& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QPlainTextEdit edit;
    edit.resize(692, 400);
    edit.show();
    QApplication::processEvents();
    ResetPeakResident();
    const long before = ResidentKb();
    Figures figures;
    const auto start = Clock::now();
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) Fail("cannot read " + path);
        edit.setPlainText(QString::fromUtf8(file.readAll()));
    }
    edit.viewport()->repaint();
    figures.firstScreen = figures.whole = SecondsSince(start);
    figures.firstMb = figures.peakMb = Mb(PeakResidentKb() - before);
    if (edit.document()->blockCount() < 10) Fail("the text was not shown");
    return figures;
}

// `less` in a terminal of 50 rows: from its start until it has drawn the
// first screen and its prompt (the file's name); its peak memory then.
Figures Less(const std::string& path) {
    struct winsize size {};
    size.ws_row = 50;
    size.ws_col = 120;
    int terminal = -1;
    const auto start = Clock::now();
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0) Fail("cannot start less");
    if (pid == 0) {
        ::unsetenv("LESSOPEN");
        ::unsetenv("LESSCLOSE");
        ::unsetenv("LESS");
        ::setenv("TERM", "xterm", 1);
        ::execlp("less", "less", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string prompt = std::filesystem::path(path).filename().string();
    std::string shown;
    char buffer[65536];
    while (shown.find(prompt) == std::string::npos) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) Fail("less ended before its first screen");
        shown.append(buffer, static_cast<size_t>(got));
    }
    Figures figures;
    figures.firstScreen = SecondsSince(start);
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) figures.firstMb = Mb(std::atol(line.c_str() + 6));
    if (::write(terminal, "q", 1) != 1) ::kill(pid, SIGTERM);
    int ignored = 0;
    ::waitpid(pid, &ignored, 0);
    ::close(terminal);
    return figures;
}

// One measurement in a child of its own; its figures.
Figures InChild(const std::string& what, const std::string& path) {
    Figures f;
    std::istringstream in(RunMeasurementChild(what, path));
    if (!(in >> f.firstScreen >> f.firstMb >> f.whole >> f.peakMb)) Fail("no figures from " + what);
    return f;
}

// The run with the median first screen of `runs` runs.
template <class Measure>
Figures MedianRun(int runs, Measure measure) {
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i) all.push_back(measure());
    std::sort(all.begin(), all.end(),
              [](const Figures& a, const Figures& b) { return a.firstScreen < b.firstScreen; });
    return all[all.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") {
        const std::string what = argv[2];
        const Figures f = what == "ours" ? OursInChild(argc, argv, argv[3])
                                         : PlainTextEditInChild(argc, argv, argv[3]);
        std::printf("%.6f %.3f %.6f %.3f\n", f.firstScreen, f.firstMb, f.whole, f.peakMb);
        return 0;
    }
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {1, 50, 200, 1024};
    const TempFolder folder("first-screen");
    double oneMegabyte = 0;
    for (long megabytes : sizes) {
        const std::string path = folder / ("document-" + std::to_string(megabytes) + ".txt");
        // Below the guard of a plain text, which 1024 MB reaches exactly.
        WriteDocument(path, (static_cast<size_t>(megabytes) << 20) - 100);
        const double fileMb = std::filesystem::file_size(path) / 1048576.0;
        Less(path);  // the file in the page cache for everyone
        const Figures less = MedianRun(3, [&] { return Less(path); });
        const Figures ours = MedianRun(3, [&] { return InChild("ours", path); });
        // A QPlainTextEdit holds about seven times the file: 1024 MB would
        // take some 7 GB and a minute, so it is measured up to 200 MB only.
        const bool plainRuns = megabytes <= 200;
        const Figures plain =
            plainRuns ? MedianRun(megabytes <= 50 ? 3 : 1, [&] { return InChild("plain", path); })
                      : Figures{};
        if (oneMegabyte == 0) oneMegabyte = ours.firstScreen;
        std::filesystem::remove(path);

        std::printf(
            "%5ld MB: first screen %.4f s (+%.1f MB), whole text in %.2f s, peak +%.1f MB "
            "(%.2f x the file); less %.4f s (%.1f MB)",
            megabytes, ours.firstScreen, ours.firstMb, ours.whole, ours.peakMb,
            ours.peakMb / fileMb, less.firstScreen, less.firstMb);
        if (plainRuns)
            std::printf("; QPlainTextEdit %.3f s, peak +%.1f MB", plain.firstScreen, plain.peakMb);
        std::printf("\n");
        const std::string size = std::to_string(megabytes) + " MB text";
        PrintBenchLine(size + ": first screen", ours.firstScreen, "s", "less, first screen",
                       less.firstScreen, "value <= 0.2");
        if (plainRuns)
            PrintBenchLine(size + ": first screen", ours.firstScreen, "s",
                           "QPlainTextEdit::setPlainText program", plain.firstScreen, "<= 1");
        PrintBenchLine(size + ": first screen", ours.firstScreen, "s", "our first screen of 1 MB",
                       oneMegabyte, "<= 2");
        PrintBenchLine(size + ": memory at the first screen", ours.firstMb, "MB",
                       "less, first screen", less.firstMb, "<= 1");
        PrintBenchLine(size + ": peak memory, whole text in", ours.peakMb, "MB", "the file's size",
                       fileMb, "<= 3");
        if (plainRuns)
            PrintBenchLine(size + ": whole text in", ours.whole, "s",
                           "QPlainTextEdit::setPlainText program", plain.whole, "<= 1");
    }
    return 0;
}
