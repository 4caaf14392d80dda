// A click in the window shows what `yomitor-cli lookup --context` prints for
// the same click: offscreen, over a real dictionary file and the shipped
// tagger model in the program folder, the popup's text is the command's
// standard output byte for byte and its use line the note the command
// writes on standard error; both go through the reading session.
#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <filesystem>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "app/UseNoteView.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {

struct Printed {
    std::string text;    // standard output
    std::string notes;   // the use lines of standard error, without their prefix
    bool guess = false;  // standard error says the first entry is a near word
};

// What the command prints for a click at the byte of the text.
Printed Command(const std::string& dir, const std::string& text, int offset) {
    QProcess process;
    process.start(
        QStringLiteral(YOMITOR_CLI_PATH),
        {QStringLiteral("lookup"), QStringLiteral("--dir"), QString::fromStdString(dir),
         QStringLiteral("--context"), QString::fromStdString(text), QString::number(offset)});
    process.waitForFinished(30000);
    Printed printed;
    printed.text = process.readAllStandardOutput().toStdString();
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        const int colon = line.indexOf(": ", QByteArray("yomitor-cli lookup: ").size());
        if (!line.startsWith("yomitor-cli lookup: ") || colon < 0) continue;
        const std::string note = line.mid(colon + 2).toStdString();
        if (note.starts_with("近い語を表示しています")) {
            printed.guess = true;
            continue;
        }
        if (!printed.notes.empty()) printed.notes += ' ';
        printed.notes += note;
    }
    return printed;
}

// The word field is amber, as it is for a near word.
bool MarkedAsGuess(TForm2& popup) { return !popup.Edit1->toolTip().isEmpty(); }

std::string NoteShown(TForm2& popup) {
    QLabel* tag = UseNoteLabel(*popup.Memo1);
    return tag && tag->isVisibleTo(&popup) ? tag->text().toStdString() : std::string();
}

}  // namespace

class ContextClickTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ",
            {{"take", "[n] /teɪk/\r\n1. 取得 (act of taking)\r\n[v]\r\n1. 撮る (a photo)"},
             {"ship", "[v]\r\n出荷する\r\n[n]\r\n船"},
             {"gave", "gave → give（過去形）\r\n[v]\r\n与える"},
             {"give up", "[v]\r\n諦める"},
             {"up", "[adv, prep] 上へ"},
             {"she", "[pron] 彼女"}});
        std::filesystem::copy_file(YOMITOR_TAGGER_MODEL_FILE, program->dir / "english-ewt.model");
        program->Start();
        program->ShowActive();
    }
    void cleanup() { program.reset(); }

    void aClickShowsWhatTheCommandPrints();

  private:
    std::unique_ptr<gui::Program> program;
};

void ContextClickTest::aClickShowsWhatTheCommandPrints() {
    TForm2& popup = *program->form2;
    struct Case {
        const char* text;
        int position;
        const char* note;
    };
    const Case kCases[] = {
        {"I quietly take to the ship.", 10, "動詞として"},  // "take" as a verb
        {"I quietly take to the ship.", 22, "名詞として"},  // "ship" as a noun
        {"She gave it up at last.", 12, "熟語として"},      // "up": the phrase first
        {"She gave it up at last.", 4, "熟語として"},       // "gave": the phrase first
    };
    for (const Case& c : kCases) {
        program->form1->Memo1->setPlainText(QString::fromUtf8(c.text));
        gui::ClickAt(program->form1->Memo1, c.position);
        const Printed printed = Command(program->dir.Path(), c.text, c.position);
        QVERIFY2(!printed.text.empty(), c.text);
        QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), printed.text);
        QCOMPARE(NoteShown(popup), printed.notes);
        QCOMPARE(MarkedAsGuess(popup), printed.guess);
        QCOMPARE(printed.notes, std::string(c.note));
        QVERIFY(!printed.guess);
    }
    // A click on a word of the popup's own entries goes the same way: its
    // line ("gave → give（過去形）") is the memo the command is given.
    QTextBlock block = popup.Memo1->document()->begin();
    while (block.isValid() && !block.text().contains(QStringLiteral("→ give")))
        block = block.next();
    QVERIFY(block.isValid());
    const int inLine = static_cast<int>(block.text().indexOf(QStringLiteral("give")));
    const std::string lineText = block.text().toStdString();
    const int offset = static_cast<int>(block.text().left(inLine).toUtf8().size());
    gui::ClickAt(popup.Memo1, block.position() + inLine);
    const Printed printed = Command(program->dir.Path(), lineText, offset);
    QVERIFY(!printed.text.empty());
    QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), printed.text);
    QCOMPARE(NoteShown(popup), printed.notes);
    // "give" alone is no headword here: a near word, amber in both.
    QCOMPARE(MarkedAsGuess(popup), printed.guess);
    QVERIFY(printed.guess);
    QVERIFY(gui::Boxes().empty());
}

int RunContextClickTest(int argc, char** argv) {
    ContextClickTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContextClickTest.moc"
