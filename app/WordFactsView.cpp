// The band and IPA as a tag over the popup's memo.
#include "app/WordFactsView.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "app/Controls.h"
#include "app/UseNoteView.h"

namespace yomitor::app {
namespace {

// The gap between this tag and the use line's tag on its right.
constexpr int kGap = 3;

const char* SourceName(wordfacts::IpaSource source) {
    switch (source) {
        case wordfacts::IpaSource::Heteronym: return "文中の品詞による";
        case wordfacts::IpaSource::Freedict: return "FreeDict";
        case wordfacts::IpaSource::Cmudict: return "CMUdict";
        case wordfacts::IpaSource::Espeak: return "espeak-ng";
        case wordfacts::IpaSource::None: return "";
    }
    return "";
}

// Keeps the tag at the top right of the memo, left of its scroll bar and
// of the use line's tag when that is shown. Where the tags would cover the
// end of the headword's line (a long word, a long IPA), the memo gets a
// strip above its text to hold them.
class FactsPlacer : public QObject {
  public:
    FactsPlacer(QPlainTextEdit& memo, QLabel& tag) : QObject(&tag), memo_(memo), tag_(tag) {
        memo.installEventFilter(this);
    }
    void Place() {
        tag_.adjustSize();
        const QScrollBar* bar = memo_.verticalScrollBar();
        const int scrollBar = bar->isVisible() || memo_.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                                  ? bar->sizeHint().width()
                                  : 0;
        const int frame = memo_.frameWidth();
        int right = memo_.width() - frame - scrollBar - 1;
        if (const QLabel* note = UseNoteLabel(memo_); note && !note->isHidden()) {
            right -= note->sizeHint().width() + kGap;
        }
        const int left = right - tag_.width();
        tag_.move(left, frame + 1);
        auto* memo = dynamic_cast<TMemo*>(&memo_);
        if (!memo) return;
        const QString headwordLine = memo_.document()->firstBlock().text();
        const int headwordEnd = frame + static_cast<int>(memo_.document()->documentMargin()) +
                                memo_.fontMetrics().horizontalAdvance(headwordLine);
        const bool covers = left < headwordEnd + kGap;
        const int strip = covers ? tag_.height() + 2 : 0;
        if (memo->TopStrip() != strip) memo->SetTopStrip(strip);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &memo_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Place();
        return false;
    }

  private:
    QPlainTextEdit& memo_;
    QLabel& tag_;
};

}  // namespace

std::string WordFactsText(const wordfacts::WordFacts& facts) {
    std::string text = facts.stars;
    if (!facts.ipa.empty()) text += (text.empty() ? "" : " ") + wordfacts::SlashedIpa(facts.ipa);
    return text;
}

std::string WordFactsToolTip(const wordfacts::WordFacts& facts) {
    std::string tip = facts.frequencyNote;
    if (!facts.ipa.empty())
        tip += (tip.empty() ? "" : "\n") + std::string("発音: ") + SourceName(facts.ipaSource);
    return tip;
}

QLabel* WordFactsLabel(QPlainTextEdit& memo) {
    return memo.findChild<QLabel*>(QStringLiteral("WordFacts"), Qt::FindDirectChildrenOnly);
}

void ShowWordFacts(QPlainTextEdit& memo, const wordfacts::WordFacts& facts) {
    QLabel* tag = WordFactsLabel(memo);
    if (facts.stars.empty() && facts.ipa.empty()) {
        if (tag) tag->hide();
        if (auto* strip = dynamic_cast<TMemo*>(&memo); strip && strip->TopStrip() != 0)
            strip->SetTopStrip(0);
        return;
    }
    if (!tag) {
        tag = new QLabel(&memo);
        tag->setObjectName(QStringLiteral("WordFacts"));
        tag->setFont(DesignFont(11));
        tag->setTextFormat(Qt::RichText);
        tag->setStyleSheet(QStringLiteral(
            "QLabel { color: #202020; background: #FFF6DC; border: 1px solid #C8B070; padding: 0 2px; }"));
        // Not transparent to the mouse, as the use line's tag is: the
        // band's Zipf value is in the tool tip, which needs the hover.
        new FactsPlacer(memo, *tag);
    }
    QString text;
    if (!facts.stars.empty())
        text += QStringLiteral("<span style=\"color:#B07000\">%1</span>")
                    .arg(QString::fromUtf8(facts.stars).toHtmlEscaped());
    if (!facts.ipa.empty()) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += QString::fromUtf8(wordfacts::SlashedIpa(facts.ipa)).toHtmlEscaped();
    }
    tag->setText(text);
    tag->setToolTip(QString::fromUtf8(WordFactsToolTip(facts)));
    for (QObject* child : tag->children()) {
        if (auto* placer = dynamic_cast<FactsPlacer*>(child)) placer->Place();
    }
    tag->show();
    tag->raise();
}

}  // namespace yomitor::app
