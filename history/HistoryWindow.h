// The windows as the search history sees them: the main window's history
// check box, the popup's word field, memo and visibility, its history buttons
// and the modal message box. The main window implements it; tests use a fake.
#pragma once

#include <string>

namespace yomitor::history {

class HistoryWindow {
  public:
    virtual ~HistoryWindow() = default;
    // CheckBox4 ("検索履歴を残す") is on.
    virtual bool HistoryEnabled() const = 0;
    // The popup's Edit1, in the system code page.
    virtual std::string PopupWord() const = 0;
    virtual void SetPopupWord(const std::string& word) = 0;
    // The popup's Memo1, in the system code page.
    virtual void SetPopupText(const std::string& text) = 0;
    virtual bool PopupShowing() const = 0;
    virtual void ShowPopup() = 0;
    virtual void HidePopup() = 0;
    // ShowHistoryButtons of the main window: the popup's "X", "←" and "→".
    virtual void ShowHistoryButtons(bool visible) = 0;
    // A modal box with one OK button; returns when the user has closed it.
    // Both texts are in the system code page.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The program's standard report of an error (the box an unhandled error
    // shows, with its text); returns when the user has closed it.
    virtual void ReportError(const std::string& text) = 0;
};

}  // namespace yomitor::history
