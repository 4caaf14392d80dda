// Faults met by the running program's window, each in a child process with
// its own offscreen application: a program folder made read-only after the
// start, and a document of 1 GB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MemoText.h"
#include "app/OpenDialog.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"
#include "files/CodePage.h"
#include "import/DocumentOpening.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::faults {
namespace {

using support::MakeDictionary;
using support::TempFolder;

std::vector<app::MessageBoxRequest> boxes;

// The offscreen application a child's windows need, with every message box
// recorded instead of shown.
struct WindowProcess {
    int argc = 1;
    char name[16] = "faults";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    WindowProcess() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        boxes.clear();
        app::SetMessageBoxHandler([](const app::MessageBoxRequest& box) { boxes.push_back(box); });
    }
};

std::string BoxTexts() {
    std::string out;
    for (const auto& box : boxes) out += app::ToSystemText(box.text) + ";";
    return out;
}

// Puts the caret of the main window's memo on the first letter of word in
// its text and clicks, as the user would; the popup's text afterwards.
std::string LookUpInMemo(app::TForm1& form, app::TForm2& popup, const QString& word) {
    auto cursor = form.Memo1->textCursor();
    cursor.setPosition(form.Memo1->toPlainText().indexOf(word) + 1);
    form.Memo1->setTextCursor(cursor);
    form.Memo1Click();
    return app::ToSystemText(popup.Memo1->toPlainText());
}

class AnsweringDialog : public app::TOpenDialog {
  public:
    explicit AnsweringDialog(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> Execute(QWidget*, const std::string&) override { return path_; }

  private:
    std::string path_;
};

const char* const kOldSettings = "5\r\n6\r\n700\r\n480\r\n13\r\n1\r\n0\r\n0\r\n0\r\n";

// The folder and its files become read-only while the program runs: the
// lookups go on, the close reports that the settings could not be written
// and still closes the window, and the folder holds exactly what it held.
// Root writes anywhere, so as root the program runs as "nobody".
TEST(WindowFaults, ReadOnlyProgramFolderKeepsLookupsAndReportsTheClose) {
    const bool root = ::geteuid() == 0;
    TempFolder app;
    MakeDictionary(app / "qmtDICEJ", {{"cat", "猫"}, {"run", "走る"}});
    MakeDictionary(app / "qmtDICEE", {{"cat", "a small feline"}});
    app.Write("APPST.txt", kOldSettings);
    if (root) {
        for (const std::string& name : {std::string(), std::string("qmtDICEJ"),
                                        std::string("qmtDICEE"), std::string("APPST.txt")})
            ASSERT_EQ(::chown((app / name).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(app.Path().c_str(), 0755), 0);
    const std::vector<std::string> before = app.Names();

    const ChildResult child = RunInChild({-1, root}, [&] {
        // A temporary folder inside one that only root may enter.
        if (::access(app.Path().c_str(), R_OK | W_OK | X_OK) != 0)
            return std::string("unreachable");
        WindowProcess process;
        app::TForm1 form(app.Path());
        app::TForm2 popup(form);
        form.show();
        form.Memo1->setPlainText(QStringLiteral("The cat runs."));
        std::string out = "start:" + LookUpInMemo(form, popup, QStringLiteral("cat")) + "|";
        // Read-only from here on, as a user or an administrator might make it.
        for (const char* name : {"APPST.txt", "qmtDICEJ", "qmtDICEE"})
            ::chmod((app / name).c_str(), 0444);
        ::chmod(app.Path().c_str(), 0555);
        if (::access(app.Path().c_str(), W_OK) == 0) return std::string("folder still writable");
        out += "after:" + LookUpInMemo(form, popup, QStringLiteral("runs")) + "|";
        out += "boxes before close:" + BoxTexts() + "|";
        boxes.clear();
        form.close();
        out += "closed:" + std::to_string(!form.isVisible()) +
               "|boxes:" + std::to_string(boxes.size()) + ":" + BoxTexts() +
               "|hourglass:" + std::to_string(app::HourglassShown());
        return out;
    });
    ::chmod(app.Path().c_str(), 0755);
    ASSERT_NE(WEXITSTATUS(child.status), kCannotSetUp) << "could not become nobody";
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
        << Describe(child.status) << " " << child.output;
    if (child.output == "unreachable") GTEST_SKIP() << "nobody cannot reach " << app.Path();
    const std::string out = child.output;
    EXPECT_NE(out.find("start:cat\r\n猫"), std::string::npos) << out;
    EXPECT_NE(out.find("after:run\r\n走る"), std::string::npos) << out;
    EXPECT_NE(out.find("boxes before close:|"), std::string::npos) << out;
    EXPECT_NE(out.find("closed:1|boxes:1:"), std::string::npos) << out;  // one standard report
    EXPECT_NE(out.find("APPST.txt"), std::string::npos) << "the report names the file: " << out;
    EXPECT_NE(out.find("hourglass:0"), std::string::npos) << out;
    // Nothing half-written: the same names, the old settings whole.
    EXPECT_EQ(app.Names(), before);
    EXPECT_EQ(app.Read("APPST.txt"), kOldSettings);
}

// Sparse: the file's size costs no disk.
void MakeSparseFile(const std::string& path, unsigned long long size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

TEST(WindowFaults, DocumentSizeLimitIsExact) {
    TempFolder app;
    MakeSparseFile(app / "limit.txt", import::kMaxDocumentBytes);
    MakeSparseFile(app / "over.txt", import::kMaxDocumentBytes + 1);
    EXPECT_NO_THROW(import::RequireOpenableDocument(app / "limit.txt"));
    EXPECT_THROW(import::RequireOpenableDocument(app / "over.txt"), ComponentError);
    EXPECT_NO_THROW(import::RequireOpenableDocument(app / "missing.txt"));  // its open reports it
    // A plain text's own limit, read in pieces.
    MakeSparseFile(app / "text-limit.txt", import::kMaxPlainTextBytes);
    MakeSparseFile(app / "text-over.txt", import::kMaxPlainTextBytes + 1);
    EXPECT_NO_THROW(
        import::RequireOpenableDocument(app / "text-limit.txt", import::kMaxPlainTextBytes));
    EXPECT_THROW(import::RequireOpenableDocument(app / "text-over.txt", import::kMaxPlainTextBytes),
                 import::DocumentTooLarge);
}

// In a child with its own window over app showing "A cat." under the
// caption "previous.txt": opens document through the dialog, and tells the
// boxes shown, the memo, the caption and the cursor afterwards, then what
// `more` adds. An alarm ends the child should the open hang.
ChildResult OpenThroughTheDialog(
    const TempFolder& app, const std::string& document,
    const std::function<std::string(app::TForm1&, app::TForm2&)>& more) {
    return RunInChild({}, [&] {
        ::alarm(120);
        WindowProcess process;
        app::TForm1 form(app.Path());
        app::TForm2 popup(form);
        form.show();
        form.Memo1->setPlainText(QStringLiteral("A cat."));
        form.setWindowTitle(QStringLiteral("previous.txt"));
        form.OpenDialog1 = std::make_unique<AnsweringDialog>(document);
        form.Button1->click();
        const std::string out = "boxes:" + std::to_string(boxes.size()) + ":" + BoxTexts() +
                                "|memo:" + app::ToSystemText(form.Memo1->toPlainText()) +
                                "|caption:" + app::ToSystemText(form.windowTitle()) +
                                "|hourglass:" + std::to_string(app::HourglassShown());
        return out + more(form, popup);
    });
}

// A document beyond its kind's limit is refused with a message that says
// why: a plain text, read in pieces, up to 1024 MB; a document read whole
// (here an HTML page) up to 256 MB. The memo and the caption stay, the
// hourglass goes, and the window goes on working.
TEST(WindowFaults, DocumentsBeyondTheirLimitAreRefusedAndTheProgramGoesOn) {
    const struct {
        const char* name;
        unsigned long long size;
        const char* message;
    } kCases[] = {
        {"huge.txt", 2ull << 30,
         "文書が大きすぎるため開けません（1024 MB まで）: huge.txt (2048 MB)"},
        {"huge.html", 1ull << 30,
         "文書が大きすぎるため開けません（256 MB まで）: huge.html (1024 MB)"},
    };
    for (const auto& c : kCases) {
        TempFolder app;
        MakeDictionary(app / "qmtDICEJ", {{"cat", "猫"}});
        MakeSparseFile(app / c.name, c.size);
        const ChildResult child =
            OpenThroughTheDialog(app, app / c.name, [](app::TForm1& form, app::TForm2& popup) {
                const QString fontBefore = form.Label1->text();
                form.Button4->click();  // still answering: the font grows
                return "|font:" + app::ToSystemText(fontBefore) + ">" +
                       app::ToSystemText(form.Label1->text()) +
                       "|lookup:" + LookUpInMemo(form, popup, QStringLiteral("cat"));
            });
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
            << Describe(child.status) << " " << child.output;
        const std::string out = child.output;
        EXPECT_NE(out.find("boxes:1:"), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find("|memo:A cat.|caption:previous.txt|hourglass:0"), std::string::npos)
            << out;
        EXPECT_NE(out.find("|font:12>13"), std::string::npos) << out;
        EXPECT_NE(out.find("|lookup:cat\r\n猫"), std::string::npos) << out;
        // INIDIR.txt records the program's folder as the dialog's start, not the
        // refused document's.
        EXPECT_EQ(app.Read("INIDIR.txt"), app.Path().substr(0, app.Path().size() - 1));
    }
}

// A FIFO, /dev/zero and a link to it, picked in the open dialog: each is
// refused at once with the standard box, the memo and the caption stay, and
// the window goes on working.
TEST(WindowFaults, FifosAndDevicesAreRefusedAndTheProgramGoesOn) {
    TempFolder app;
    MakeDictionary(app / "qmtDICEJ", {{"cat", "猫"}});
    ASSERT_EQ(::mkfifo((app / "pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(::symlink("/dev/zero", (app / "zero.txt").c_str()), 0);
    for (const std::string& document :
         {app / "pipe.txt", app / "zero.txt", std::string("/dev/zero")}) {
        SCOPED_TRACE(document);
        const ChildResult child =
            OpenThroughTheDialog(app, document, [](app::TForm1& form, app::TForm2& popup) {
                return "|lookup:" + LookUpInMemo(form, popup, QStringLiteral("cat"));
            });
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
            << Describe(child.status) << " " << child.output;
        const std::string name = document.substr(document.rfind('/') + 1);
        EXPECT_EQ(child.output,
                  "boxes:1:" + files::Utf8ToSystem("通常のファイルではないため開けません: ") +
                      name +
                      ";|memo:A cat.|caption:previous.txt|hourglass:0|lookup:cat\r\n猫\r\n\r\n");
    }
}

}  // namespace
}  // namespace yomitor::faults
