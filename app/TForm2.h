// The popup dictionary window: a small borderless window above all others,
// the word in Edit1 and its entries in Memo1, with the history buttons. It
// shows what the reading session returns; the main window lends it the
// session and passes it the reader's choices.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "app/Controls.h"
#include "app/WindowLinks.h"

class QMenu;

namespace yomitor::app {

class TForm2 : public QWidget, public PopupView {
    Q_OBJECT
  public:
    explicit TForm2(PopupHost& host);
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

    // The word field as system code page bytes.
    std::string Word() const;
    // Puts a word, and a text for it, on view directly, as an entry met
    // nowhere (no lookup, no context).
    void SetWord(const std::string& word);
    void SetResultText(const std::string& result);
    // The word of the entry on view: the last one put in by a lookup or the
    // history, whatever has been typed into Edit1 since.
    const std::string& WordOnView() const;

    // PopupView
    void SetChoices(const LookupChoices& choices) override { choices_ = choices; }
    void ShowEntry(const PopupEntry& entry) override;
    void ShowHistoryButtons(bool visible) override;
    void WalkHistory(history::HistoryMove move) override;
    bool IsShowing() const override { return isVisible(); }
    // Shows the popup at its kept place (first 343, 178), within the work area.
    void ShowPopup() override;
    void HidePopup() override { hide(); }
    void Close() override { Button1->click(); }
    QWidget& Window() override { return *this; }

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
    void LookUpInPopup(const std::string& word, const history::WordContext& context);
    void ShowWordField(const std::string& word);
    void ShowText(const std::string& word, const std::string& text);

    PopupHost& host_;
    QPointer<QWidget> hostWindow_;  // null once the main window is gone
    ReadingSession& session_;
    LookupChoices choices_;
};

}  // namespace yomitor::app
