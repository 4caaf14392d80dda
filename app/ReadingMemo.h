// The main window's reading memo: an editable text view of our own over a
// MemoBuffer. It lays out only the rows on screen, one row at a time, so the
// first screen of any document shows at once and its memory stays near the
// size of the text; a document can arrive in pieces while it is read. Its
// calls follow QPlainTextEdit's where the windows use them (the text, the
// caret and selection, the wrap mode, the scroll bars, the click signal).
//
// The vertical scroll bar counts rows; the visual line of a wrapped row at
// the top is kept beside it, so paging, the arrow keys and the wheel move by
// visual lines as a text edit does, while dragging the thumb moves by rows.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/MemoBuffer.h"

class QMenu;

namespace yomitor::app {

// A caret and selection in a ReadingMemo, as a QTextCursor is one in a
// QPlainTextEdit: positions in UTF-16 code units, a line break counting one.
class MemoCursor {
  public:
    MemoCursor() = default;
    int position() const { return static_cast<int>(position_); }
    int anchor() const { return static_cast<int>(anchor_); }
    int selectionStart() const { return static_cast<int>(std::min(anchor_, position_)); }
    int selectionEnd() const { return static_cast<int>(std::max(anchor_, position_)); }
    bool hasSelection() const { return anchor_ != position_; }
    // Clamped to the text; moved back to the start of a character it falls into.
    void setPosition(int position, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    void clearSelection() { anchor_ = position_; }
    // The selected text; line breaks as U+2029, as QTextCursor gives them.
    QString selectedText() const;

  private:
    friend class ReadingMemo;
    explicit MemoCursor(const MemoBuffer* buffer) : buffer_(buffer) {}
    const MemoBuffer* buffer_ = nullptr;
    MemoBuffer::Position anchor_ = 0;
    MemoBuffer::Position position_ = 0;
};

class ReadingMemo : public QAbstractScrollArea {
    Q_OBJECT
  public:
    using Position = MemoBuffer::Position;
    using RowNumber = MemoBuffer::RowNumber;

    explicit ReadingMemo(QWidget* parent = nullptr);
    ~ReadingMemo() override;

    // The whole text. Setting it ends a document still arriving; reading it
    // waits for the rest of one.
    void setPlainText(const QString& text);
    QString toPlainText();
    void clear() { setPlainText({}); }
    // The text's length plus one, as a text document counts its characters.
    int characterCount() const { return static_cast<int>(buffer_.Size()) + 1; }
    const MemoBuffer& Buffer() const { return buffer_; }

    // A document that arrives in pieces: the first is shown now, the rest
    // are taken one a turn of the event loop, so the window stays usable and
    // everything works on what has arrived. Pieces are in the system code
    // page with CR LF line ends, never a CR LF split between two; a source
    // returns nullopt after its last piece. A piece may ask for the text
    // from the first piece marked `redecodable` on to be dropped first.
    struct Piece {
        std::string text;
        bool redecodable = false;  // may be given again, decoded otherwise
        bool replacesRedecodable = false;
    };
    using PieceSource = std::function<std::optional<Piece>()>;
    void ShowDocument(std::string firstPiece, PieceSource rest, bool firstRedecodable = false);
    bool Loading() const { return static_cast<bool>(source_); }
    // Takes the rest of the arriving document now.
    void FinishLoading();
    // Called with what a piece source raised; the pieces so far stay.
    void SetLoadFailureHandler(std::function<void(std::exception_ptr)> handler) {
        loadFailed_ = std::move(handler);
    }

    MemoCursor textCursor() const;
    // Also scrolls the caret into view.
    void setTextCursor(const MemoCursor& cursor);
    QRect cursorRect(const MemoCursor& cursor) const;
    QRect cursorRect() const { return cursorRect(textCursor()); }
    void ensureCursorVisible();

    QPlainTextEdit::LineWrapMode lineWrapMode() const { return wrapMode_; }
    void setLineWrapMode(QPlainTextEdit::LineWrapMode mode);

    // The first character of the top visual line.
    Position TopPosition() const;
    // Scrolls the visual line holding the character to the top, or as near
    // the top as the end of the text allows.
    void ScrollToPosition(Position position);
    // A reading place: the top line's first character, the caret and its anchor.
    struct Place {
        Position top = 0;
        Position anchor = 0;
        Position caret = 0;
    };
    // The place on view; while a place asked for has still to arrive, that one.
    Place CurrentPlace() const;
    // Goes to the place once the text has arrived as far as it (at once when
    // it has), unless the reader has moved on meanwhile.
    void GoToPlaceWhenShown(const Place& place);
    // The first character of the visual line that holds the position.
    Position VisualLineStart(Position position) const;
    // How many visual lines the row is laid out in now.
    int VisualLinesOfRow(RowNumber row) const;

    void selectAll();
    void copy();
    void cut();
    void paste();
    void undo();
    void redo();
    // Undo, redo, cut, copy, paste, delete and select all; the caller owns it.
    QMenu* createStandardContextMenu();

    // Words the memo marks with a soft background: the predicate is asked
    // for each run of ASCII letters on screen, in lower case. Empty: none.
    using WordMarks = std::function<bool(std::string_view lowerCaseWord)>;
    void SetWordMarks(WordMarks marks);
    static const QColor& WordMarkColour();

  signals:
    // A left mouse button released inside the text, after the caret moved.
    void clicked();
    void textChanged();

  protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // A visual line: a row and a line of its layout.
    struct Line {
        RowNumber row = 0;
        int line = 0;
        auto operator<=>(const Line&) const = default;
    };
    enum class Move {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        StartOfLine,
        EndOfLine,
        StartOfDocument,
        EndOfDocument,
        NextPage,
        PreviousPage,
    };
    struct Edit {
        Position at;
        std::string removed;
        std::string inserted;
        Position anchorBefore;
        Position caretBefore;
        bool typed = false;  // typed keys join into one step
    };

    QTextLayout& LayoutOf(RowNumber row) const;
    void Relayout();  // every row laid out anew (font, width, wrap)
    void TextChangedFrom(RowNumber row);
    Line Moved(Line from, int lines) const;
    Line LineOf(Position position) const;
    Line MaxTop() const;
    Line Clamped(Line top) const;
    void SetTop(Line top);
    int PageLines() const;
    void UpdateScrollBars();
    void OnVerticalAction(int action);
    void OnVerticalValue(int value);
    // Calls visit(row, layout, y of the row's first line) from the top of
    // the view down to its bottom.
    void ForVisibleRows(const std::function<void(RowNumber, QTextLayout&, qreal)>& visit) const;
    Position PositionAt(const QPoint& viewportPoint) const;
    Position Next(Position from, QTextLayout::CursorMode mode) const;
    Position Previous(Position from, QTextLayout::CursorMode mode) const;
    Position MovedPosition(Position from, Move move);
    void MoveCaret(Move move, bool select);
    void SetCaret(Position anchor, Position caret);
    // Replaces the selection (or nothing at the caret) with the text.
    void ReplaceSelection(std::string_view utf8, bool typing = false);
    void Replace(Position from, Position to, std::string_view utf8, bool typing);
    void ApplyEdit(Position at, Position removedUnits, std::string_view inserted);
    void InsertFromOutside(const QString& text);
    void SelectWordAt(Position position);
    std::string SelectedUtf8() const;
    void TakePiece();
    void ApplyPendingPlace();
    bool HandlesKey(const QKeyEvent& key) const;
    std::vector<std::pair<int, int>> MarkedWordsOf(RowNumber row) const;
    void MarkRectsOf(RowNumber row, const QTextLayout& layout, const QPointF& origin,
                     QList<QRect>& rects) const;
    QList<QTextLayout::FormatRange> SelectionOf(RowNumber row) const;
    void RestartBlink();

    MemoBuffer buffer_;
    Position anchor_ = 0;
    Position caret_ = 0;
    Line top_;
    int horizontal_ = 0;  // pixels scrolled right
    QPlainTextEdit::LineWrapMode wrapMode_ = QPlainTextEdit::WidgetWidth;
    mutable std::unordered_map<RowNumber, std::unique_ptr<QTextLayout>> layouts_;
    mutable qreal widest_ = 0;  // the widest row laid out, unwrapped
    mutable std::optional<Line> maxTop_;
    std::optional<qreal> desiredX_;  // kept through moves up and down
    bool selecting_ = false;
    bool caretShown_ = true;
    QBasicTimer blink_;
    int wheelTurned_ = 0;
    QString preedit_;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    std::size_t undoBytes_ = 0;
    WordMarks marks_;
    PieceSource source_;
    QTimer pieceTimer_;
    std::optional<Position> redecodableFrom_;
    std::function<void(std::exception_ptr)> loadFailed_;
    std::optional<Place> pendingPlace_;
};

}  // namespace yomitor::app
