// The open-file dialog over Qt's.
#include "app/OpenDialog.h"

#include <QFile>
#include <QFileDialog>

namespace yomitor::app {

// Runs a modal picker for one existing file and keeps the accepted path in FileName, which
// preselects that file the next time.
std::optional<std::string> TOpenDialog::Execute(QWidget* parent, const std::string& initialDir) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(initialDir)));
    if (!FileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(FileName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // A cancel has returned by now, so FileName still holds the earlier choice.
    FileName = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    return FileName;
}

}  // namespace yomitor::app
