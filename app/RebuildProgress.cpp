// The rebuild's progress dialog.
#include "app/RebuildProgress.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/RebuildSummary.h"

namespace yomitor::app {
namespace {
// The constructor builds and shows the dialog, RowsLoaded moves its label and bar along, and
// Finish puts in the summary and enables the button. The dialog deletes itself when closed, so
// dialog_ is tested before the child widgets are touched. The bar counts in thousandths rather
// than bytes, since a QProgressBar takes int values and a source size is a long long.
constexpr int kBarSteps = 1000;
}

RebuildProgress::RebuildProgress(QWidget* parent) : dialog_(new QDialog(parent)) {
    dialog_->setObjectName(QString::fromLatin1(kObjectName));
    dialog_->setWindowTitle(QStringLiteral("辞書修復"));
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumWidth(440);
    auto* layout = new QVBoxLayout(dialog_);
    step_ = new QLabel(QStringLiteral("辞書を作り直しています…"), dialog_);
    step_->setObjectName(QStringLiteral("RebuildStep"));
    step_->setWordWrap(true);
    bar_ = new QProgressBar(dialog_);
    bar_->setObjectName(QStringLiteral("RebuildBar"));
    bar_->setRange(0, kBarSteps);
    bar_->setValue(0);
    close_ = new QPushButton(QStringLiteral("閉じる"), dialog_);
    close_->setObjectName(QStringLiteral("RebuildClose"));
    close_->setEnabled(false);  // the rebuild cannot be cut short
    // The receiver is the dialog, not this object, so the button still works after the
    // RebuildProgress is gone.
    QObject::connect(close_, &QPushButton::clicked, dialog_, &QDialog::close);
    layout->addWidget(step_);
    layout->addWidget(bar_);
    layout->addWidget(close_, 0, Qt::AlignRight);
    dialog_->show();
    // Showing only queues the painting; without this the dialog could stay blank until the first
    // RowsLoaded.
    Repaint();
}

RebuildProgress::~RebuildProgress() {
    // After Finish the dialog is left open and owns itself.
    if (!finished_ && dialog_) dialog_->close();
}

void RebuildProgress::RowsLoaded(const std::string& name, long long rows, long long bytesRead,
                                 long long sourceBytes) {
    // The label and the bar are plain pointers to children of the dialog and dangle once it is
    // deleted.
    if (!dialog_) return;
    step_->setText(QString::fromStdString(DictionaryTitle(name) + " (" + name +
                                          "): " + GroupedNumber(rows) + " 件"));
    // Multiplying first keeps the fraction: 2,500,000 of 10,000,000 bytes gives 250, where
    // dividing first would give 0. A source size of zero or less shows a full bar instead of
    // dividing by zero.
    const long long share = sourceBytes > 0 ? bytesRead * kBarSteps / sourceBytes : kBarSteps;
    bar_->setValue(static_cast<int>(std::clamp<long long>(share, 0, kBarSteps)));
    Repaint();
}

void RebuildProgress::Finish(const storage::RebuildReport& report) {
    // From here on the destructor leaves the dialog alone, so the summary stays readable.
    finished_ = true;
    if (!dialog_) return;
    step_->setText(QString::fromLocal8Bit(RebuildSummary(report).c_str()));
    bar_->setValue(kBarSteps);
    close_->setEnabled(true);
    close_->setFocus();
}

// The rebuild holds the window thread: the dialog is drawn anew between its
// steps, with the reader's input held back until it is done.
void RebuildProgress::Repaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace yomitor::app
