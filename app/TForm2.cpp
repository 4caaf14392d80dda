// The popup: layout, its buttons, and the lookup of a word clicked in it.
#include "app/TForm2.h"

#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "app/GuessMarkView.h"
#include "app/LookupContext.h"
#include "app/MemoText.h"
#include "app/PopupFollowsMainWindow.h"
#include "app/PopupFrame.h"
#include "app/Shortcuts.h"
#include "app/TForm1.h"
#include "app/Ui.h"
#include "app/WordMarks.h"
#include "files/Hourglass.h"
#include "lookup/LookupDriver.h"
#include "lookup/WordAtCaret.h"

namespace yomitor::app {

TForm2* Form2 = nullptr;

// The popup's first place, where the kept place starts from.
static_assert(TForm2::kLeft == kDesignedPopupPlace.left && TForm2::kTop == kDesignedPopupPlace.top);

TForm2::TForm2(TForm1& mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      form1_(mainWindow) {
    Form2 = this;
    CreateControls();
    ConnectHandlers();
    new PopupFrame(*this, *Memo1, form1_.AppDir() + kPopupPlaceFileName);
    new PopupFollowsMainWindow(form1_, *this);
    InstallPopupKeys(*this);
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::CreateControls() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFont(DesignFont(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setGeometry(kLeft, kTop, 297, 214);

    auto button = [this](const char* name, const QString& caption, int left, int top, int width,
                         int height, int fontPixels) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, top, width, height);
        b->setFont(DesignFont(fontPixels));
        return b;
    };
    Button2 = button("Button2", QStringLiteral("←"), 8, 2, 20, 20, 12);
    Button3 = button("Button3", QStringLiteral("→"), 28, 2, 20, 20, 12);
    Button0 = button("Button0", QStringLiteral("X"), 74, 6, 13, 13, 11);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(88, 2, 130, 20);
    Button1 = button("Button1", QStringLiteral("閉じる"), 248, 2, 40, 20, 12);
    Memo1 = new TMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 24, 280, 180);
    Memo1->setFont(DesignFont(13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    WordBookAction = new QAction(QStringLiteral("単語帳を保存…"), this);
    WordBookAction->setObjectName(QStringLiteral("WordBookAction"));
    KnownWordAction = new QAction(QStringLiteral("覚えた語（本文に印を付けない）"), this);
    KnownWordAction->setObjectName(QStringLiteral("KnownWordAction"));
    KnownWordAction->setCheckable(true);

    // Edit1 comes first in the tab order.
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Memo1);
}

void TForm2::ConnectHandlers() {
    auto on = [this](auto* sender, auto signal, void (TForm2::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    on(Button0, &QPushButton::clicked, &TForm2::Button0Click);
    on(Button1, &QPushButton::clicked, &TForm2::Button1Click);
    on(Button2, &QPushButton::clicked, &TForm2::Button2Click);
    on(Button3, &QPushButton::clicked, &TForm2::Button3Click);
    on(Memo1, &TMemo::clicked, &TForm2::Memo1Click);
    on(WordBookAction, &QAction::triggered, &TForm2::WordBookClick);
    on(KnownWordAction, &QAction::triggered, &TForm2::KnownWordClick);
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        std::unique_ptr<QMenu> menu(CreateMemo1Menu());
        menu->exec(Memo1->viewport()->mapToGlobal(position));
    });
    on(Edit1, &QLineEdit::returnPressed, &TForm2::Edit1ReturnPressed);
}

std::string TForm2::Word() const { return ToSystemText(Edit1->text()); }

void TForm2::SetWord(const std::string& word) {
    wordOnView_ = word;
    Edit1->setText(FromSystemText(word));
}

void TForm2::SetResultText(const std::string& result) {
    Memo1->setPlainText(FromSystemText(result));
    ShowGuessMark(*Edit1, Word(), result);  // the word is always set first
}

void TForm2::ShowPopup() {
    setGeometry(ClampedPopupPlace(geometry()));  // the screens may have changed
    show();
}

void TForm2::Memo1Click() {
    files::DefaultCursorOnExit restoreOnExit;
    files::ShowHourglass();
    LookUpInPopup(WordAtCaret(*Memo1));
}

// Enter in the word field looks up the word at its caret, as a click on
// that word in the popup's memo would.
void TForm2::Edit1ReturnPressed() {
    files::DefaultCursorOnExit restoreOnExit;
    files::ShowHourglass();
    const std::string typed = ToSystemText(Edit1->text());
    const std::string beforeCaret = ToSystemText(Edit1->text().left(Edit1->cursorPosition()));
    LookUpInPopup(lookup::ExtractWordAt(typed, static_cast<std::ptrdiff_t>(beforeCaret.size())));
}

// The lookup from the popup once the hourglass shows: nothing for no word,
// the "NoData" box after the default cursor, or the popup's new content.
void TForm2::LookUpInPopup(const std::string& word) {
    if (word.empty()) return;
    const std::string result =
        lookup::LookUpWord(word, form1_.AppDir() + "qmtDICEJ", form1_.AppDir() + "qmtDICEE",
                           form1_.CheckBox3->isChecked(), form1_.CheckBox2->isChecked());
    if (result.empty()) {
        files::RestoreDefaultCursor();
        ShowMessageBox(this, QStringLiteral("NoData"), FromSystemText(word));
        return;
    }
    const history::WordContext context = EntryContextAtCaret(*Memo1);
    if (form1_.CheckBox4->isChecked()) form1_.AddToHistory(word, result, context);
    form1_.KeepPopupContext(word, context);
    SetWord(word);
    SetResultText(result);
}

// The history finds the entry by the word field: what was typed there since
// goes back to the word on view, so the entry on view is the one removed.
void TForm2::Button0Click() {
    SetWord(wordOnView_);
    form1_.NavigateHistory(0);
    Edit1->setFocus();
}

void TForm2::KnownWordClick() { form1_.SetWordKnown(WordOnView(), KnownWordAction->isChecked()); }

void TForm2::WordBookClick() {
    form1_.SaveWordBook();
    Edit1->setFocus();
}

QMenu* TForm2::CreateMemo1Menu() {
    QMenu* menu = Memo1->createStandardContextMenu();
    menu->addSeparator();
    KnownWordAction->setChecked(form1_.WordIsKnown(WordOnView()));
    KnownWordAction->setEnabled(!MarkedForm(WordOnView()).empty());
    menu->addAction(KnownWordAction);
    menu->addAction(WordBookAction);
    return menu;
}

void TForm2::Button1Click() {
    Edit1->setFocus();
    hide();
}

void TForm2::Button2Click() {
    form1_.NavigateHistory(2);
    Edit1->setFocus();
}

void TForm2::Button3Click() {
    form1_.NavigateHistory(3);
    Edit1->setFocus();
}

#ifdef YOMITOR_VOICE
void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) RunHandler([this] { FormClick(); });
}

void TForm2::FormClick() { form1_.ReadAloud(Word()); }
#endif

}  // namespace yomitor::app
