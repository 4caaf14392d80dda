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
#include "app/Ui.h"
#include "app/UseNoteView.h"
#include "app/WordFactsView.h"
#include "app/WordMarks.h"
#include "files/Hourglass.h"

namespace yomitor::app {

// The popup's first place, where the kept place starts from.
static_assert(TForm2::kLeft == kDesignedPopupPlace.left && TForm2::kTop == kDesignedPopupPlace.top);

TForm2::TForm2(PopupHost& host)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      host_(host),
      hostWindow_(&host.MainWindow()),
      session_(host.Session()) {
    // Shown, it leaves the keyboard with the reader (Page Down, Ctrl+Plus go
    // on working in the main window); a click into it still activates it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    CreateControls();
    ConnectHandlers();
    new PopupFrame(*this, *Memo1, session_.AppDir() + kPopupPlaceFileName);
    new PopupFollowsMainWindow(host.MainWindow(), *this);
    InstallPopupKeys(*this);
    host_.AttachPopup(this);  // passes the choices in
}

TForm2::~TForm2() {
    if (hostWindow_) host_.AttachPopup(nullptr);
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

const std::string& TForm2::WordOnView() const { return session_.EntryOnView().word; }

void TForm2::SetWord(const std::string& word) {
    PopupEntry entry = session_.EntryOnView();
    if (entry.word != word) entry.context = {};
    entry.word = word;
    entry.notes.clear();
    session_.PutOnView(entry);
    ShowWordField(word);
    ShowWordFacts(*Memo1, session_.EntryOnView().facts);
}

void TForm2::SetResultText(const std::string& result) {
    PopupEntry entry = session_.EntryOnView();
    entry.text = result;
    session_.PutOnView(entry);
    ShowText(Word(), result);
    ShowWordFacts(*Memo1, session_.EntryOnView().facts);
}

void TForm2::ShowEntry(const PopupEntry& entry) {
    ShowWordField(entry.word);
    ShowText(entry.word, entry.text);
    ShowUseNote(*Memo1, entry.notes);
    ShowWordFacts(*Memo1, entry.facts);  // after the use line, which it stands left of
}

void TForm2::ShowWordField(const std::string& word) { Edit1->setText(FromSystemText(word)); }

void TForm2::ShowText(const std::string& word, const std::string& text) {
    ShowUseNote(*Memo1, {});  // a note belongs to the lookup that made it
    Memo1->setPlainText(FromSystemText(text));
    ShowGuessMark(*Edit1, word, text);
}

void TForm2::ShowHistoryButtons(bool visible) {
    Button0->setVisible(visible);
    Button2->setVisible(visible);
    Button3->setVisible(visible);
}

void TForm2::ShowPopup() {
    setGeometry(ClampedPopupPlace(geometry()));  // the screens may have changed
    show();
}

void TForm2::WalkHistory(history::HistoryMove move) {
    const std::optional<HistoryStep> step = session_.WalkHistory(move, Word(), choices_);
    if (!step) return;
    ShowEntry(step->entry);
    if (step->popup == PopupChange::Hide) {
        HidePopup();
    } else if (step->popup == PopupChange::ShowIfHidden && !IsShowing()) {
        ShowHistoryButtons(choices_.keepHistory);
        ShowPopup();
    }
}

void TForm2::Memo1Click() {
    files::Hourglass busy(host_.Cursor());
    const ClickedText click = ClickAtCaret(*Memo1, history::LineBreaks::EndSentences);
    const std::string word = ReadingSession::WordAt(click);
    if (word.empty()) return;
    LookUpInPopup(word, ReadingSession::ContextOf(click));
}

// Enter in the word field looks up the word at its caret, as a click on
// that word in the popup's memo would. A typed word was met in no sentence.
void TForm2::Edit1ReturnPressed() {
    files::Hourglass busy(host_.Cursor());
    const std::string typed = ToSystemText(Edit1->text());
    const std::string beforeCaret = ToSystemText(Edit1->text().left(Edit1->cursorPosition()));
    const std::string word = ReadingSession::WordAtTyped(typed, beforeCaret.size());
    if (word.empty()) return;
    LookUpInPopup(word, history::WordContext{});
}

// The lookup from the popup once the hourglass shows: the "NoData" box
// after the default cursor, or the popup's new content.
void TForm2::LookUpInPopup(const std::string& word, const history::WordContext& context) {
    const std::optional<PopupEntry> entry = session_.LookUp(word, context, choices_);
    if (!entry) {
        host_.Cursor().RestoreDefault();  // the popup's way: the box after the default cursor
        ShowMessageBox(this, QStringLiteral("NoData"), FromSystemText(word));
        return;
    }
    ShowEntry(*entry);
}

// The history finds the entry by the word field: what was typed there since
// goes back to the word on view, so the entry on view is the one removed.
void TForm2::Button0Click() {
    ShowWordField(WordOnView());
    WalkHistory(history::HistoryMove::RemoveEntry);
    Edit1->setFocus();
}

void TForm2::KnownWordClick() { host_.SetWordKnown(WordOnView(), KnownWordAction->isChecked()); }

void TForm2::WordBookClick() {
    host_.SaveWordBook();
    Edit1->setFocus();
}

QMenu* TForm2::CreateMemo1Menu() {
    QMenu* menu = Memo1->createStandardContextMenu();
    menu->addSeparator();
    KnownWordAction->setChecked(host_.WordIsKnown(WordOnView()));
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
    WalkHistory(history::HistoryMove::ShowOlder);
    Edit1->setFocus();
}

void TForm2::Button3Click() {
    WalkHistory(history::HistoryMove::ShowNewer);
    Edit1->setFocus();
}

#ifdef YOMITOR_VOICE
void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) RunHandler([this] { FormClick(); });
}

void TForm2::FormClick() { host_.ReadAloud(Word()); }
#endif

}  // namespace yomitor::app
