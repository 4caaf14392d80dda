// The progress dialog of "辞書修復": while the rebuild runs, the dictionary
// being filled, its rows so far and how much of its source is read; at the
// end the one-line summary and a button to close it. The rebuild itself is
// unchanged: the dialog only watches it.
#pragma once

#include <QPointer>

#include "storage/DictionaryRebuild.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace yomitor::app {

class RebuildProgress : public storage::RebuildObserver {
  public:
    // Shows the dialog over parent, modal, before the rebuild starts.
    explicit RebuildProgress(QWidget* parent);
    // Closes the dialog when Finish was never reached: the rebuild ended in
    // an error, which the standard report shows instead.
    ~RebuildProgress() override;
    RebuildProgress(const RebuildProgress&) = delete;
    RebuildProgress& operator=(const RebuildProgress&) = delete;

    void RowsLoaded(const std::string& name, long long rows, long long bytesRead,
                    long long sourceBytes) override;

    // Shows the summary; the dialog stays until the reader closes it.
    void Finish(const storage::RebuildReport& report);

    // The dialog's object name, for finding it.
    static constexpr const char* kObjectName = "RebuildProgress";

  private:
    void Repaint();

    QPointer<QDialog> dialog_;
    QLabel* step_;
    QProgressBar* bar_;
    QPushButton* close_;
    bool finished_ = false;
};

}  // namespace yomitor::app
