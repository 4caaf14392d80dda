// The main window: layout, wiring, start-up and close, and the handlers that
// hand their work to the plain routines of the other folders.
#include "app/TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <cassert>
#include <optional>

#include "app/CaptionFit.h"
#include "app/ConversionPump.h"
#include "app/DocumentDrop.h"
#include "app/DocumentPlaces.h"
#include "app/LookupContext.h"
#include "app/MemoText.h"
#include "app/ReaderView.h"
#include "app/ReadingPlace.h"
#include "app/ReadingSession.h"
#include "app/RebuildProgress.h"
#include "app/SenseContext.h"
#include "app/SettingsFile.h"
#include "app/Shortcuts.h"
#include "app/Ui.h"
#include "app/WordBookFacts.h"
#include "app/WordMarks.h"
#include "files/Hourglass.h"
#include "files/InstanceLock.h"
#include "files/ProgramFolder.h"
#include "files/TextFiles.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "history/WordBookExport.h"
#include "import/DocumentFile.h"
#include "import/DocumentOpening.h"
#include "storage/DictionaryRebuild.h"
#ifdef YOMITOR_VOICE
#include "app/VoiceAvailability.h"
#include "voice/TextToSpeech.h"
#include "voice/VoiceRoutines.h"
#endif

namespace yomitor::app {

namespace {

#ifdef YOMITOR_VOICE
// FormCreate passes this to ProgramFolder when the constructor was given no folder.
constexpr files::Edition kEdition = files::Edition::Voice;
#else
constexpr files::Edition kEdition = files::Edition::Plain;
#endif

const QColor kNavy(0, 0, 128);
const QColor kGray(128, 128, 128);

// Sets both the Window and the Base pair of colours, because a label paints with the first and an
// edit field with the second. Without the auto-fill flag a child widget would let its parent's
// background show through.
void Paint(QWidget* widget, const QColor& background, const QColor& text = Qt::white) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Returns the control with its own type, so creating, naming and placing fit in one expression.
// The object name matters beyond debugging: LoadSettings, SaveSettings and the voice panel find
// controls by it.
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height, int fontPixels) {
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setFont(DesignFont(fontPixels));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height, int fontPixels, const QColor& background) {
    auto* label = Place(new QLabel(caption, parent), name, left, top, width, height);
    label->setFont(DesignFont(fontPixels));
    Paint(label, background);
    return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height, int fontPixels) {
    auto* box = Place(new QCheckBox(caption, parent), name, left, top, width, height);
    box->setFont(DesignFont(fontPixels));
    // Must come before the palette changes below: it turns Base navy and Text white, which would
    // leave the indicator white on navy. Those two roles are then set back for the indicator
    // alone.
    Paint(box, kNavy);
    QPalette palette = box->palette();  // the indicator is drawn with Base, the caption on Button
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, kNavy);
    palette.setColor(QPalette::ButtonText, Qt::white);
    box->setPalette(palette);
    box->setStyleSheet(
        QStringLiteral("QCheckBox { spacing: 2px; }"
                       "QCheckBox::indicator { width: 11px; height: 11px; }"));
    return box;
}

// The closing slash is part of the result because paths in this program are made by appending a
// file name directly, as in appDir_ + "APPST.txt".
std::string ExecutableFolder() {
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
}

}  // namespace

// The main window's boxes as the history's store sees them.
class MainWindowBoxes : public history::HistoryWindow {
  public:
    explicit MainWindowBoxes(TForm1& form) : form_(form) {}
    // Both texts arrive in the system's byte encoding and are converted here, so the history code
    // needs no Qt types.
    void ShowMessage(const std::string& text, const std::string& caption) override {
        ShowMessageBox(&form_, FromSystemText(text), FromSystemText(caption));
    }
    void ReportError(const std::string& text) override {
        ReportUnhandledError(FromSystemText(text));
    }

  private:
    TForm1& form_;
};

// The main window as document opening sees it.
class MainWindowDocuments : public import::DocumentWindow {
  public:
    // Enough of a document's first bytes for its first screen, and what
    // each later turn of the event loop reads.
    static constexpr std::size_t kFirstPieceBytes = 256 * 1024;
    // 4u << 20 is 4,194,304 bytes, sixteen times the first piece: the first read is kept short so
    // that the text appears soon, the later ones are larger so that fewer turns are needed.
    static constexpr std::size_t kPieceBytes = 4u << 20;

    explicit MainWindowDocuments(TForm1& form) : form_(form) {}
    std::optional<std::string> ChooseDocument(const std::string& initialFolder) override {
        std::optional<std::string> chosen = form_.OpenDialog1->Execute(&form_, initialFolder);
        // Remembered before any text is shown, because ReturnToPlace takes the new document's key
        // from it. A cancelled dialog leaves the former value alone.
        if (chosen) opening = *chosen;
        return chosen;
    }
    void SetMemoText(const std::string& text) override {
        // Has to run before ShowDocument: it reads the place from the memo and files it under
        // shown, and both still belong to the old document here. ReturnToPlace below then switches
        // shown to the new one.
        KeepPlace();
        form_.Memo1->ShowDocument(text, {});
        ReturnToPlace();
    }
    // The first piece is shown at once, the rest arrive while the window
    // is in use. A piece that fails later ends the reading as an open that
    // fails does: the caption is emptied, a document too large is reported.
    void SetMemoPieces(std::unique_ptr<import::DocumentPieces> pieces) override {
        // Read before anything on view changes. If this first read throws, the memo still holds
        // the old text and shown still names the old document.
        std::optional<import::DocumentPieces::Piece> first = pieces->Next(kFirstPieceBytes);
        KeepPlace();
        // A document without a first piece is shown as an empty text, and it still becomes the
        // document on view, so the old document's key is not kept for it.
        if (!first) {
            form_.Memo1->ShowDocument({}, {});
            ReturnToPlace();
            return;
        }
        // Shared ownership makes the lambda below copyable and keeps the reader alive after this
        // method returns. It is released with the last copy of the lambda.
        std::shared_ptr<import::DocumentPieces> rest(std::move(pieces));
        form_.Memo1->ShowDocument(
            std::move(first->text),
            [rest]() -> std::optional<ReadingMemo::Piece> {
                std::optional<import::DocumentPieces::Piece> piece = rest->Next(kPieceBytes);
                if (!piece) return std::nullopt;
                return ReadingMemo::Piece{std::move(piece->text), piece->provisional,
                                          piece->replacesProvisional};
            },
            first->provisional);
        ReturnToPlace();
    }

    // The place in the document on view, kept for its next opening.
    void KeepPlace() {
        // Nothing is on view before the first opening, and a document may also have no key. In
        // both cases there is nothing to file the place under.
        if (!shown) return;
        const ReadingMemo::Place place = form_.Memo1->CurrentPlace();
        SaveDocumentPlace(form_.AppDir(), *shown, {place.top, place.anchor, place.caret});
    }
    // The document being opened is on view: back to where it was left.
    void ReturnToPlace() {
        form_.ReloadWordMarks();  // another window may have looked words up meanwhile
        // Replaced even when the new document yields no key. Otherwise the next KeepPlace would
        // store this document's position under the former document's key.
        shown = KeyOfDocument(opening);
        if (!shown) return;
        if (const std::optional<DocumentPlace> place = LoadDocumentPlace(form_.AppDir(), *shown))
            form_.Memo1->GoToPlaceWhenShown({place->top, place->anchor, place->caret});
    }
    void SetCaption(const std::string& caption) override {
        form_.setWindowTitle(FromSystemText(caption));
        // The name follows the caption, so emptying the caption after a failed reading also clears
        // the name that Memo1Click hands to ClickAtCaret.
        documentName = caption;
    }
    void FocusEdit0() override { form_.Edit0->setFocus(); }
    files::BusyCursor& Cursor() override { return form_.Cursor(); }

    // The open document's file name for the word book; empty when none is open.
    std::string documentName;
    // The document being opened, and the one on view, whose place is kept.
    std::string opening;
    std::optional<DocumentKey> shown;

  private:
    TForm1& form_;
};

#ifdef YOMITOR_VOICE
// The main window's voice controls as the voice routines see them.
class MainWindowVoice : public voice::VoicePanel {
  public:
    explicit MainWindowVoice(TForm1& form) : form_(form) {}
    std::string SpeedCaption() const override { return form_.Label4->text().toStdString(); }
    void SetSpeedCaption(const std::string& caption) override {
        form_.Label4->setText(QString::fromStdString(caption));
    }
    std::string ModeCaption() const override { return form_.Label6->text().toStdString(); }
    void SetModeCaption(const std::string& caption) override {
        form_.Label6->setText(QString::fromStdString(caption));
    }
    void SetVoiceCheckBoxEnabled(bool enabled) override { form_.CheckBox5->setEnabled(enabled); }
    void SetVoiceControlVisible(const std::string& name, bool visible) override {
        // Controls are looked up by object name, so the names given in CreateControls must match
        // those the voice routines use. A name that no child carries is skipped.
        if (auto* control = form_.findChild<QWidget*>(QString::fromStdString(name)))
            control->setVisible(visible);
    }
    std::string Memo1TextFromCaret() const override { return TextFromCaret(*form_.Memo1); }
    void FocusEdit0() override { form_.Edit0->setFocus(); }

  private:
    TForm1& form_;
};
#endif

struct TForm1::Services {
    // Runs in the initializer list of TForm1, before CreateControls, when the form's control
    // pointers are not yet set. The adapters may therefore only store the reference here and use
    // the controls later.
    explicit Services(TForm1& form)
        : boxes(form),
          documents(form)
#ifdef YOMITOR_VOICE
          ,
          voicePanel(form)
#endif
    {
    }
    MainWindowBoxes boxes;
    MainWindowDocuments documents;
    // Members are destroyed in reverse order, so the session goes first, then this lock, then the
    // boxes the session reports through. Keep that order when adding members.
    std::optional<files::InstanceLock> instance;  // held from the creation step on
    std::optional<ReadingSession> session;        // made once the creation step knows AppDir
    WordMarks marks;                              // the words marked in Memo1
    bool marksLoaded = false;                     // read when first needed
#ifdef YOMITOR_VOICE
    MainWindowVoice voicePanel;
    voice::TTextToSpeech speech;  // the engine behind TextToSpeech1
#endif
};

TForm1::TForm1(const std::string& appDir, files::BusyCursor& cursor)
    : OpenDialog1(std::make_unique<TOpenDialog>()),
      SaveDialog1(std::make_unique<TSaveDialog>()),
      appDir_(appDir),
      cursor_(cursor),
      services_(std::make_unique<Services>(*this)) {
    // The order of these calls matters. Handlers, captions and keys need the controls to exist,
    // and FormCreate comes last because loading the settings ticks check boxes whose connected
    // handlers must already respond.
    CreateControls();
    FitMainWindowCaptions(*this);
    ConnectHandlers();
    InstallMainWindowKeys(*this);
    FormCreate();
}

// Defined here, where Services is a complete type, because unique_ptr needs the full type to
// delete it.
TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    setWindowTitle(QStringLiteral("Form1"));
    setFont(DesignFont(12));
    // Passes on the palette's own text colour in place of Paint's default white, which child
    // widgets would otherwise inherit.
    Paint(this, kNavy, palette().color(QPalette::WindowText));
    setMinimumSize(540, 180);
    setGeometry(256, 104, 720, 500);

    Button1 = MakeButton(this, "Button1", QStringLiteral("何か文書\nを開く"), 10, 7, 60, 27, 11);

    Memo1 = Place(new ReadingMemo(this), "Memo1", 10, 40, 692, 400);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont([] {
        QFont font = DesignFont(16);
        font.setPointSize(12);  // the reading size is kept in points: 12 pt is 16 px at 96 dpi
        return font;
    }());
    {
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        Memo1->setPalette(palette);
    }
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Together with the wrap mode below, this is the unchecked state of CheckBox1. The two must
    // agree at start, because setting an unchecked box to false emits no signal and so would not
    // correct the memo.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);  // wrapping follows CheckBox1

    // At the design size the memo and both panels end at the same right edge: 10 + 692, 272 + 430
    // and 250 + 452 are all 702. FormResize moves the panels from here on.
    Panel1 = Place(new TPanel(this), "Panel1", 272, 6, 430, 29);
    Panel1->setFrameShape(QFrame::NoFrame);
    Paint(Panel1, kNavy);
    Label2 = MakeLabel(Panel1, "Label2", QStringLiteral("文字サイズ"), 1, 1, 53, 11, 11, kNavy);
    // A strip six pixels wide that serves as the resting place of the focus for clicks on the form
    // and many of the buttons. It sits flush with its neighbours: 1 + 6 is the 7 where Label1
    // starts, 7 + 16 is the 23 of Button4, and 23 + 15 is the 38 of Button3.
    Edit0 = Place(new QLineEdit(Panel1), "Edit0", 1, 12, 6, 15);
    Edit0->setFrame(false);
    Edit0->setFont(DesignFont(24));
    Paint(Edit0, kGray);
    Edit0->setAttribute(Qt::WA_InputMethodEnabled, false);
    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("12"), 7, 12, 16, 15, 15, kGray);
    Button4 = MakeButton(Panel1, "Button4", QStringLiteral("↑"), 23, 12, 15, 16, 11);
    Button3 = MakeButton(Panel1, "Button3", QStringLiteral("↓"), 38, 12, 15, 16, 11);
    CheckBox1 =
        MakeCheckBox(Panel1, "CheckBox1", QStringLiteral("右端\n折返し"), 68, 2, 50, 24, 11);
#ifdef YOMITOR_VOICE
    CheckBox5 = MakeCheckBox(Panel1, "CheckBox5", QStringLiteral(" Voice"), 132, 2, 55, 25, 12);
    PaintDisabledLook(*CheckBox5);
    Button8 = MakeButton(Panel1, "Button8", QStringLiteral("Start"), 190, 1, 35, 27, 12);
    Button9 = MakeButton(Panel1, "Button9", QStringLiteral("Stop"), 225, 1, 30, 27, 12);
    Label3 = MakeLabel(Panel1, "Label3", QStringLiteral("VoiceSpeed"), 256, 1, 57, 11, 11, kNavy);
    Label4 = MakeLabel(Panel1, "Label4", QStringLiteral("120"), 256, 12, 21, 15, 13, kGray);
    Button10 = MakeButton(Panel1, "Button10", QStringLiteral("↑"), 277, 12, 18, 16, 11);
    Button11 = MakeButton(Panel1, "Button11", QStringLiteral("↓"), 295, 12, 18, 16, 11);
    Label5 = MakeLabel(Panel1, "Label5", QStringLiteral("VoiceMode"), 317, 1, 52, 11, 11, kNavy);
    Label6 = MakeLabel(Panel1, "Label6", QStringLiteral("1"), 317, 12, 16, 16, 16, kGray);
    Label6->setAlignment(Qt::AlignCenter);
    Button12 = MakeButton(Panel1, "Button12", QStringLiteral("↑"), 333, 12, 18, 16, 11);
    Button13 = MakeButton(Panel1, "Button13", QStringLiteral("↓"), 351, 12, 18, 16, 11);
    // Hidden until the voice routines show them by name through SetVoiceControlVisible. CheckBox5
    // is left out, so it stays in sight as the switch for the others.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Button8, Button9, Button10, Button11, Button12, Button13,
                                         Label3, Label4, Label5, Label6})
        control->hide();
#endif
    Button2 = MakeButton(Panel1, "Button2", QStringLiteral("終了"), 389, 1, 40, 27, 15);

    Panel2 = Place(new TPanel(this), "Panel2", 250, 445, 452, 22);
    Panel2->setFrameShape(QFrame::NoFrame);
    Paint(Panel2, kNavy);
    Button7 = MakeButton(Panel2, "Button7", QStringLiteral("辞書修復"), 0, 2, 53, 19, 12);
    CheckBox4 =
        MakeCheckBox(Panel2, "CheckBox4", QStringLiteral("検索履歴を残す"), 76, 2, 98, 17, 12);
    CheckBox2 = MakeCheckBox(Panel2, "CheckBox2", QStringLiteral("熟語も検索"), 180, 2, 75, 17, 12);
    CheckBox3 =
        MakeCheckBox(Panel2, "CheckBox3", QStringLiteral("英英辞典使用"), 260, 2, 94, 17, 12);
    Button5 = MakeButton(Panel2, "Button5", QStringLiteral("↑前頁"), 358, 2, 44, 19, 12);
    Button6 = MakeButton(Panel2, "Button6", QStringLiteral("次頁↓"), 408, 2, 44, 19, 12);

#ifdef YOMITOR_VOICE
    TextToSpeech1 = Place(new QWidget(this), "TextToSpeech1", 70, 8, 30, 30);
    TextToSpeech1->hide();
#endif

    // The memo comes first in the tab order and has the focus at start.
    setTabOrder(Memo1, Button1);
    Memo1->setFocus();
}

void TForm1::ConnectHandlers() {
    // The memo asks about one word at a time, and the first question after start-up or after
    // ReloadWordMarks loads the marks. appDir_ is read at that moment, not now, because FormCreate
    // may still have to fill it in.
    Memo1->SetWordMarks([this](std::string_view word) {
        if (!services_->marksLoaded) {
            services_->marks.Load(appDir_);
            services_->marksLoaded = true;
        }
        return services_->marks.Marked(word);
    });
    Memo1->SetLoadFailureHandler([this](std::exception_ptr failure) {
        RunHandler([&] {
            try {
                // An exception_ptr can only be examined by throwing it again. A document too large
                // travels on to RunHandler, while another standard exception ends here with an
                // emptied caption and no message of its own.
                std::rethrow_exception(failure);
            } catch (const import::DocumentTooLarge&) {
                throw;  // reported with its reason
            } catch (const std::exception&) {
                services_->documents.SetCaption("");
            }
        });
    });
    // Connects a signal to a member function by way of RunHandler, since Qt does not support
    // exceptions that leave a slot. With this as the context object, the connection ends when the
    // window is destroyed.
    auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    on(Memo1, &ReadingMemo::clicked, &TForm1::Memo1Click);
    on(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    on(Panel1, &TPanel::doubleClicked, &TForm1::Panel1DblClick);
    on(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    on(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    on(CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
    on(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    on(Button7, &QPushButton::clicked, &TForm1::Button7Click);
    // The popup has the choices before any handler of a box runs.
    for (QCheckBox* box : {CheckBox2, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (popup_) popup_->SetChoices(Choices());
        });
    // Qt calls the slots of one signal in the order they were connected, so these three
    // connections have to stay below the loop that passes the choices to the popup.
    on(CheckBox4, &QCheckBox::toggled, &TForm1::CheckBox4Click);
    on(CheckBox2, &QCheckBox::toggled, &TForm1::RtnToEdt0);
    on(CheckBox3, &QCheckBox::toggled, &TForm1::RtnToEdt0);
    on(Button5, &QPushButton::clicked, &TForm1::Button5Click);
    on(Button6, &QPushButton::clicked, &TForm1::Button6Click);
    auto* drop =
        new DocumentDrop(this, [this](const std::string& path) { OpenDocumentFile(path); });
    // Both are watched because the memo's viewport covers much of the window and receives the drag
    // events over its own area.
    drop->Watch(this);
    drop->Watch(Memo1->viewport());
#ifdef YOMITOR_VOICE
    on(CheckBox5, &QCheckBox::toggled, &TForm1::CheckBox5Click);
    on(Button8, &QPushButton::clicked, &TForm1::Button8Click);
    on(Button9, &QPushButton::clicked, &TForm1::Button9Click);
    on(Button10, &QPushButton::clicked, &TForm1::Button10Click);
    on(Button11, &QPushButton::clicked, &TForm1::Button11Click);
    on(Button12, &QPushButton::clicked, &TForm1::Button12Click);
    on(Button13, &QPushButton::clicked, &TForm1::Button13Click);
#endif
}

// ---- start-up and close ------------------------------------------------------------------

void TForm1::FormCreate() {
    // Comes first because the lock, the session and the settings below all use the folder. A
    // folder given to the constructor is kept as it is.
    if (appDir_.empty()) appDir_ = files::ProgramFolder(ExecutableFolder(), kEdition);
    services_->instance.emplace(appDir_);  // another instance's close must not compact under us
    services_->session.emplace(appDir_, services_->boxes, cursor_,
                               MakeSenseContextStep(appDir_, ShippedAnalysis(appDir_)));
    // The session reports each change of the history through this one callback; stored tells a
    // word added from a word removed, and the marks in the memo follow.
    services_->session->SetHistoryListener([this](const std::string& word, bool stored) {
        if (stored) {
            WordStored(word);
        } else {
            WordRemoved(word);
        }
    });
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a work area of 1024 by 768 at the origin is assumed, so the settings still
    // have bounds to be checked against.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    workArea_ = work.size();
    LoadSettings(work.width(), work.height(), minimumWidth(), minimumHeight());
#ifdef YOMITOR_VOICE
    voice::SpeechStartUp(services_->speech, services_->voicePanel);
    // Tested after SpeechStartUp, which can switch the box off through the voice panel. The
    // explanation is added only in that case.
    if (!CheckBox5->isEnabled())
        ExplainVoiceUnavailable(*CheckBox5, SpeechUnavailableReason(services_->speech));
#endif
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An opening in progress still uses this window further up the call stack, so closing now
    // would pull it away. The event is refused and the pump is told that a close is wanted.
    if (ConversionPump* pump = ConversionPump::Active()) {
        pump->RequestClose();  // the open ends first, then the window closes
        event->ignore();
        return;
    }
    RunHandler([this] { FormClose(); });
    event->accept();  // the close is never cancelled
}

void TForm1::FormClose() {
#ifdef YOMITOR_VOICE
    voice::StopSpeaking(services_->speech);
#endif
    // The place is kept first and the history compacted last. An exception from SaveSettings
    // leaves this method before the compaction starts, but the place has been handled by then.
    services_->documents.KeepPlace();
    SaveSettings();
    history::CompactHistory(appDir_, cursor_);
}

// Goes through closeEvent like the window's own close button, so both ways out save the same
// things and both wait for an opening to end.
void TForm1::Button2Click() { close(); }

void TForm1::LoadSettings(int workWidth, int workHeight, int minimumWidth, int minimumHeight) {
    const WindowSettings settings =
        ParseSettings(files::ReadTextFile(appDir_ + "APPST.txt"),
                      {workWidth, workHeight, minimumWidth, minimumHeight});
    // The values need no further checks here: ParseSettings has replaced those outside the bounds
    // with defaults.
    move(settings.left, settings.top);
    resize(settings.width, settings.height);
    if (!isVisible()) FormResize();  // a hidden window gets its resize event only when shown
    QFont font = Memo1->font();
    font.setPointSize(settings.fontSize);
    Memo1->setFont(font);
    Label1->setText(QString::number(settings.fontSize));
    for (int n = 1; n <= 4; ++n) {
        auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
        // Box n takes element n - 1, so CheckBox1 reads checkBoxes[0]. A change from unchecked to
        // checked emits toggled, and that is how a saved tick on CheckBox1 turns wrapping on at
        // start-up.
        box->setChecked(settings.checkBoxes[n - 1]);
    }
}

void TForm1::SaveSettings() {
    WindowSettings settings;
    // x() and y() include the window frame while width() and height() leave it out, exactly as
    // move() and resize() do in LoadSettings. Mixing in other geometry calls would make the window
    // drift or grow with each run.
    settings.left = x();
    settings.top = y();
    settings.width = width();
    settings.height = height();
    // pointSize() gives -1 for a font sized in pixels, so each change of the memo's font has to be
    // made in points, as it is in CreateControls, LoadSettings and StepFontSize.
    settings.fontSize = Memo1->font().pointSize();
    for (int n = 1; n <= 4; ++n)
        settings.checkBoxes[n - 1] =
            findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->isChecked();

    WriteSettingsFile(appDir_ + "APPST.txt", settings);  // a failure reaches the close step
}

// ---- focus and double clicks ---------------------------------------------------------------

void TForm1::FocusEdit0IfActive() {
    // Check boxes are also toggled by LoadSettings while the window is not yet active; the test
    // keeps such changes from moving the focus, which starts in the memo.
    if (isActiveWindow()) Edit0->setFocus();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) RunHandler([this] { FormClick(); });
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) RunHandler([this] { FormDblClick(); });
}

void TForm1::FormClick() { Edit0->setFocus(); }

void TForm1::FormDblClick() { NavigateHistory(1); }

void TForm1::Panel1DblClick() { NavigateHistory(1); }

void TForm1::RtnToEdt0() { FocusEdit0IfActive(); }

// ---- reader view ----------------------------------------------------------------------------

void TForm1::StepFontSize(bool up) {
    // The label holds the current size and the step is computed from its text. The font is then
    // set from the new label text, so the number shown and the font agree.
    const std::string text = Label1->text().toStdString();
    Label1->setText(QString::fromStdString(StepNumericText(text, up, 1, 36, 6)));
    const int size = Label1->text().toInt();
    Edit0->setFocus();
    // Made before the font changes, because the new line heights move the text, and kept until the
    // method ends so that the change falls within its lifetime.
    KeepReadingPlace keep(*Memo1);
    QFont font = Memo1->font();
    font.setPointSize(size);
    Memo1->setFont(font);
}

void TForm1::Button4Click() { StepFontSize(true); }

void TForm1::Button3Click() { StepFontSize(false); }

void TForm1::CheckBox1Click() {
    KeepReadingPlace keep(*Memo1);  // a long text is not sent back to its start
    // The memo wraps exactly while it has no horizontal scroll bar.
    if (CheckBox1->isChecked()) {
        Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    } else {
        Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    FocusEdit0IfActive();
}

void TForm1::Button5Click() {
    // The scroll bar stops at its own ends, so paging up on the first page is harmless. The focus
    // then goes to the memo, not to Edit0 as after a font step.
    Memo1->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    Memo1->setFocus();
}

void TForm1::Button6Click() {
    Memo1->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Memo1->setFocus();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // FormResize moves and resizes only the children, never the window itself, so it cannot set
    // off another resize event here.
    RunHandler([this] { FormResize(); });
}

void TForm1::FormResize() {
    // The memo's top left corner stays fixed and its size follows the window. Panel1 shifts
    // sideways only and keeps its height in the window, while Panel2 moves in both directions.
    const ReaderLayout layout = ComputeReaderLayout(width(), height(), Memo1->x(), Memo1->y(),
                                                    Panel1->width(), Panel2->width());
    Memo1->resize(layout.memoWidth, layout.memoHeight);
    Panel1->move(layout.panel1Left, Panel1->y());
    Panel2->move(layout.panel2Left, layout.panel2Top);
}

// ---- lookup and popup ---------------------------------------------------------------------

void TForm1::Memo1Click() {
    // Works from the caret and not from the mouse position, which is why Ctrl+Enter can call this
    // same method. The click also carries the surrounding text and the document's name as context
    // for the lookup.
    const ClickedText click = ClickAtCaret(*Memo1, history::LineBreaks::InsideSentences,
                                           services_->documents.documentName);
    const std::string word = ReadingSession::WordAt(click);
    if (word.empty()) return;
    files::Hourglass busy(cursor_);  // kept while a "NoData" box is open
    // Taken once, so the lookup and the history buttons go by the same choices.
    const LookupChoices choices = Choices();
    const std::optional<PopupEntry> entry =
        Session().LookUp(word, ReadingSession::ContextOf(click), choices);
    // No entry ends the click with a box that names the word; the popup is not touched and keeps
    // what it was showing.
    if (!entry) {
        ShowMessageBox(this, QStringLiteral("NoData"), FromSystemText(word));
        return;
    }
    if (!popup_) return;
    // The entry and the buttons are set before the popup is shown, so it appears already filled.
    // One that is showing gets the new entry in place.
    popup_->ShowEntry(*entry);
    ShowHistoryButtons(choices.keepHistory);
    if (!popup_->IsShowing()) popup_->ShowPopup();
}

void TForm1::ShowHistoryButtons(bool visible) {
    if (popup_) popup_->ShowHistoryButtons(visible);
}

void TForm1::CheckBox4Click() {
    // The toggle made by LoadSettings at start-up stops here, before the session or the popup is
    // used.
    if (!isActiveWindow()) return;
    Edit0->setFocus();
    if (!popup_ || !popup_->IsShowing()) return;
    // The entry on view: its word, not what may have been typed over it since.
    if (CheckBox4->isChecked()) Session().StoreEntryOnView();
    // Runs for a tick and for its removal alike; only a tick stores the entry first.
    popup_->HidePopup();
}

void TForm1::AddToHistory(const std::string& word, const std::string& result) {
    Session().Store(word, result);
}

// ---- words marked in the memo ------------------------------------------------------------

void TForm1::ReloadWordMarks() {
    services_->marksLoaded = false;  // read again when next painted
    // Only asks for a repaint. The file is read when the painting asks for its first word, so
    // several calls in a row cost one load.
    Memo1->viewport()->update();
}

void TForm1::WordStored(const std::string& word) {
    // Changes the marks held in memory and repaints, which spares reading them again for one word.
    services_->marks.Stored(word);
    Memo1->viewport()->update();
}

void TForm1::WordRemoved(const std::string& word) {
    services_->marks.Removed(word);
    Memo1->viewport()->update();
}

bool TForm1::WordIsKnown(const std::string& word) const { return services_->marks.Known(word); }

void TForm1::SetWordKnown(const std::string& word, bool known) {
    // Unlike the two methods above, this one also hands over the program's folder along with the
    // change.
    services_->marks.SetKnown(appDir_, word, known);
    Memo1->viewport()->update();
}

void TForm1::SaveWordBook() {
    const std::string suggested =
        QFile::encodeName(QDir::homePath()).toStdString() + "/wordbook.txt";
    // With a popup attached the dialog belongs to the popup's window, otherwise to this one, so it
    // opens over the window that is its parent.
    QWidget* parent = popup_ ? &popup_->Window() : this;
    const std::optional<std::string> path = SaveDialog1->Execute(parent, suggested);
    if (!path) return;
    // Set only after the dialog has returned a path, so the user does not choose a file under a
    // busy cursor. The ending of the chosen name then decides the format.
    files::Hourglass busy(cursor_);
    history::SaveWordBook(appDir_, *path, history::WordBookFormatForFile(*path),
                          MakeWordBookFacts(Session().WordFacts(), ShippedAnalysis(appDir_)));
}

void TForm1::NavigateHistory(int mode) {
    // The number is translated into a move here and the popup does the walking. Without a popup a
    // double click does nothing.
    if (popup_) popup_->WalkHistory(history::HistoryMoveOfMode(mode));
}

LookupChoices TForm1::Choices() const {
    // The fields are filled by position, so this order has to follow the declaration of
    // LookupChoices; the third, from CheckBox4, is the keepHistory that Memo1Click reads.
    return {CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()};
}

ReadingSession& TForm1::Session() {
    assert(services_->session);  // made by the creation step, which the constructor runs
    return *services_->session;
}

void TForm1::AttachPopup(PopupView* popup) {
    popup_ = popup;
    // The settings were loaded in the constructor, before a popup could be attached, so its first
    // choices are sent here. Later changes reach it through the connections of the boxes. Null is
    // accepted and leaves the window without a popup.
    if (popup_) popup_->SetChoices(Choices());
}

// ---- documents and dictionaries --------------------------------------------------------------

void TForm1::Button1Click() {
    // Lives for the whole opening. While it does, closeEvent can find it through
    // ConversionPump::Active() and put off the close.
    ConversionPump pump(*this, Button2);
    import::OpenDocument(services_->documents, appDir_);
}

void TForm1::OpenDocumentFile(const std::string& path) {
    // No dialog runs on this path, so the name that ChooseDocument would have recorded is set
    // here. If the opening fails before a text is shown, shown still names the old document and
    // its place is kept correctly.
    services_->documents.opening = path;
    RunHandler([&] {
        import::RefuseUnreadableDocument(path);  // named from outside: the box says why
        // Made only after the file has been accepted, so a refusal is thrown with no pump active.
        ConversionPump pump(*this, Button2);
        import::OpenDocumentAt(services_->documents, path, appDir_);
    });
}

void TForm1::Button7Click() {
    Edit0->setFocus();
    files::Hourglass busy(cursor_);
    // A local object, so its destructor runs on both ways out; Finish is reached only when
    // RebuildDictionaries returns normally. The same object is passed in to receive the progress.
    RebuildProgress progress(this);  // closed again if an error ends the rebuild
    progress.Finish(storage::RebuildDictionaries(appDir_, &progress));
}

#ifdef YOMITOR_VOICE
// ---- voice ------------------------------------------------------------------------------------

void TForm1::CheckBox5Click() {
    // Passes the new state of the box and not a request to flip, so the controls follow the tick
    // even if the same state is sent twice.
    voice::ToggleVoiceControls(services_->speech, services_->voicePanel, CheckBox5->isChecked());
}
void TForm1::Button8Click() { voice::StartReading(services_->speech, services_->voicePanel); }
void TForm1::Button9Click() { voice::StopReading(services_->speech, services_->voicePanel); }
void TForm1::Button10Click() {
    // The last argument is the direction, true for up. The panel supplies the current caption and
    // takes the new one, so Label4 is where the window keeps the speed.
    voice::StepVoiceSpeed(services_->speech, services_->voicePanel, true);
}
void TForm1::Button11Click() {
    voice::StepVoiceSpeed(services_->speech, services_->voicePanel, false);
}
void TForm1::Button12Click() {
    voice::StepVoiceMode(services_->speech, services_->voicePanel, true);
}
void TForm1::Button13Click() {
    voice::StepVoiceMode(services_->speech, services_->voicePanel, false);
}
// Takes the word from the caller and needs no panel, unlike StartReading, which can get its text
// from the memo's caret. Both speak through the one engine that FormClose stops.
void TForm1::ReadAloud(const std::string& word) { voice::ReadPopupWord(services_->speech, word); }
#endif

}  // namespace yomitor::app
