// The main window's and the popup's keys and their tooltips.
#include "app/Shortcuts.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>
#include <functional>
#include <initializer_list>
#include <utility>

#include "app/MemoText.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"

namespace yomitor::app {
namespace {

// Ctrl+Enter and Ctrl+Return, on the main keys or the keypad.
bool IsLookupKey(const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Ctrl+Enter in a memo looks up the word at the caret, as a click on it
// would, and edits nothing, on a word or not: the memo is an editor, and
// Enter stays its line break. (The page keys need nothing here: the memo
// does not claim them, so the window's shortcuts get them.)
template <class Memo>
class CtrlEnterLooksUp : public QObject {
  public:
    CtrlEnterLooksUp(Memo& memo, std::function<void()> lookUp)
        : QObject(&memo), memo_(memo), lookUp_(std::move(lookUp)) {
        memo.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &memo_ || event->type() != QEvent::KeyPress) return false;
        if (!IsLookupKey(*static_cast<QKeyEvent*>(event))) return false;
        if (!WordAtCaret(memo_).empty()) RunHandler(lookUp_);
        return true;
    }

  private:
    Memo& memo_;
    std::function<void()> lookUp_;
};

// Ctrl with the wheel over the reading memo steps the font size as the
// buttons do (so the size shown under them stays the size of the text),
// one step a notch; a wheel of finer steps adds up to notches. Without Ctrl
// the wheel scrolls as always.
class CtrlWheelStepsFont : public QObject {
  public:
    CtrlWheelStepsFont(QAbstractScrollArea& memo, QAbstractButton* larger, QAbstractButton* smaller)
        : QObject(&memo), viewport_(memo.viewport()), larger_(larger), smaller_(smaller) {
        viewport_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != viewport_ || event->type() != QEvent::Wheel) return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
        constexpr int kNotch = 120;  // QWheelEvent's eighths of a degree in one notch
        turned_ += wheel->angleDelta().y();
        for (; turned_ >= kNotch; turned_ -= kNotch) larger_->click();
        for (; turned_ <= -kNotch; turned_ += kNotch) smaller_->click();
        return true;
    }

  private:
    QWidget* viewport_;
    QAbstractButton* larger_;
    QAbstractButton* smaller_;
    int turned_ = 0;
};

// Presses the button for every key sequence given, within its window.
void PressOn(QWidget& window, QAbstractButton* button, std::initializer_list<QKeySequence> keys) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, &window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
    }
}

// "what it does (key)": the key as this platform writes it.
void Explain(QWidget* control, const QString& what, const QKeySequence& key) {
    control->setToolTip(
        QStringLiteral("%1 (%2)").arg(what, key.toString(QKeySequence::NativeText)));
}

}  // namespace

void InstallMainWindowKeys(TForm1& form) {
    const QKeySequence open(Qt::CTRL | Qt::Key_O);
    const QKeySequence larger(Qt::CTRL | Qt::Key_Plus);
    const QKeySequence smaller(Qt::CTRL | Qt::Key_Minus);
    const QKeySequence pageUp(Qt::Key_PageUp);
    const QKeySequence pageDown(Qt::Key_PageDown);
    PressOn(form, form.Button1, {open});
    // Ctrl+= too: the plus of many keyboards is a shifted "=".
    PressOn(form, form.Button4, {larger, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    PressOn(form, form.Button3, {smaller});
    PressOn(form, form.Button5, {pageUp});
    PressOn(form, form.Button6, {pageDown});

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &form, [&form] {
        if (PopupView* popup = form.Popup(); popup && popup->IsShowing()) popup->Close();
    });
    new CtrlEnterLooksUp<ReadingMemo>(*form.Memo1, [&form] { form.Memo1Click(); });
    new CtrlWheelStepsFont(*form.Memo1, form.Button4, form.Button3);

    Explain(form.Button1, QStringLiteral("文書を開く"), open);
    Explain(form.Button4, QStringLiteral("文字を大きく"), larger);
    Explain(form.Button3, QStringLiteral("文字を小さく"), smaller);
    Explain(form.Button5, QStringLiteral("前のページへ"), pageUp);
    Explain(form.Button6, QStringLiteral("次のページへ"), pageDown);
}

void InstallPopupKeys(TForm2& popup) {
    const QKeySequence escape(Qt::Key_Escape);
    PressOn(popup, popup.Button1, {escape});
    new CtrlEnterLooksUp<TMemo>(*popup.Memo1, [&popup] { popup.Memo1Click(); });
    Explain(popup.Button1, QStringLiteral("閉じる"), escape);
    // The word field's tip names both keys of the keyboard's lookup.
    const QKeySequence lookUp(Qt::CTRL | Qt::Key_Return);
    popup.Edit1->setToolTip(
        QStringLiteral("入れた語を引く (%1)\n本文ではカーソルのある語を引く (%2)")
            .arg(QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText),
                 lookUp.toString(QKeySequence::NativeText)));
}

}  // namespace yomitor::app
