// Click to word: a click on the reading memo (the window's ReadingMemo, which
// holds the document) until the word at the caret is known, in a 50 MB
// document against a 1 KB one (baseline). The click path
// reads a few characters around the caret, so its cost must not grow with
// the document. Two figures: the whole click (mouse press and release, the
// memo placing the caret, the word taken), and the word-taking step alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchLine.h"
#include "Statistics.h"
#include "app/MemoText.h"
#include "app/ReadingMemo.h"

namespace {
QString Document(qsizetype bytes) {
    const QString line =
        QStringLiteral("The reader clicks on international words such as running.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) text += line;
    return text;
}

using yomitor::bench::Median;

// Median nanoseconds of taking the word at random caret places.
double WordAtCaretNs(yomitor::app::ReadingMemo& memo, int clicks) {
    std::mt19937 random(42);
    const int end = memo.characterCount() - 1;
    std::vector<double> times;
    for (int i = 0; i < clicks; ++i) {
        yomitor::app::MemoCursor cursor = memo.textCursor();
        cursor.setPosition(static_cast<int>(random() % end));
        memo.setTextCursor(cursor);
        QElapsedTimer timer;
        timer.start();
        const std::string word = yomitor::app::WordAtCaret(memo);
        times.push_back(static_cast<double>(timer.nsecsElapsed()));
        if (word.size() > 64) std::abort();  // keeps the call from being optimised away
    }
    return Median(times);
}

// Median nanoseconds of a whole click at random places of random pages, or,
// reading, of clicks on the page on view, turning one page every five clicks.
double WholeClickNs(yomitor::app::ReadingMemo& memo, int clicks, bool reading = false) {
    std::mt19937 random(7);
    size_t letters = 0;
    QObject::connect(&memo, &yomitor::app::ReadingMemo::clicked,
                     [&] { letters += yomitor::app::WordAtCaret(memo).size(); });
    std::vector<double> times;
    QScrollBar* bar = memo.verticalScrollBar();
    for (int i = 0; i < clicks; ++i) {
        if (!reading)
            bar->setValue(static_cast<int>(random() % (bar->maximum() + 1)));
        else if (i % 5 == 0)
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();  // lay out the new page outside the timing
        const QPoint at(5 + static_cast<int>(random() % 600), 5 + static_cast<int>(random() % 300));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, at);
        times.push_back(static_cast<double>(timer.nsecsElapsed()));
    }
    if (letters == 0) std::fprintf(stderr, "no word was ever found\n");
    return Median(times);
}

void Print(const char* name, double measured, const char* baselineName, double baseline) {
    std::printf("%-44s %12.1f us  baseline %10.1f us (%s)  ratio %.2f\n", name, measured / 1000,
                baseline / 1000, baselineName, measured / baseline);
    yomitor::bench::PrintBenchLine(name, measured / 1000, "us", baselineName, baseline / 1000,
                                   "<= 1.5");
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The memo lays out only the rows on screen, so a click costs the same
    // in any size of text; the 1 MB memo shows that nothing grows with the
    // document beyond what a page of text costs.
    yomitor::app::ReadingMemo small, medium, large;
    for (auto* memo : {&small, &medium, &large}) {
        memo->resize(692, 400);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->show();
    }
    small.setPlainText(Document(1024));
    medium.setPlainText(Document(1024 * 1024));
    large.setPlainText(Document(50 * 1024 * 1024));
    const double clickSmall = WholeClickNs(small, 3000);
    const double clickMedium = WholeClickNs(medium, 3000);
    const double clickLarge = WholeClickNs(large, 3000);
    Print("click to word, 50 MB memo", clickLarge, "1 KB memo", clickSmall);
    Print("click to word, 50 MB memo, against 1 MB", clickLarge, "1 MB memo", clickMedium);
    const double readingSmall = WholeClickNs(small, 3000, true);
    const double readingLarge = WholeClickNs(large, 3000, true);
    Print("click to word while reading page by page, 50 MB memo", readingLarge, "1 KB memo",
          readingSmall);
    const double wordSmall = WordAtCaretNs(small, 20000);
    const double wordMedium = WordAtCaretNs(medium, 20000);
    const double wordLarge = WordAtCaretNs(large, 20000);
    Print("word at caret alone, 50 MB memo", wordLarge, "1 KB memo", wordSmall);
    Print("word at caret alone, 50 MB memo, against 1 MB", wordLarge, "1 MB memo", wordMedium);
    return 0;
}
