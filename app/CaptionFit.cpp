// Measuring captions against their controls and condensing those too wide.
#include "app/CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

#include "app/TForm1.h"

namespace yomitor::app {
namespace {

// The width a line takes when drawn: its advance, or its ink where a glyph
// reaches past the advance.
double LineWidth(const QFontMetricsF& metrics, const QString& line) {
    // The ink's right edge is measured from the pen's start, so a slanted last glyph that leans
    // past its advance is counted and not clipped.
    const double ink = metrics.tightBoundingRect(line).right();
    return std::max(metrics.horizontalAdvance(line), ink);
}

// A single line that is too wide fails the whole set. Widths are rounded up because the room is in
// whole pixels: 50.2 needs 51 and does not fit 50.
bool Fits(const QFont& font, const QStringList& texts, int room) {
    const QFontMetricsF metrics(font);
    for (const QString& text : texts)
        for (const QString& line : text.split('\n'))
            if (std::ceil(LineWidth(metrics, line)) > room) return false;
    return true;
}

QString CaptionOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    return {};
}

// Both ends are included when the step meets them: 80, 200, 10 gives the thirteen values 80, 90 …
// 200. The step must be above zero or the loop would not advance.
QStringList Numbers(int from, int to, int step) {
    QStringList numbers;
    for (int n = from; n <= to; n += step) numbers << QString::number(n);
    return numbers;
}

}  // namespace

int CaptionRoom(QWidget* control) {
    control->ensurePolished();  // a style sheet's spacing counts
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // The style works out the rectangle from the option, so the option needs the control's
        // state and its present text before the style is asked.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    return control->contentsRect().width();
}

bool CaptionFits(QWidget* control, const QString& text) {
    return Fits(control->font(), {text}, CaptionRoom(control));
}

void FitCaption(QWidget* control, const QStringList& texts) {
    // Measured once: the trial fonts below are set on a copy, and the control keeps its own font
    // until one fits.
    const int room = CaptionRoom(control);
    QFont font = control->font();
    if (Fits(font, texts, room)) return;
    // The first round keeps the present size. A 12 pixel font is tried at 96, 94 … 70 per cent,
    // then at 11 pixels from 96 again. When nothing fits down to 2 pixels, the control's font
    // stays as it was.
    for (int pixels = font.pixelSize(); pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        for (int stretch = 96; stretch >= kNarrowestStretch; stretch -= 2) {
            font.setStretch(stretch);
            if (!Fits(font, texts, room)) continue;
            control->setFont(font);
            return;
        }
    }
}

void FitMainWindowCaptions(TForm1& form) {
    for (QWidget* control : form.findChildren<QWidget*>()) {
        const QString caption = CaptionOf(control);
        if (!caption.isEmpty()) FitCaption(control, {caption});
    }
    // This label has already been fitted to its own caption in the loop, so this call starts from
    // the font that left it with.
    FitCaption(form.Label1, Numbers(6, 36, 1));  // every reading font size
#ifdef YOMITOR_VOICE
    // The speed as the steps leave it, and as an engine may report it.
    FitCaption(form.Label4, Numbers(80, 200, 10) << QStringLiteral("250"));
    FitCaption(form.Label6, Numbers(1, 9, 1));
#endif
}

}  // namespace yomitor::app
