// The use line as a tag over the popup's memo.
#include "app/UseNoteView.h"

#include <QScrollBar>

#include "app/Controls.h"
#include "app/MemoTagPlacer.h"
#include "app/MemoText.h"

namespace yomitor::app {
namespace {

// Keeps the tag in the memo's top right corner, left of its scroll bar.
class TagPlacer : public MemoTagPlacer {
  public:
    TagPlacer(QPlainTextEdit& memo, QLabel& tag) : MemoTagPlacer(memo, tag), tag_(tag) {}
    void Place() override {
        // Sized first, because the position below is worked out from the tag's width.
        tag_.adjustSize();
        const int scrollBar =
            memo_.verticalScrollBar()->isVisible() ? memo_.verticalScrollBar()->width() : 0;
        const int frame = memo_.frameWidth();
        // With a memo 400 wide, a frame of 1, a scroll bar of 15 and a tag of 60, x is 400 - 1 -
        // 15 - 60 - 1 = 323 and y is 2.
        tag_.move(memo_.width() - frame - scrollBar - tag_.width() - 1, frame + 1);
    }

  private:
    QLabel& tag_;
};

}  // namespace

QLabel* UseNoteLabel(QPlainTextEdit& memo) {
    return memo.findChild<QLabel*>(QStringLiteral("UseNote"), Qt::FindDirectChildrenOnly);
}

void ShowUseNote(QPlainTextEdit& memo, const std::vector<std::string>& notes) {
    QString text;
    for (const std::string& note : notes) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += FromSystemText(note);
    }
    QLabel* tag = UseNoteLabel(memo);
    // Tested on the joined text, so a list holding one empty note also counts as no note. The tag
    // is hidden, not deleted, and a later call finds and reuses it.
    if (text.isEmpty()) {
        if (tag) tag->hide();
        return;
    }
    if (!tag) {
        // The memo is the parent, so it owns the tag, and the direct-child search by object name
        // in UseNoteLabel can find it.
        tag = new QLabel(&memo);
        tag->setObjectName(QStringLiteral("UseNote"));
        tag->setFont(DesignFont(11));
        tag->setStyleSheet(
            QStringLiteral("QLabel { color: #303030; background: #E8E8E8; border: 1px solid "
                           "#B0B0B0; padding: 0 2px; }"));
        tag->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks go to the words below
        new TagPlacer(memo, *tag);
    }
    tag->setText(text);
    // Comes after setText, since Place() takes the tag's size from its text.
    MemoTagPlacer::PlaceTag(*tag);
    tag->show();
    tag->raise();
}

}  // namespace yomitor::app
