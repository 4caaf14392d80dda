// The popup dictionary window: a small borderless window above all others,
// the word in Edit1 and its entries in Memo1, with the history buttons.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "app/Controls.h"

class QMenu;

namespace yomitor::app {

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(TForm1& mainWindow);
    ~TForm2() override;

    // Controls, in declaration order.
    QPushButton* Button0;      // "X": remove the shown history entry
    QPushButton* Button1;      // "閉じる"
    QPushButton* Button2;      // "←"
    QPushButton* Button3;      // "→"
    QLineEdit* Edit1;          // the word
    TMemo* Memo1;              // its result text
    QAction* WordBookAction;   // "単語帳を保存…", in Memo1's context menu
    QAction* KnownWordAction;  // the word on view known: not marked in the main window

    // The word and result text as system code page bytes.
    std::string Word() const;
    void SetWord(const std::string& word);
    void SetResultText(const std::string& result);
    // The word of the entry on view: the last one put in by a lookup or the
    // history, whatever has been typed into Edit1 since.
    const std::string& WordOnView() const { return wordOnView_; }
    // Shows the popup at its kept place (first 343, 178), within the work area.
    void ShowPopup();

    static constexpr int kLeft = 343;
    static constexpr int kTop = 178;

    void Memo1Click();
    void Edit1ReturnPressed();
    void Button0Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void WordBookClick();
    void KnownWordClick();
    // Memo1's context menu: the standard entries, then KnownWordAction
    // (checked for a known word) and WordBookAction. The
    // caller owns it.
    QMenu* CreateMemo1Menu();
#ifdef YOMITOR_VOICE
    void FormClick();
#endif

  protected:
#ifdef YOMITOR_VOICE
    void mouseReleaseEvent(QMouseEvent* event) override;
#endif

  private:
    void CreateControls();
    void ConnectHandlers();
    void LookUpInPopup(const std::string& word);
    TForm1& form1_;
    std::string wordOnView_;
};

// The program-wide popup; set while it exists.
extern TForm2* Form2;

}  // namespace yomitor::app
