// The designed captions fit their designed controls with the fonts of this
// system, measured by the fonts' own metrics.
#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/CaptionFit.h"

using namespace yomitor::app;

namespace {
// Check boxes are buttons too, so they take the first branch. A widget that is neither a button
// nor a label gives an empty string, which the sweep over the form skips.
QString CaptionOf(QWidget* widget) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(widget)) return l->text();
    return {};
}

// Measures with the font the control has now, after any fitting, so a failure message shows the
// width and room that were really compared.
QString Describe(QWidget* control, const QString& text) {
    const QFontMetricsF metrics(control->font());
    return QStringLiteral("%1 \"%2\": %3 px wide in %4 px (stretch %5, %6 px)")
        .arg(control->objectName(), text)
        .arg(metrics.horizontalAdvance(text))
        .arg(CaptionRoom(control))
        .arg(control->font().stretch())
        .arg(control->font().pixelSize());
}
}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT
  private slots:
    void everyCaptionFitsItsDesignedControl();
    void onlyCaptionsTooWideAreCondensed();
    void fittingTakesTheWidestFontThatFits();
};

void CaptionFitTest::everyCaptionFitsItsDesignedControl() {
    gui::Program program;
    program.Start();
    program.ShowActive();
    TForm1& form = *program.form1;
    // findChildren searches the whole tree, so controls inside the panels are checked as well.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        const QString caption = CaptionOf(control);
        if (caption.isEmpty()) continue;
        QVERIFY2(CaptionFits(control, caption), qPrintable(Describe(control, caption)));
    }
    // The captions that change: every font size, every voice speed.
    for (int size = 6; size <= 36; ++size)
        QVERIFY2(CaptionFits(form.Label1, QString::number(size)),
                 qPrintable(Describe(form.Label1, QString::number(size))));
#ifdef YOMITOR_VOICE
    // One font has to serve every value, from two digits at 80 to three at 200.
    for (int speed = 80; speed <= 200; speed += 10)
        QVERIFY2(CaptionFits(form.Label4, QString::number(speed)),
                 qPrintable(Describe(form.Label4, QString::number(speed))));
#endif
}

void CaptionFitTest::onlyCaptionsTooWideAreCondensed() {
    gui::Program program;
    // The window is not shown in this test, so the fonts and sizes checked are the ones that
    // building the forms left behind.
    program.Start();
    TForm1& form = *program.form1;
    // Captions with room to spare keep the designed font as it is.
    for (QWidget* control :
         {static_cast<QWidget*>(form.Button2), static_cast<QWidget*>(form.Button7),
          static_cast<QWidget*>(form.CheckBox4), static_cast<QWidget*>(form.Label2)}) {
        // Qt reports a font with no stretch set as AnyStretch and one set to natural width as
        // Unstretched; both mean not condensed.
        QVERIFY2(control->font().stretch() == QFont::AnyStretch ||
                     control->font().stretch() == QFont::Unstretched,
                 qPrintable(Describe(control, CaptionOf(control))));
    }
    // Fitting can also lower the pixel size, so the stretch alone would not prove the font
    // untouched.
    QCOMPARE(form.Button2->font().pixelSize(), 15);
    // The controls keep their designed sizes; the texts are untouched.
    QCOMPARE(form.Label1->size(), QSize(16, 15));
    QCOMPARE(form.Label1->text(), QStringLiteral("12"));
#ifdef YOMITOR_VOICE
    QCOMPARE(form.Label3->size(), QSize(57, 11));
    QCOMPARE(form.Label3->text(), QStringLiteral("VoiceSpeed"));
    QCOMPARE(form.Label5->size(), QSize(52, 11));
    QCOMPARE(form.Label4->size(), QSize(21, 15));
#endif
}

// Tests the fit from both sides: the chosen font must fit, and the same font one stretch step
// wider must not.
void CaptionFitTest::fittingTakesTheWidestFontThatFits() {
    QLabel label;
    label.setFont([] {
        QFont font;
        font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        font.setPixelSize(11);
        return font;
    }());
    const QString text = QStringLiteral("VoiceSpeed");
    // Rounded up to whole pixels: an advance of 52.3 gives 53, and the label below becomes 47
    // wide, so the text is over 5 px too wide at natural width.
    const int natural =
        static_cast<int>(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(text)));
    label.resize(natural - 6, 11);
    FitCaption(&label, {text});
    QVERIFY2(CaptionFits(&label, text), qPrintable(Describe(&label, text)));
    QCOMPARE(label.font().pixelSize(), 11);  // condensed, not smaller
    QVERIFY(label.font().stretch() < 100);
    QLabel wider;  // the next step wider does not fit
    wider.resize(label.size());
    QFont font = label.font();
    // Only the stretch differs from the fitted label. If fitting chose 88, for example, 90 must
    // already be too wide.
    font.setStretch(label.font().stretch() + 2);
    wider.setFont(font);
    QVERIFY(!CaptionFits(&wider, text));
    // Far too narrow for any condensed font: a smaller one.
    label.resize(natural / 2, 11);
    // This second fit starts from a label already condensed by the first one.
    FitCaption(&label, {text});
    QVERIFY2(CaptionFits(&label, text), qPrintable(Describe(&label, text)));
    QVERIFY(label.font().pixelSize() < 11);
}

// Widgets need a QApplication, so the caller must have made one. The result is 0 when all tests
// pass.
int RunCaptionFitTest(int argc, char** argv) {
    CaptionFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CaptionFitTest.moc"
