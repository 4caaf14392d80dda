// The main window: the reading memo, every control of the program, the
// start-up and close steps, and the handlers of its events.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>

#include "app/Controls.h"
#include "app/OpenDialog.h"
#include "app/ReadingMemo.h"
#include "app/SaveDialog.h"
#include "app/Ui.h"
#include "app/WindowLinks.h"

namespace yomitor::app {

class TForm1 : public QWidget, public PopupHost {
    Q_OBJECT
  public:
    // appDir: the folder every file of the program lies in, with a trailing
    // '/'; empty means the running executable's folder (tests pass their own).
    // cursor: what both windows and the plain code they call show the
    // hourglass with.
    explicit TForm1(const std::string& appDir = {}, files::BusyCursor& cursor = ScreenCursor());
    ~TForm1() override;

    // Controls, in declaration order.
    QPushButton* Button1;  // "何か文書を開く"
    ReadingMemo* Memo1;    // the reading memo
    TPanel* Panel1;
    QPushButton* Button2;  // "終了"
    QPushButton* Button3;  // font size down
    QPushButton* Button4;  // font size up
#ifdef YOMITOR_VOICE
    QPushButton* Button8;   // "Start"
    QPushButton* Button9;   // "Stop"
    QPushButton* Button10;  // speed up
    QPushButton* Button11;  // speed down
    QPushButton* Button12;  // voice mode up
    QPushButton* Button13;  // voice mode down
#endif
    QCheckBox* CheckBox1;  // "右端折返し"
#ifdef YOMITOR_VOICE
    QCheckBox* CheckBox5;  // " Voice"
#endif
    QLineEdit* Edit0;  // the focus target
    QLabel* Label1;    // the reading font size
    QLabel* Label2;    // "文字サイズ"
#ifdef YOMITOR_VOICE
    QLabel* Label3;  // "VoiceSpeed"
    QLabel* Label4;  // the speed
    QLabel* Label5;  // "VoiceMode"
    QLabel* Label6;  // the voice mode
#endif
    TPanel* Panel2;
    QPushButton* Button5;  // "↑前頁"
    QPushButton* Button6;  // "次頁↓"
    QPushButton* Button7;  // "辞書修復"
    QCheckBox* CheckBox2;  // "熟語も検索"
    QCheckBox* CheckBox3;  // "英英辞典使用"
    QCheckBox* CheckBox4;  // "検索履歴を残す"
#ifdef YOMITOR_VOICE
    QWidget* TextToSpeech1;  // hosts the speech engine; never shown
#endif
    std::unique_ptr<TOpenDialog> OpenDialog1;
    std::unique_ptr<TSaveDialog> SaveDialog1;  // where the word book is saved

    const std::string& AppDir() const { return appDir_; }

    // Handlers, named after their control and event.
    void FormClick();
    void FormDblClick();
    void Panel1DblClick();
    void RtnToEdt0();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void CheckBox1Click();
    void CheckBox4Click();
    void Memo1Click();
    void FormResize();
#ifdef YOMITOR_VOICE
    void CheckBox5Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
#endif

    // Routines other parts of the program call on the main window.
    void ShowHistoryButtons(bool visible);
    void AddToHistory(const std::string& word, const std::string& result);
    // The popup's "単語帳を保存…": the word book saved to a file chosen in
    // SaveDialog1, as CSV for a name ending in ".csv", else for Anki.
    void SaveWordBook() override;
    // The designed mode numbers: 0 remove, 1 newest, 2 older, 3 (and every
    // other value) newer.
    void NavigateHistory(int mode);
    // The words of the word book marked in Memo1: read anew when next
    // painted; one more stored; the reader knows a word (or not) any more.
    void ReloadWordMarks();
    void WordStored(const std::string& word);
    void WordRemoved(const std::string& word);
    bool WordIsKnown(const std::string& word) const override;
    void SetWordKnown(const std::string& word, bool known) override;
    void StepFontSize(bool up);
    // Moves the focus to Edit0 when this is the active window.
    void FocusEdit0IfActive();
    // Opens a document named on the command line or dropped on the window,
    // by the open button's steps after its dialog; one that cannot be read
    // is refused in the standard box.
    void OpenDocumentFile(const std::string& path);

    // CheckBox2, CheckBox3 and CheckBox4 as they are now.
    LookupChoices Choices() const;
    // The popup, while there is one.
    PopupView* Popup() const { return popup_; }

    // PopupHost
    ReadingSession& Session() override;
    files::BusyCursor& Cursor() override { return cursor_; }
    QWidget& MainWindow() override { return *this; }
    void AttachPopup(PopupView* popup) override;
#ifdef YOMITOR_VOICE
    void ReadAloud(const std::string& word) override;
#endif

    // The desktop work area's size, as the creation step measured it.
    QSize WorkArea() const { return workArea_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void CreateControls();
    void ConnectHandlers();
    void FormCreate();
    void FormClose();
    void LoadSettings(int workWidth, int workHeight, int minimumWidth, int minimumHeight);
    void SaveSettings();

    std::string appDir_;
    files::BusyCursor& cursor_;
    QSize workArea_;
    struct Services;
    std::unique_ptr<Services> services_;  // the plain-code interfaces this window implements
    PopupView* popup_ = nullptr;
};

}  // namespace yomitor::app
