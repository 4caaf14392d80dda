// The windows as the search history's store sees them: the modal message
// box and the standard error report. The reading session passes the
// window layer's boxes in; tests use a recorder.
#pragma once

#include <string>

namespace yomitor::history {

class HistoryWindow {
  public:
    virtual ~HistoryWindow() = default;
    // A modal box with one OK button; returns when the user has closed it.
    // Both texts are in the system code page.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The program's standard report of an error (the box an unhandled error
    // shows, with its text); returns when the user has closed it.
    virtual void ReportError(const std::string& text) = 0;
};

}  // namespace yomitor::history
