// Memory of the voice edition: peak resident memory (VmHWM) after opening a
// 50 MB document and making 1,000 lookups by clicks on the memo, against the
// same right after start-up; the growth printed. Beside it, in a child
// process forked before any window exists, the growth of a bare
// QPlainTextEdit given the same text and the same caret moves: what the
// widget alone costs for such a document.
//
// usage: bench_window_memory [--megabytes N] [--lookups N]
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>
#include <string>

#include "BenchLine.h"
#include "Memory.h"
#include "Options.h"
#include "TempFolder.h"
#include "WindowBench.h"

namespace {

using namespace yomitor::bench;

struct Memory {
    long startPeakKb = 0, endPeakKb = 0, endResidentKb = 0;
};

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The widget alone: the same text as the memo gets (CR LF as line breaks),
// the same caret places, no lookups.
Memory BareWidget(int argc, char** argv, const std::string& document, int lookups) {
    QApplication application(argc, argv);
    QPlainTextEdit memo;
    memo.resize(692, 400);
    memo.show();
    Settle();
    Memory memory;
    memory.startPeakKb = PeakResidentKb();
    {
        QFile file(QString::fromStdString(document));
        if (!file.open(QIODevice::ReadOnly)) Fail("cannot read " + document);
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memo.setPlainText(text);
    }
    Settle();
    for (int place : WordPlaces(memo.document()->blockCount(), lookups, 5)) {
        QTextCursor cursor(memo.document());
        cursor.setPosition(place);
        memo.setTextCursor(cursor);
        QApplication::processEvents();
    }
    memory.endPeakKb = PeakResidentKb();
    memory.endResidentKb = ResidentKb();
    return memory;
}

Memory VoiceEdition(int argc, char** argv, const std::string& document, int lookups,
                    int& failures) {
    QApplication application(argc, argv);
    ProgramFolder folder;
    Windows windows(folder.Path());
    Settle();
    Memory memory;
    memory.startPeakKb = PeakResidentKb();
    windows.Open(document);
    Settle();
    for (int place :
         WordPlaces(static_cast<int>(windows.form1->Memo1->Buffer().RowCount()), lookups, 5)) {
        windows.PlaceCaret(place);
        windows.form1->Memo1Click();
        QApplication::processEvents();
    }
    memory.endPeakKb = PeakResidentKb();
    memory.endResidentKb = ResidentKb();
    failures = windows.messageBoxes + (windows.form2->isVisible() ? 0 : 1);
    return memory;
}

double Mb(long kb) { return kb / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options(argc, argv, "usage: bench_window_memory [--megabytes N] [--lookups N]");
    const long megabytes = options.Number("--megabytes", 50);
    const int lookups = static_cast<int>(options.Number("--lookups", 1000));
    const TempFolder scratch("memory");
    const std::string document = scratch / "book.txt";
    WriteDocument(document, static_cast<size_t>(megabytes) << 20);

    // The bare widget in a child, before this process makes any window.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) Fail("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const Memory bare = BareWidget(argc, argv, document, lookups);
        const ssize_t written = ::write(pipeEnds[1], &bare, sizeof bare);
        ::_exit(written == sizeof bare ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Memory bare;
    const bool got = ::read(pipeEnds[0], &bare, sizeof bare) == sizeof bare;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the bare widget run failed");

    int failures = 0;
    const Memory ours = VoiceEdition(argc, argv, document, lookups, failures);
    if (failures) Fail("lookups failed: " + std::to_string(failures));

    const long growth = ours.endPeakKb - ours.startPeakKb;
    const long bareGrowth = bare.endPeakKb - bare.startPeakKb;
    std::printf(
        "voice edition: peak resident %.1f MB after start-up, %.1f MB after a %ld MB document "
        "and %d lookups (resident now %.1f MB); growth %.1f MB\n",
        Mb(ours.startPeakKb), Mb(ours.endPeakKb), megabytes, lookups, Mb(ours.endResidentKb),
        Mb(growth));
    std::printf(
        "bare QPlainTextEdit, same text and caret moves: peak %.1f MB -> %.1f MB "
        "(resident now %.1f MB); growth %.1f MB\n",
        Mb(bare.startPeakKb), Mb(bare.endPeakKb), Mb(bare.endResidentKb), Mb(bareGrowth));
    const std::string what =
        std::to_string(megabytes) + " MB document + " + std::to_string(lookups) + " lookups";
    PrintBenchLine("peak resident memory, " + what, Mb(ours.endPeakKb), "MB",
                   "right after start-up", Mb(ours.startPeakKb), "<= 12.5");
    PrintBenchLine("peak memory growth, " + what, Mb(growth), "MB",
                   "bare QPlainTextEdit, same text", Mb(bareGrowth), "<= 1");
    return 0;
}
