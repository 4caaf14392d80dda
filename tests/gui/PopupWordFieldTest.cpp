// The popup's word field: Enter looks the typed word up as a click on it
// would, and the history acts on the entry on view, not on what was typed.
#include <QCheckBox>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "files/Hourglass.h"
#include "history/WordBook.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {
// Replaces the word field's text as a user would: select all, type.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

std::string PopupText(const TForm2& popup) { return ToSystemText(popup.Memo1->toPlainText()); }

// The history's words from the entry on view onwards with "→", until it wraps.
QStringList WalkHistory(TForm2& popup) {
    QStringList words;
    const QString first = popup.Edit1->text();
    do {
        words << popup.Edit1->text();
        popup.Button3->click();
    } while (popup.Edit1->text() != first && words.size() < 20);
    return words;
}
}  // namespace

class PopupWordFieldTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ", {{"cat", std::string("猫")}, {"run", std::string("走る")}});
        yomitor::support::MakeDictionary(program->dir / "qmtDICEE",
                                         {{"cat", std::string("a small feline")}});
        program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n");
        program->Start();
        program->ShowActive();
        program->form1->Memo1->setPlainText(QStringLiteral("A cat"));
        auto cursor = program->form1->Memo1->textCursor();
        cursor.setPosition(3);
        program->form1->Memo1->setTextCursor(cursor);
        program->form1->Memo1Click();  // "cat" on view, stored
    }
    void cleanup() { program.reset(); }

    void enterLooksUpTheWordAtTheCaretAsAClickWould();
    void enterOnAnUnknownWordShowsNoDataAndKeepsTheEntryOnView();
    void xRemovesTheEntryOnViewNotTheTypedWord();
    void turningHistoryOnStoresTheEntryOnViewNotTheTypedWord();
    void aTypedWordIsStoredWithNoSentence();

  private:
    TForm2& Popup() { return *program->form2; }
    std::unique_ptr<gui::Program> program;
};

void PopupWordFieldTest::enterLooksUpTheWordAtTheCaretAsAClickWould() {
    QCOMPARE(Popup().Edit1->text(), QStringLiteral("cat"));
    Popup().move(20, 30);
    Type(Popup().Edit1, QStringLiteral("Running"));
    QTest::keyClick(Popup().Edit1, Qt::Key_Return);
    QCOMPARE(Popup().Edit1->text(), QStringLiteral("running"));  // the word as a click finds it
    QCOMPARE(PopupText(Popup()), std::string("run\r\n走る\r\n\r\n"));
    QCOMPARE(Popup().WordOnView(), std::string("running"));
    QCOMPARE(Popup().pos(), QPoint(20, 30));
    QVERIFY(!HourglassShown());
    QVERIFY(gui::Boxes().empty());

    // The word at the caret, not the whole field; the keypad's Enter too.
    Type(Popup().Edit1, QStringLiteral("cats, run"));
    Popup().Edit1->setCursorPosition(2);
    QTest::keyClick(Popup().Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Popup().Edit1->text(), QStringLiteral("cats"));
    QCOMPARE(PopupText(Popup()), std::string("cat\r\n猫\r\n\r\n"));

    // English-English follows CheckBox3, as for a click.
    program->form1->CheckBox3->setChecked(true);
    Type(Popup().Edit1, QStringLiteral("cat"));
    QTest::keyClick(Popup().Edit1, Qt::Key_Return);
    QCOMPARE(PopupText(Popup()), std::string("cat\r\na small feline\r\n\r\n"));

    // No word at the caret: nothing happens, the cursor comes back.
    Type(Popup().Edit1, QStringLiteral("42 "));
    QTest::keyClick(Popup().Edit1, Qt::Key_Return);
    QCOMPARE(PopupText(Popup()), std::string("cat\r\na small feline\r\n\r\n"));
    QVERIFY(gui::Boxes().empty());
    QVERIFY(!HourglassShown());
}

void PopupWordFieldTest::enterOnAnUnknownWordShowsNoDataAndKeepsTheEntryOnView() {
    const std::string shown = PopupText(Popup());
    Type(Popup().Edit1, QStringLiteral("zzzq"));
    QTest::keyClick(Popup().Edit1, Qt::Key_Return);
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].text, QStringLiteral("NoData"));
    QCOMPARE(gui::Boxes()[0].title, QStringLiteral("zzzq"));
    QVERIFY(!gui::Boxes()[0].hourglassShown);  // the popup's way: default cursor first
    QCOMPARE(PopupText(Popup()), shown);
    QCOMPARE(Popup().WordOnView(), std::string("cat"));
    QCOMPARE(Popup().Edit1->text(), QStringLiteral("zzzq"));  // left for the user to mend
}

void PopupWordFieldTest::xRemovesTheEntryOnViewNotTheTypedWord() {
    for (const char* word : {"first", "second", "third"}) {
        program->form1->AddToHistory(word, std::string(word) + "\r\n\r\n");
        QTest::qWait(2);  // distinct times
    }
    Popup().SetWord("second");
    Popup().SetResultText("second\r\n\r\n");
    // The user types another stored word but does not look it up.
    Type(Popup().Edit1, QStringLiteral("third"));
    Popup().Button0->click();
    // "second" is gone and its newer neighbour is on view; "third" stays.
    QCOMPARE(Popup().Edit1->text(), QStringLiteral("third"));
    QCOMPARE(PopupText(Popup()), std::string("third\r\n\r\n"));
    QCOMPARE(WalkHistory(Popup()), (QStringList{"third", "cat", "first"}));
    // Without typing, X removes the entry on view as designed.
    Popup().Button0->click();
    QCOMPARE(WalkHistory(Popup()), (QStringList{"first", "cat"}));
}

void PopupWordFieldTest::turningHistoryOnStoresTheEntryOnViewNotTheTypedWord() {
    program->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program->form1.get()));
    program->form1->CheckBox4->click();  // off: the popup hides, nothing stored
    Popup().SetWord("shown");
    Popup().SetResultText("shown\r\nentry\r\n\r\n");
    Popup().ShowPopup();
    Type(Popup().Edit1, QStringLiteral("typed"));
    program->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program->form1.get()));
    program->form1->CheckBox4->click();  // on: the entry on view is stored
    QVERIFY(!Popup().isVisible());
    program->form1->NavigateHistory(1);
    QCOMPARE(Popup().Edit1->text(), QStringLiteral("shown"));
    QCOMPARE(PopupText(Popup()), std::string("shown\r\nentry\r\n\r\n"));
    QCOMPARE(WalkHistory(Popup()), (QStringList{"shown", "cat"}));
}

// A word typed into the field was met nowhere: it is stored without a
// sentence or a document, whatever the popup's memo showed and wherever
// its caret stood.
void PopupWordFieldTest::aTypedWordIsStoredWithNoSentence() {
    QTextCursor cursor = Popup().Memo1->textCursor();
    cursor.setPosition(1);  // inside the headword line "cat"
    Popup().Memo1->setTextCursor(cursor);
    for (const QString& typed : {QStringLiteral("run"), QStringLiteral("cat")}) {
        Type(Popup().Edit1, typed);
        QTest::keyClick(Popup().Edit1, Qt::Key_Return);
        QCOMPARE(Popup().Edit1->text(), typed);
    }
    const auto entries = yomitor::history::ReadWordBook(program->dir.Path());
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].word, std::string("run"));
    QCOMPARE(entries[1].word, std::string("cat"));  // stored again, now as typed
    for (const auto& entry : entries) {
        QCOMPARE(entry.sentence, std::string());
        QCOMPARE(entry.document, std::string());
    }
}

int RunPopupWordFieldTest(int argc, char** argv) {
    PopupWordFieldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PopupWordFieldTest.moc"
