// The save-file dialog over Qt's.
#include "app/SaveDialog.h"

#include <QFile>
#include <QFileDialog>

namespace yomitor::app {

// Asks for one file through Qt's dialog and keeps the answer in FileName, which the next call
// proposes in place of suggestedPath. Qt's file name coding is applied both ways. A cancel returns
// before FileName is changed.
std::optional<std::string> TSaveDialog::Execute(QWidget* parent, const std::string& suggestedPath) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setWindowTitle(QStringLiteral("単語帳を保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Anki (*.txt *.tsv)"), QStringLiteral("CSV (*.csv)")});
    const std::string proposed = FileName.empty() ? suggestedPath : FileName;
    dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(proposed)));
    // An empty selection counts as a cancel, since first() needs an element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileName = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    return FileName;
}

}  // namespace yomitor::app
