// The band and IPA as a tag over the popup's memo.
#include "app/WordFactsView.h"

#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "app/Controls.h"
#include "app/MemoTagPlacer.h"
#include "app/UseNoteView.h"

namespace yomitor::app {
namespace {

// The gap between this tag and the use line's tag on its right.
constexpr int kGap = 3;

const QColor kTagBackground(0xFF, 0xF6, 0xDC);
const QColor kTagBorder(0xC8, 0xB0, 0x70);
const QColor kTagText(0x80, 0x50, 0x00);
constexpr int kPadding = 3;

const char* SourceName(wordfacts::IpaSource source) {
    switch (source) {
        case wordfacts::IpaSource::Heteronym:
            return "文中の品詞による";
        case wordfacts::IpaSource::Freedict:
            return "FreeDict";
        case wordfacts::IpaSource::Cmudict:
            return "CMUdict";
        case wordfacts::IpaSource::Espeak:
            return "espeak-ng";
        case wordfacts::IpaSource::None:
            return "";
    }
    return "";
}

// Keeps the tag at the top right of the memo, left of its scroll bar and
// of the use line's tag when that is shown. Where the tags would cover the
// end of the headword's line (a long word, a long IPA), the memo gets a
// strip above its text to hold them.
class FactsPlacer : public MemoTagPlacer {
  public:
    FactsPlacer(QPlainTextEdit& memo, QWidget& tag) : MemoTagPlacer(memo, tag), tag_(tag) {}
    void Place() override {
        tag_.resize(tag_.sizeHint());
        const QScrollBar* bar = memo_.verticalScrollBar();
        const int scrollBar =
            bar->isVisible() || memo_.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                ? bar->sizeHint().width()
                : 0;
        const int frame = memo_.frameWidth();
        int right = memo_.width() - frame - scrollBar - 1;
        if (const QLabel* note = UseNoteLabel(memo_); note && !note->isHidden()) {
            right -= note->width() + kGap;  // its own placer has sized it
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

  private:
    QWidget& tag_;
};

// DejaVu Sans first: it holds every IPA symbol and the stars, so no text of
// the tag needs a fallback font looked for at each click; then the
// window's own fonts.
QFont TagFont() {
    QFont font = DesignFont(11);
    QStringList families = font.families();
    families.prepend(QStringLiteral("DejaVu Sans"));
    font.setFamilies(families);
    return font;
}

}  // namespace

WordFactsTag::WordFactsTag(QWidget* parent) : QWidget(parent) {
    staticText_.setTextFormat(Qt::PlainText);
}

void WordFactsTag::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    staticText_.setText(text);
    staticText_.prepare(QTransform(), font());
    update();
}

QSize WordFactsTag::sizeHint() const {
    // The widest of the laid-out width and the glyphs' own extent: at a
    // fractional scale the first rounds the last glyph off.
    const QSizeF size = staticText_.size();
    const int width = std::max(static_cast<int>(std::ceil(size.width())),
                               fontMetrics().boundingRect(text_).width());
    return {width + 2 * kPadding + 1,
            std::max(static_cast<int>(std::ceil(size.height())), fontMetrics().height()) + 2};
}

void WordFactsTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kTagBackground);
    painter.setPen(kTagBorder);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(kTagText);
    painter.setFont(font());
    const int top = (height() - static_cast<int>(std::ceil(staticText_.size().height()))) / 2;
    painter.drawStaticText(QPoint(kPadding, top), staticText_);
}

std::string WordFactsText(const wordfacts::WordFacts& facts) {
    std::string text = facts.stars;
    if (facts.ipa.empty()) return text;
    if (!text.empty()) text.push_back(' ');
    text.append(wordfacts::SlashedIpa(facts.ipa));
    return text;
}

std::string WordFactsToolTip(const wordfacts::WordFacts& facts) {
    std::string tip = facts.frequencyNote;
    if (facts.ipa.empty()) return tip;
    if (!tip.empty()) tip.push_back('\n');
    tip.append("発音: ").append(SourceName(facts.ipaSource));
    return tip;
}

WordFactsTag* WordFactsTagOf(QPlainTextEdit& memo) {
    return memo.findChild<WordFactsTag*>(QStringLiteral("WordFacts"), Qt::FindDirectChildrenOnly);
}

void ShowWordFacts(QPlainTextEdit& memo, const wordfacts::WordFacts& facts) {
    WordFactsTag* tag = WordFactsTagOf(memo);
    if (facts.stars.empty() && facts.ipa.empty()) {
        if (tag) tag->hide();
        if (auto* strip = dynamic_cast<TMemo*>(&memo); strip && strip->TopStrip() != 0)
            strip->SetTopStrip(0);
        return;
    }
    if (!tag) {
        tag = new WordFactsTag(&memo);
        tag->setObjectName(QStringLiteral("WordFacts"));
        tag->setFont(TagFont());
        tag->setAttribute(Qt::WA_OpaquePaintEvent);
        // Not transparent to the mouse, as the use line's tag is: the
        // band's Zipf value is in the tool tip, which needs the hover.
        new FactsPlacer(memo, *tag);
        tag->raise();  // over the memo's viewport; the use line's tag never overlaps it
    }
    tag->SetText(QString::fromUtf8(WordFactsText(facts)));
    tag->setToolTip(QString::fromUtf8(WordFactsToolTip(facts)));
    MemoTagPlacer::PlaceTag(*tag);
    if (tag->isHidden()) tag->show();
}

}  // namespace yomitor::app
