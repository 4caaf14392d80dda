// Click to word: the cost of taking the word at the caret from the reading
// memo, in a 50 MB document against a 1 KB one (baseline). The click path
// only converts a few characters around the caret, so the ratio stays near 1.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "app/MemoText.h"

namespace {
QString Document(qsizetype bytes) {
    const QString line = QStringLiteral("The reader clicks on international words such as running.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) text += line;
    return text;
}

// Median nanoseconds of one click at random places.
double MedianClickNs(QPlainTextEdit& memo, int clicks) {
    std::mt19937 random(42);
    const int end = memo.document()->characterCount() - 1;
    std::vector<double> times;
    size_t letters = 0;
    for (int i = 0; i < clicks; ++i) {
        QTextCursor cursor(memo.document());
        cursor.setPosition(static_cast<int>(random() % end));
        memo.setTextCursor(cursor);
        QElapsedTimer timer;
        timer.start();
        letters += yomitor::app::WordAtCaret(memo).size();
        times.push_back(static_cast<double>(timer.nsecsElapsed()));
    }
    std::sort(times.begin(), times.end());
    if (letters == 0) std::fprintf(stderr, "no word found at all\n");
    return times[times.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QPlainTextEdit small, large;
    small.setPlainText(Document(1024));
    large.setPlainText(Document(50 * 1024 * 1024));
    const double baseline = MedianClickNs(small, 5000);
    const double measured = MedianClickNs(large, 5000);
    std::printf("%-44s %12.1f us  baseline %10.1f us (1 KB memo)  ratio %.2f\n",
                "click to word, 50 MB memo", measured / 1000, baseline / 1000, measured / baseline);
    return 0;
}
