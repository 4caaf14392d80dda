// The open-file dialog as the main window uses it: started in a given
// folder, answering with one full path or a cancel. Tests put in a dialog
// that answers without a person.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace yomitor::app {

class TOpenDialog {
  public:
    virtual ~TOpenDialog() = default;
    // Shows the dialog modally, starting in initialDir (system code page);
    // the chosen file's full path, or nullopt when the user cancels.
    virtual std::optional<std::string> Execute(QWidget* parent, const std::string& initialDir);
    // The last chosen path; kept from one use to the next.
    std::string FileName;
};

}  // namespace yomitor::app
