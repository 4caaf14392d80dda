// What the main window and the popup know of each other: two small
// interfaces, so that neither window's header includes the other's. The
// main window lends the popup the reading session and its services; the
// popup shows what the main window's clicks found.
#pragma once

#include <string>

#include "app/ReadingSession.h"
#include "files/Hourglass.h"
#include "history/HistoryNavigation.h"

class QWidget;

namespace yomitor::app {

// The popup, as the main window drives it.
class PopupView {
  public:
    virtual ~PopupView() = default;
    // The main window's check boxes as they are now; passed again whenever
    // one of them changes.
    virtual void SetChoices(const LookupChoices& choices) = 0;
    // Shows the entry in the word field and the memo.
    virtual void ShowEntry(const PopupEntry& entry) = 0;
    // The "X", "←" and "→" buttons shown or hidden.
    virtual void ShowHistoryButtons(bool visible) = 0;
    // Walks the history as the popup's own buttons do.
    virtual void WalkHistory(history::HistoryMove move) = 0;
    virtual bool IsShowing() const = 0;
    // Shown at its kept place, without taking the keyboard from the reader.
    virtual void ShowPopup() = 0;
    virtual void HidePopup() = 0;
    // "閉じる" pressed.
    virtual void Close() = 0;
    virtual QWidget& Window() = 0;
};

// The main window, as the popup sees it.
class PopupHost {
  public:
    virtual ~PopupHost() = default;
    virtual ReadingSession& Session() = 0;
    // The cursor both windows show their hourglass with.
    virtual files::BusyCursor& Cursor() = 0;
    // The window the popup follows when it is minimised and restored.
    virtual QWidget& MainWindow() = 0;
    // The popup comes (a pointer) or goes (nullptr).
    virtual void AttachPopup(PopupView* popup) = 0;
    // "単語帳を保存…": the word book saved where the reader chooses.
    virtual void SaveWordBook() = 0;
    // The reader knows the word (it is not marked in the main window's
    // text), and says so or takes it back.
    virtual bool WordIsKnown(const std::string& word) const = 0;
    virtual void SetWordKnown(const std::string& word, bool known) = 0;
#ifdef YOMITOR_VOICE
    // The popup's background click reads its word through the main window's engine.
    virtual void ReadAloud(const std::string& word) = 0;
#endif
};

}  // namespace yomitor::app
