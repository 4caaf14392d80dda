// The popup's guess mark, offscreen, over a real dictionary file: a word
// found as itself or by a rule leaves the word field plain, one found only by
// cutting letters off turns it amber with the note as its tool tip, and the
// result text shown and stored stays what the lookup gave.
#include <QCheckBox>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/GuessMarkView.h"
#include "app/MemoText.h"
#include "lookup/LookupDriver.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {

bool Marked(const TForm2& popup) {
    return popup.Edit1->palette().color(QPalette::Base) == kGuessMarkColour &&
           popup.Edit1->toolTip() == QStringLiteral("近い語を表示しています");
}

}  // namespace

class GuessMarkTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ",
            {{"cat", "猫"}, {"da", "だ"}, {"took", "took → take（過去形）\r\n取る"}});
        program->Start();
        program->ShowActive();
        program->form1->CheckBox4->setChecked(true);
        program->form1->Memo1->setPlainText(QStringLiteral("cat cats dave took"));
    }
    void cleanup() { program.reset(); }

    void exactRuleAndTruncationOnlyAreToldApart();
    void theMarkFollowsTheEntryOnViewAndLeavesTheLayout();

  private:
    std::string ResultOf(const std::string& word) {
        return yomitor::lookup::LookUpWord(word, program->dir / "qmtDICEJ",
                                           program->dir / "qmtDICEE", false, false);
    }
    std::unique_ptr<gui::Program> program;
};

void GuessMarkTest::exactRuleAndTruncationOnlyAreToldApart() {
    TForm2& popup = *program->form2;
    struct Case {
        int position;
        const char* word;
        bool guess;
    };
    const Case kCases[] = {
        {1, "cat", false},    // found as itself
        {5, "cats", false},   // by the plural rule
        {10, "dave", true},   // only "da", two letters cut off
        {15, "took", false},  // a form row keyed by the word
        {1, "cat", false},    // and the mark goes again
    };
    for (const Case& c : kCases) {
        gui::ClickAt(program->form1->Memo1, c.position);
        QCOMPARE(popup.Edit1->text(), QString::fromLatin1(c.word));
        QCOMPARE(Marked(popup), c.guess);
        // The popup shows the lookup's result text unchanged.
        QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), ResultOf(c.word));
    }
    QVERIFY(gui::Boxes().empty());
}

void GuessMarkTest::theMarkFollowsTheEntryOnViewAndLeavesTheLayout() {
    TForm2& popup = *program->form2;
    gui::ClickAt(program->form1->Memo1, 10);  // "dave", a guess
    QVERIFY(Marked(popup));
    QCOMPARE(popup.Edit1->geometry(), QRect(88, 2, 130, 20));
    gui::ClickAt(program->form1->Memo1, 1);  // "cat"
    QVERIFY(!Marked(popup));
    // Walking the history back to "dave" shows its stored result, marked
    // again: the history holds the result text as the lookup gave it.
    popup.Button2->click();
    QCOMPARE(popup.Edit1->text(), QStringLiteral("dave"));
    QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), ResultOf("dave"));
    QVERIFY(Marked(popup));
}

int RunGuessMarkTest(int argc, char** argv) {
    GuessMarkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GuessMarkTest.moc"
