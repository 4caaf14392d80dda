// A main window stand-in that answers the open dialog as a test tells it
// and counts the hourglass calls of the open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/DocumentOpening.h"

namespace yomitor::import::testing {

class FakeWindow : public DocumentWindow, private files::BusyCursor {
  public:
    std::optional<std::string> answer;       // the dialog's answer; nullopt cancels
    std::vector<std::string> dialogFolders;  // where each dialog started
    std::string memo = "previous text";
    std::string caption = "Form1";
    int memoWrites = 0;
    int focusMoves = 0;
    int hourglassShown = 0;
    int cursorRestored = 0;

    std::optional<std::string> ChooseDocument(const std::string& initialFolder) override {
        dialogFolders.push_back(initialFolder);
        return answer;
    }
    void SetMemoText(const std::string& text) override {
        memo = text;
        ++memoWrites;
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void FocusEdit0() override { ++focusMoves; }
    files::BusyCursor& Cursor() override { return *this; }

  private:
    void ShowHourglass() override { ++hourglassShown; }
    void RestoreDefault() override { ++cursorRestored; }
};

}  // namespace yomitor::import::testing
