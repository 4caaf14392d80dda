// A user's 100,000-entry StarDict dictionary joined to the sources, the
// dictionaries rebuilt by "辞書修復" in the real window (offscreen), and
// words clicked in the reading memo: a headword only the user's dictionary
// has shows its entry in the popup, and a headword both have shows the
// built-in entries first.
#include <QPushButton>
#include <QtTest>
#include <string>
#include <vector>

#include "DictbuildFixtures.h"
#include "GuiFixtures.h"
#include "UserDictionaryWriters.h"
#include "app/MemoText.h"
#include "dictionaries/UserDictionaries.h"

using namespace yomitor::app;
namespace dictionaries = yomitor::dictionaries;

namespace {

constexpr int kEntries = 100000;

// A distinct lower-case headword for every number: "yomi" and base-26 letters.
std::string Headword(int number) {
    std::string letters;
    do {
        letters.insert(letters.begin(), static_cast<char>('a' + number % 26));
        number /= 26;
    } while (number > 0);
    return "yomi" + letters;
}

std::string EntryText(int number) { return "利用者の辞書 " + std::to_string(number); }

// The reading memo clicked on the character at position, as a user would.
template <class Memo>
void ClickMemo(Memo* memo, int position) {
    auto cursor = memo->textCursor();
    cursor.setPosition(position);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {},
                      memo->cursorRect(cursor).center() + QPoint(1, 0));
}

}  // namespace

class UserDictionaryWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        gui::RecordMessageBoxes();
        const std::string sources = program.dir / "qmtDICDATA";
        std::filesystem::create_directories(sources);
        yomitor::support::WriteBytes(sources + "/qmtDICEJ.txt",
                                     dictionaries::FormatTable({{"cat", "猫"}, {"run", "走る"}}));
        yomitor::support::WriteBytes(
            sources + "/schema.ini",
            dictionaries::FormatSchemaIni({"qmtDICEJ.txt", "qmtDICEE.txt"}));

        std::vector<std::pair<std::string, std::string>> table;
        table.reserve(kEntries + 1);
        for (int i = 0; i < kEntries; ++i) table.emplace_back(Headword(i), EntryText(i));
        table.emplace_back("cat", "ねこ (利用者)");
        dictionaries::testing::WritePlainStardict(mine / "big", table);
        const auto added = dictionaries::AddUserDictionaries(sources, {mine / "big.ifo"}, {});
        QCOMPARE(added.at(0).rows, size_t(kEntries + 1));

        program.Start();
        program.ShowActive();
        // 辞書修復: the dictionaries are made from the merged sources.
        QTest::mouseClick(program.form1->Button7, Qt::LeftButton);
    }

    void aHeadwordOnlyTheUsersDictionaryHasShowsItsEntry() {
        const std::string word = Headword(76543);
        program.form1->Memo1->setPlainText(QString::fromStdString("Read " + word + " here."));
        ClickMemo(program.form1->Memo1, 7);
        TForm2& popup = *program.form2;
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.Edit1->text(), QString::fromStdString(word));
        QCOMPARE(ToSystemText(popup.Memo1->toPlainText()),
                 word + "\r\n" + EntryText(76543) + "\r\n\r\n");
        QVERIFY(gui::Boxes().empty());
    }

    void aSharedHeadwordShowsTheBuiltInEntryFirst() {
        program.form1->Memo1->setPlainText(QStringLiteral("A cat sat."));
        ClickMemo(program.form1->Memo1, 3);
        QCOMPARE(ToSystemText(program.form2->Memo1->toPlainText()),
                 std::string("cat\r\n猫\r\n\r\ncat\r\nねこ (利用者)\r\n\r\n"));
    }

  private:
    yomitor::support::TempFolder mine;
    gui::Program program;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    UserDictionaryWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UserDictionaryWindowTest.moc"
