// Helpers for window tests: a program folder of its own, message boxes
// recorded instead of shown, and a main window with its popup.
#pragma once

#include <QApplication>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"
#include "tests/support/TempFolder.h"

namespace gui {

// Every message box the windows asked for, in order.
inline std::vector<yomitor::app::MessageBoxRequest>& Boxes() {
    static std::vector<yomitor::app::MessageBoxRequest> boxes;
    return boxes;
}

inline void RecordMessageBoxes() {
    Boxes().clear();
    yomitor::app::SetMessageBoxHandler(
        [](const yomitor::app::MessageBoxRequest& request) { Boxes().push_back(request); });
}

// Clicks the memo (the reading memo or the popup's) on the character at
// position, as a person clicks a word.
template <class Memo>
void ClickAt(Memo* memo, int position) {
    auto cursor = memo->textCursor();
    cursor.setPosition(position);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {},
                      memo->cursorRect(cursor).center() + QPoint(1, 0));
}

// A main window and its popup over a temporary program folder, showing
// their hourglass with the screen's cursor or the one a test gives.
struct Program {
    yomitor::support::TempFolder dir;
    std::unique_ptr<yomitor::app::TForm1> form1;
    std::unique_ptr<yomitor::app::TForm2> form2;
    yomitor::files::BusyCursor* cursor = nullptr;

    void Start() {
        form1 = std::make_unique<yomitor::app::TForm1>(
            dir.Path(), cursor ? *cursor : yomitor::app::ScreenCursor());
        form2 = std::make_unique<yomitor::app::TForm2>(*form1);
    }
    void ShowActive() {
        form1->show();
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    }
    ~Program() {
        form2.reset();
        form1.reset();
    }
};

}  // namespace gui
