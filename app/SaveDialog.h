// The save-file dialog of the word book: started at a suggested file,
// answering with one full path or a cancel. Tests put in a dialog that
// answers without a person.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace yomitor::app {

class TSaveDialog {
  public:
    virtual ~TSaveDialog() = default;
    // Shows the dialog modally, proposing suggestedPath (system code page);
    // the chosen full path, or nullopt when the user cancels. A file that
    // exists is replaced only after the user agreed to it in the dialog.
    virtual std::optional<std::string> Execute(QWidget* parent, const std::string& suggestedPath);
    // The last chosen path; proposed again at the next use.
    std::string FileName;
};

}  // namespace yomitor::app
