// The band and IPA beside the popup's entries, offscreen, over a real
// dictionary file, the shipped tables and tagger model in the program
// folder: the tag shows what `yomitor-cli lookup --context --facts` prints
// for the same click, with the Zipf value in its tool tip, stands left of
// the use line and never covers the headword's line.
#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <filesystem>

#include "GuiFixtures.h"
#include "app/UseNoteView.h"
#include "app/WordFactsView.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {

// The band and the IPA the command prints for the click, as the tag shows them.
std::string CommandFacts(const std::string& dir, const std::string& text, int offset) {
    QProcess process;
    process.start(QStringLiteral(YOMITOR_CLI_PATH),
                  {QStringLiteral("lookup"), QStringLiteral("--dir"), QString::fromStdString(dir),
                   QStringLiteral("--context"), QStringLiteral("--facts"),
                   QString::fromStdString(text), QString::number(offset)});
    process.waitForFinished(30000);
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split('\t');
    if (fields.size() < 4) return {};
    return (fields[2] + (fields[2].isEmpty() || fields[3].isEmpty() ? "" : " ") + fields[3])
        .toStdString();
}

}  // namespace

class WordFactsWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ",
            {{"read", "[v] /ɹid/\r\n1. 読む"},
             {"information", "[n] /ˌɪn.fəˈmeɪ.ʃən/\r\n1. 情報"},
             {"took", "took → take（過去形）\r\n[v] /teɪk/\r\n1. 取る"}});
        for (const char* file : {YOMITOR_TAGGER_MODEL_FILE, YOMITOR_FREQUENCY_TABLE_FILE,
                                 YOMITOR_PRONUNCIATION_TABLE_FILE})
            std::filesystem::copy_file(
                file, program->dir / std::filesystem::path(file).filename().string());
        program->Start();
        program->ShowActive();
    }
    void cleanup() { program.reset(); }

    void theTagShowsWhatTheCommandPrintsAndNeverCoversTheHeadword();

  private:
    std::unique_ptr<gui::Program> program;
};

void WordFactsWindowTest::theTagShowsWhatTheCommandPrintsAndNeverCoversTheHeadword() {
    TForm2& popup = *program->form2;
    struct Case {
        const char* text;
        int position;
        const char* shown;
        const char* toolTip;
    };
    const Case kCases[] = {
        {"I read it yesterday.", 3, "★★★★★ /rɛd/",
         "read: Zipf 5.5（上位 1,000 語）\n発音: 文中の品詞による"},
        {"Please read it.", 8, "★★★★★ /riːd/",
         "read: Zipf 5.5（上位 1,000 語）\n発音: 文中の品詞による"},
        {"He took the bus.", 4, "★★★★★ /tʊk/", "take: Zipf 5.9（上位 1,000 語）\n発音: CMUdict"},
        {"The information is here.", 5, "★★★★★ /ˌɪn.fəˈmeɪ.ʃən/",
         "information: Zipf 5.4（上位 1,000 語）\n発音: FreeDict"},
    };
    for (const Case& c : kCases) {
        program->form1->Memo1->setPlainText(QString::fromUtf8(c.text));
        gui::ClickAt(program->form1->Memo1, c.position);
        WordFactsTag* tag = WordFactsTagOf(*popup.Memo1);
        QVERIFY2(tag && tag->isVisibleTo(&popup), c.text);
        QCOMPARE(tag->Text().toStdString(), std::string(c.shown));
        QCOMPARE(CommandFacts(program->dir.Path(), c.text, c.position), std::string(c.shown));
        QCOMPARE(tag->toolTip().toStdString(), std::string(c.toolTip));

        // Left of the use line, not over it.
        if (QLabel* note = UseNoteLabel(*popup.Memo1); note && note->isVisibleTo(&popup))
            QVERIFY2(tag->geometry().right() < note->geometry().left(), c.text);
        // Above the text in a strip of its own, or right of the headword.
        auto* memo = static_cast<TMemo*>(popup.Memo1);
        const QString headword = memo->document()->firstBlock().text();
        const int headwordEnd = memo->frameWidth() +
                                static_cast<int>(memo->document()->documentMargin()) +
                                memo->fontMetrics().horizontalAdvance(headword);
        if (memo->TopStrip() > 0) {
            QVERIFY2(tag->geometry().bottom() < memo->viewport()->geometry().top(), c.text);
        } else {
            QVERIFY2(tag->geometry().left() > headwordEnd, c.text);
        }
    }
    // "information" with its IPA does not fit beside its headword.
    QVERIFY(static_cast<TMemo*>(popup.Memo1)->TopStrip() > 0);
    QVERIFY(gui::Boxes().empty());
}

int RunWordFactsWindowTest(int argc, char** argv) {
    WordFactsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WordFactsWindowTest.moc"
