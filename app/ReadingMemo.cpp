// The reading memo: rows laid out as they come on screen, scrolling by
// visual lines, the caret and selection, editing with undo, the clipboard,
// the input method, and a document taken in pieces.
#include "app/ReadingMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "files/AsciiText.h"

namespace yomitor::app {
namespace {

constexpr qreal kMargin = 4;       // around the text, as a text document's margin
constexpr qreal kTabStop = 80;     // pixels, a text edit's default
constexpr qreal kUnwrapped = 1e7;  // the line width of a row that does not wrap
constexpr std::size_t kLayoutCacheRows = 2000;
constexpr std::size_t kUndoBytes = 64u << 20;  // the oldest edits go beyond this
constexpr std::chrono::milliseconds kUnpaintedStart(200);

// The widget's text as the memo holds it: UTF-8, every line end one LF.
std::string Utf8FromWidgetText(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QChar('\r'), QChar('\n'));
    lines.replace(QChar(0x2029), QChar('\n'));
    lines.replace(QChar(0x2028), QChar('\n'));
    return lines.toUtf8().toStdString();
}

QString WidgetText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

qreal HeightOf(const QTextLayout& layout) {
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

using files::IsAsciiLetter;

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QChar('_') || c == QChar('\'');
}

}  // namespace

// ---- the cursor value --------------------------------------------------------------------

void MemoCursor::setPosition(int position, QTextCursor::MoveMode mode) {
    position_ = buffer_ ? buffer_->CharacterStart(position) : 0;
    if (mode == QTextCursor::MoveAnchor) anchor_ = position_;
}

QString MemoCursor::selectedText() const {
    if (!buffer_ || !hasSelection()) return {};
    QString text = WidgetText(buffer_->Text(selectionStart(), selectionEnd()));
    text.replace(QChar('\n'), QChar(0x2029));
    return text;
}

// ---- construction and the text ----------------------------------------------------------

ReadingMemo::ReadingMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &ReadingMemo::OnVerticalAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadingMemo::OnVerticalValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        horizontal_ = value;
        viewport()->update();
    });
    pieceTimer_.setInterval(0);
    connect(&pieceTimer_, &QTimer::timeout, this, &ReadingMemo::TakePiece);
}

ReadingMemo::~ReadingMemo() = default;

void ReadingMemo::setPlainText(const QString& text) {
    ShowDocument({}, {});
    buffer_.Append(Utf8FromWidgetText(text));
    Relayout();
    emit textChanged();
}

QString ReadingMemo::toPlainText() {
    FinishLoading();
    return WidgetText(buffer_.Text(0, buffer_.Size()));
}

void ReadingMemo::ShowDocument(std::string firstPiece, PieceSource rest, bool firstRedecodable) {
    pieceTimer_.stop();
    source_ = {};
    pendingPlace_.reset();
    redecodableFrom_.reset();
    buffer_.Clear();
    undo_.clear();
    redo_.clear();
    undoBytes_ = 0;
    anchor_ = caret_ = 0;
    top_ = {};
    desiredX_.reset();
    if (firstRedecodable) redecodableFrom_ = 0;
    buffer_.Append(Utf8LinesOf(firstPiece));
    source_ = std::move(rest);
    // The rest is read once the first screen is on show (or soon anyway,
    // for a memo that is not painted).
    if (source_)
        QTimer::singleShot(kUnpaintedStart, this, [this] {
            if (source_ && !pieceTimer_.isActive()) pieceTimer_.start();
        });
    horizontalScrollBar()->setValue(0);
    Relayout();
    verticalScrollBar()->setValue(0);
    if (!firstPiece.empty()) emit textChanged();
}

void ReadingMemo::TakePiece() {
    if (!source_) {
        pieceTimer_.stop();
        return;
    }
    std::optional<Piece> piece;
    try {
        piece = source_();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        source_ = {};
        pieceTimer_.stop();
        redecodableFrom_.reset();
        ApplyPendingPlace();
        if (loadFailed_) loadFailed_(failure);
        return;
    }
    if (!piece) {
        source_ = {};
        pieceTimer_.stop();
        redecodableFrom_.reset();
        ApplyPendingPlace();
        return;
    }
    RowNumber changedFrom = buffer_.RowCount() - 1;
    if (piece->replacesRedecodable && redecodableFrom_) {
        // The text from there was decoded by a guess the whole file has
        // overturned: it goes, and the pieces that follow stand for it.
        changedFrom = std::max<RowNumber>(0, buffer_.RowOf(*redecodableFrom_) - 1);
        buffer_.Remove(*redecodableFrom_, buffer_.Size());
        anchor_ = std::min(anchor_, buffer_.Size());
        caret_ = std::min(caret_, buffer_.Size());
        undo_.clear();
        redo_.clear();
        undoBytes_ = 0;
    }
    if (piece->redecodable && !redecodableFrom_) redecodableFrom_ = buffer_.Size();
    buffer_.Append(Utf8LinesOf(piece->text));
    TextChangedFrom(changedFrom);
    ApplyPendingPlace();
}

void ReadingMemo::FinishLoading() {
    while (source_) TakePiece();
}

// ---- layout -----------------------------------------------------------------------------

QTextLayout& ReadingMemo::LayoutOf(RowNumber row) const {
    const auto found = layouts_.find(row);
    if (found != layouts_.end()) return *found->second;
    if (layouts_.size() >= kLayoutCacheRows) layouts_.clear();
    const MemoBuffer::Row text = buffer_.RowAt(row);
    auto layout = std::make_unique<QTextLayout>(WidgetText(text.text), font());
    const bool wrap = wrapMode_ != QPlainTextEdit::NoWrap;
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const qreal width = wrap ? std::max<qreal>(1, viewport()->width() - 2 * kMargin) : kUnwrapped;
    layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    if (!wrap) widest_ = std::max(widest_, layout->maximumWidth());
    return *layouts_.emplace(row, std::move(layout)).first->second;
}

int ReadingMemo::VisualLinesOfRow(RowNumber row) const { return LayoutOf(row).lineCount(); }

void ReadingMemo::Relayout() {
    layouts_.clear();
    widest_ = 0;
    maxTop_.reset();
    UpdateScrollBars();
    viewport()->update();
}

void ReadingMemo::TextChangedFrom(RowNumber row) {
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = it->first >= row ? layouts_.erase(it) : std::next(it);
    maxTop_.reset();
    UpdateScrollBars();
    viewport()->update();
    emit textChanged();
}

void ReadingMemo::ForVisibleRows(
    const std::function<void(RowNumber, QTextLayout&, qreal)>& visit) const {
    const qreal bottom = viewport()->height();
    qreal y = kMargin;
    for (RowNumber row = top_.row; row < buffer_.RowCount() && y < bottom; ++row) {
        QTextLayout& layout = LayoutOf(row);
        qreal rowY = y;
        if (row == top_.row) rowY -= layout.lineAt(std::min(top_.line, layout.lineCount() - 1)).y();
        visit(row, layout, rowY);
        y = rowY + HeightOf(layout);
    }
}

ReadingMemo::Line ReadingMemo::Moved(Line from, int lines) const {
    Line at = from;
    at.line = std::min(at.line, LayoutOf(at.row).lineCount() - 1);
    for (; lines > 0; --lines) {
        if (at.line + 1 < LayoutOf(at.row).lineCount()) {
            ++at.line;
        } else if (at.row + 1 < buffer_.RowCount()) {
            at = {at.row + 1, 0};
        } else {
            break;
        }
    }
    for (; lines < 0; ++lines) {
        if (at.line > 0) {
            --at.line;
        } else if (at.row > 0) {
            at = {at.row - 1, LayoutOf(at.row - 1).lineCount() - 1};
        } else {
            break;
        }
    }
    return at;
}

ReadingMemo::Line ReadingMemo::LineOf(Position position) const {
    const RowNumber row = buffer_.RowOf(position);
    const QTextLayout& layout = LayoutOf(row);
    const QTextLine line =
        layout.lineForTextPosition(static_cast<int>(position - buffer_.RowAt(row).start));
    return {row, line.isValid() ? line.lineNumber() : layout.lineCount() - 1};
}

// The top at which the text's last line sits at the bottom of the view.
ReadingMemo::Line ReadingMemo::MaxTop() const {
    if (maxTop_) return *maxTop_;
    const qreal room = viewport()->height() - 2 * kMargin;
    qreal used = 0;
    Line top{buffer_.RowCount() - 1, LayoutOf(buffer_.RowCount() - 1).lineCount() - 1};
    for (RowNumber row = buffer_.RowCount() - 1; row >= 0; --row) {
        const QTextLayout& layout = LayoutOf(row);
        for (int line = layout.lineCount() - 1; line >= 0; --line) {
            used += layout.lineAt(line).height();
            if (used > room) {
                maxTop_ = top;
                return top;
            }
            top = {row, line};
        }
    }
    maxTop_ = Line{};
    return *maxTop_;
}

ReadingMemo::Line ReadingMemo::Clamped(Line top) const {
    top.row = std::clamp<RowNumber>(top.row, 0, buffer_.RowCount() - 1);
    top.line = std::clamp(top.line, 0, LayoutOf(top.row).lineCount() - 1);
    return std::min(top, MaxTop());
}

void ReadingMemo::SetTop(Line top) {
    top_ = Clamped(top);
    if (verticalScrollBar()->value() != top_.row)
        verticalScrollBar()->setValue(static_cast<int>(top_.row));
    viewport()->update();
}

// Visual lines that fit in the view below its top line.
int ReadingMemo::PageLines() const {
    const qreal room = viewport()->height() - 2 * kMargin;
    qreal used = 0;
    int lines = 0;
    Line at = top_;
    for (;;) {
        const QTextLayout& layout = LayoutOf(at.row);
        const qreal height = layout.lineAt(std::min(at.line, layout.lineCount() - 1)).height();
        if (used + height > room) break;
        used += height;
        ++lines;
        const Line next = Moved(at, 1);
        if (next == at) {  // the end of the text: a page is still a viewful
            lines += static_cast<int>((room - used) / fontMetrics().lineSpacing());
            break;
        }
        at = next;
    }
    return std::max(1, lines);
}

void ReadingMemo::UpdateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(MaxTop().row));
    vertical->setPageStep(PageLines());
    top_ = Clamped(top_);
    if (vertical->value() != top_.row) vertical->setValue(static_cast<int>(top_.row));
    QScrollBar* horizontal = horizontalScrollBar();
    if (wrapMode_ != QPlainTextEdit::NoWrap) {
        horizontal->setRange(0, 0);
    } else {
        const int room = viewport()->width();
        horizontal->setRange(
            0, std::max(0, static_cast<int>(std::ceil(widest_ + 2 * kMargin)) - room));
        horizontal->setPageStep(room);
        horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    }
}

void ReadingMemo::OnVerticalValue(int value) {
    if (value == top_.row) return;
    if (verticalScrollBar()->isSliderDown()) pendingPlace_.reset();  // the reader moved on
    top_ = Clamped({value, 0});
    viewport()->update();
}

// The scroll bar's steps and pages move by visual lines, as the buttons'
// and keys' pages do; its thumb moves by rows.
void ReadingMemo::OnVerticalAction(int action) {
    Line target;
    switch (action) {
        case QAbstractSlider::SliderPageStepAdd:
            target = Moved(top_, PageLines());
            break;
        case QAbstractSlider::SliderPageStepSub:
            target = Moved(top_, -PageLines());
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            target = Moved(top_, 1);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            target = Moved(top_, -1);
            break;
        default:
            return;
    }
    pendingPlace_.reset();
    top_ = Clamped(target);
    verticalScrollBar()->setSliderPosition(static_cast<int>(top_.row));
    viewport()->update();
}

void ReadingMemo::scrollContentsBy(int, int) { viewport()->update(); }

void ReadingMemo::setLineWrapMode(QPlainTextEdit::LineWrapMode mode) {
    if (mode == wrapMode_) return;
    wrapMode_ = mode;
    horizontalScrollBar()->setValue(0);
    Relayout();
}

ReadingMemo::Position ReadingMemo::TopPosition() const {
    const QTextLayout& layout = LayoutOf(top_.row);
    const int line = std::min(top_.line, layout.lineCount() - 1);
    return buffer_.RowAt(top_.row).start + layout.lineAt(line).textStart();
}

void ReadingMemo::ScrollToPosition(Position position) { SetTop(LineOf(position)); }

ReadingMemo::Position ReadingMemo::VisualLineStart(Position position) const {
    const Line line = LineOf(position);
    return buffer_.RowAt(line.row).start + LayoutOf(line.row).lineAt(line.line).textStart();
}

ReadingMemo::Place ReadingMemo::CurrentPlace() const {
    if (pendingPlace_) return *pendingPlace_;
    return {TopPosition(), anchor_, caret_};
}

void ReadingMemo::GoToPlaceWhenShown(const Place& place) {
    pendingPlace_ = place;
    ApplyPendingPlace();
}

void ReadingMemo::ApplyPendingPlace() {
    if (!pendingPlace_) return;
    const Place place = *pendingPlace_;
    if (Loading() && std::max({place.top, place.anchor, place.caret}) > buffer_.Size()) return;
    pendingPlace_.reset();
    SetCaret(place.anchor, place.caret);
    ScrollToPosition(place.top);
}

// ---- painting ---------------------------------------------------------------------------

const QColor& ReadingMemo::WordMarkColour() {
    static const QColor colour(0xD6, 0xEA, 0xFF);  // a soft blue under the word
    return colour;
}

void ReadingMemo::SetWordMarks(WordMarks marks) {
    marks_ = std::move(marks);
    viewport()->update();
}

// The marked words of a row, each its start and length in the row's code
// units: runs of ASCII letters the marks ask for.
std::vector<std::pair<int, int>> ReadingMemo::MarkedWordsOf(RowNumber row) const {
    std::vector<std::pair<int, int>> marked;
    if (!marks_) return marked;
    const std::string_view text = buffer_.RowAt(row).text;
    marked.reserve(16);
    std::string word;
    int unit = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsAsciiLetter(c)) {
            unit += static_cast<int>((c & 0xC0) != 0x80) + static_cast<int>(c >= 0xF0);
            ++i;
            continue;
        }
        word.clear();
        const int start = unit;
        for (; i < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[i])); ++i, ++unit)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (marks_(word)) marked.emplace_back(start, unit - start);
    }
    return marked;
}

// The rectangles of a row's marked words, in whole pixels of the view.
void ReadingMemo::MarkRectsOf(RowNumber row, const QTextLayout& layout, const QPointF& origin,
                              QList<QRect>& rects) const {
    for (const auto& [start, length] : MarkedWordsOf(row)) {
        const int end = start + length;
        for (int i = layout.lineForTextPosition(start).lineNumber();
             i >= 0 && i < layout.lineCount() && layout.lineAt(i).textStart() < end; ++i) {
            const QTextLine line = layout.lineAt(i);
            const qreal left = line.cursorToX(std::max(start, line.textStart()));
            const qreal right = line.cursorToX(std::min(end, line.textStart() + line.textLength()));
            rects.append(
                QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height())
                    .toAlignedRect());
        }
    }
}

QList<QTextLayout::FormatRange> ReadingMemo::SelectionOf(RowNumber row) const {
    QList<QTextLayout::FormatRange> formats;
    const MemoBuffer::Row text = buffer_.RowAt(row);
    const Position from = std::min(anchor_, caret_);
    const Position to = std::max(anchor_, caret_);
    const Position rowEnd = text.start + text.length;
    if (from < to && from <= rowEnd && to > text.start) {
        QTextCharFormat selected;
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        selected.setBackground(palette().brush(group, QPalette::Highlight));
        selected.setForeground(palette().brush(group, QPalette::HighlightedText));
        const auto start = static_cast<int>(std::max(from, text.start) - text.start);
        const auto end = static_cast<int>(std::min(to, rowEnd) - text.start);
        if (end > start) formats.append({start, end - start, selected});
    }
    return formats;
}

void ReadingMemo::paintEvent(QPaintEvent* event) {
    const qreal widestBefore = widest_;
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const RowNumber caretRow = buffer_.RowOf(caret_);
    const bool showCaret = hasFocus() && caretShown_;
    if (marks_) {
        // The soft backgrounds first, all in one go, then the text over
        // them, drawn once as without marks.
        QList<QRect> rects;
        ForVisibleRows([&](RowNumber row, QTextLayout& layout, qreal y) {
            MarkRectsOf(row, layout, QPointF(kMargin - horizontal_, y), rects);
        });
        painter.setPen(Qt::NoPen);
        painter.setBrush(WordMarkColour());
        painter.drawRects(rects);
        painter.setPen(palette().color(QPalette::Text));
    }
    ForVisibleRows([&](RowNumber row, QTextLayout& layout, qreal y) {
        const QPointF origin(kMargin - horizontal_, y);
        layout.draw(&painter, origin, SelectionOf(row), area);
        if (row != caretRow) return;
        const int inRow = static_cast<int>(caret_ - buffer_.RowAt(row).start);
        if (!preedit_.isEmpty()) {
            // The text the input method is composing, underlined at the caret.
            const QTextLine line = layout.lineForTextPosition(inRow);
            const QPointF at(origin.x() + line.cursorToX(inRow), origin.y() + line.y());
            QFont underlined = font();
            underlined.setUnderline(true);
            painter.setFont(underlined);
            painter.drawText(QRectF(at, QSizeF(viewport()->width(), line.height())),
                             Qt::AlignLeft | Qt::AlignTop, preedit_);
            painter.setFont(font());
        } else if (showCaret) {
            layout.drawCursor(&painter, origin, inRow, 1);
        }
    });
    if (widest_ > widestBefore) UpdateScrollBars();
    if (source_ && !pieceTimer_.isActive()) pieceTimer_.start();
}

// ---- places on screen -------------------------------------------------------------------

ReadingMemo::Position ReadingMemo::PositionAt(const QPoint& point) const {
    std::optional<Position> found;
    std::optional<Line> last;
    const qreal x = point.x() - kMargin + horizontal_;
    const int firstLine = std::min(top_.line, LayoutOf(top_.row).lineCount() - 1);
    bool above = true;
    ForVisibleRows([&](RowNumber row, QTextLayout& layout, qreal y) {
        if (found) return;
        for (int i = row == top_.row ? firstLine : 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (point.y() < y + line.y()) break;  // above the first line: handled below
            above = false;
            last = Line{row, i};
            if (point.y() < y + line.y() + line.height()) {
                found = buffer_.RowAt(row).start + line.xToCursor(x);
                return;
            }
        }
    });
    if (found) return *found;
    // Beyond the lines on screen: the line next to them, so that a drag
    // out of the view scrolls it by a line.
    const Line beyond = above || !last ? Moved(top_, -1) : Moved(*last, 1);
    const QTextLine line = LayoutOf(beyond.row).lineAt(beyond.line);
    return buffer_.RowAt(beyond.row).start + line.xToCursor(x);
}

QRect ReadingMemo::cursorRect(const MemoCursor& cursor) const {
    const Position position = cursor.position_;
    const Line target = LineOf(position);
    std::optional<QRect> rect;
    ForVisibleRows([&](RowNumber row, QTextLayout& layout, qreal y) {
        if (row != target.row) return;
        const QTextLine line = layout.lineAt(target.line);
        const int inRow = static_cast<int>(position - buffer_.RowAt(row).start);
        rect = QRectF(kMargin - horizontal_ + line.cursorToX(inRow), y + line.y(), 1, line.height())
                   .toAlignedRect();
    });
    if (rect) return *rect;
    const int height = fontMetrics().height();
    return target < top_ ? QRect(static_cast<int>(kMargin), -height, 1, height)
                         : QRect(static_cast<int>(kMargin), viewport()->height(), 1, height);
}

void ReadingMemo::ensureCursorVisible() {
    const Line caret = LineOf(caret_);
    const qreal room = viewport()->height() - kMargin;
    if (caret < top_) {
        SetTop(caret);
    } else {
        // Visible when it ends above the view's bottom, walking down from the top.
        bool visible = false;
        qreal y = kMargin;
        Line at = top_;
        for (int steps = 0; steps < 1000; ++steps) {
            const qreal height = LayoutOf(at.row).lineAt(at.line).height();
            if (at == caret) {
                visible = y + height <= room + kMargin;
                break;
            }
            y += height;
            if (y >= room) break;
            const Line next = Moved(at, 1);
            if (next == at) break;
            at = next;
        }
        if (!visible) {
            // The caret's line at the bottom: walk up from it by a viewful.
            Line top = caret;
            qreal used = LayoutOf(caret.row).lineAt(caret.line).height();
            for (;;) {
                const Line previous = Moved(top, -1);
                if (previous == top) break;
                const qreal height = LayoutOf(previous.row).lineAt(previous.line).height();
                if (used + height > room - kMargin) break;
                used += height;
                top = previous;
            }
            SetTop(top);
        }
    }
    if (wrapMode_ == QPlainTextEdit::NoWrap) {
        const QTextLayout& layout = LayoutOf(caret.row);
        const int inRow = static_cast<int>(caret_ - buffer_.RowAt(caret.row).start);
        const auto x = static_cast<int>(layout.lineAt(caret.line).cursorToX(inRow));
        const int width = viewport()->width() - 2 * static_cast<int>(kMargin);
        UpdateScrollBars();
        if (x < horizontal_) {
            horizontalScrollBar()->setValue(std::max(0, x - width / 4));
        } else if (x > horizontal_ + width) {
            horizontalScrollBar()->setValue(x - width + width / 4);
        }
    }
}

// ---- caret, selection and moves -----------------------------------------------------------

MemoCursor ReadingMemo::textCursor() const {
    MemoCursor cursor(&buffer_);
    cursor.anchor_ = anchor_;
    cursor.position_ = caret_;
    return cursor;
}

void ReadingMemo::setTextCursor(const MemoCursor& cursor) {
    desiredX_.reset();
    SetCaret(cursor.anchor_, cursor.position_);
    ensureCursorVisible();
}

void ReadingMemo::SetCaret(Position anchor, Position caret) {
    anchor_ = buffer_.CharacterStart(anchor);
    caret_ = buffer_.CharacterStart(caret);
    RestartBlink();
    viewport()->update();
}

ReadingMemo::Position ReadingMemo::Next(Position from, QTextLayout::CursorMode mode) const {
    const RowNumber row = buffer_.RowOf(from);
    const MemoBuffer::Row text = buffer_.RowAt(row);
    const auto inRow = static_cast<int>(from - text.start);
    if (inRow < text.length) return text.start + LayoutOf(row).nextCursorPosition(inRow, mode);
    return text.endsLine ? from + 1 : from;
}

ReadingMemo::Position ReadingMemo::Previous(Position from, QTextLayout::CursorMode mode) const {
    const RowNumber row = buffer_.RowOf(from);
    const MemoBuffer::Row text = buffer_.RowAt(row);
    const auto inRow = static_cast<int>(from - text.start);
    if (inRow > 0) return text.start + LayoutOf(row).previousCursorPosition(inRow, mode);
    if (row == 0) return 0;
    const MemoBuffer::Row before = buffer_.RowAt(row - 1);
    if (before.endsLine) return from - 1;
    return before.start +
           LayoutOf(row - 1).previousCursorPosition(static_cast<int>(before.length), mode);
}

ReadingMemo::Position ReadingMemo::MovedPosition(Position from, Move move) {
    const bool vertical = move == Move::NextLine || move == Move::PreviousLine ||
                          move == Move::NextPage || move == Move::PreviousPage;
    if (!vertical) desiredX_.reset();
    const Line line = LineOf(from);
    const QTextLayout& layout = LayoutOf(line.row);
    const Position rowStart = buffer_.RowAt(line.row).start;
    const QTextLine textLine = layout.lineAt(line.line);
    switch (move) {
        case Move::NextCharacter:
            return Next(from, QTextLayout::SkipCharacters);
        case Move::PreviousCharacter:
            return Previous(from, QTextLayout::SkipCharacters);
        case Move::NextWord:
            return Next(from, QTextLayout::SkipWords);
        case Move::PreviousWord:
            return Previous(from, QTextLayout::SkipWords);
        case Move::StartOfLine:
            return rowStart + textLine.textStart();
        case Move::EndOfLine: {
            const int end = textLine.textStart() + textLine.textLength();
            // A wrapped line's end is the next line's start: stay on this one.
            return rowStart + (line.line + 1 < layout.lineCount() ? end - 1 : end);
        }
        case Move::StartOfDocument:
            return 0;
        case Move::EndOfDocument:
            return buffer_.Size();
        default:
            break;
    }
    if (!desiredX_) desiredX_ = textLine.cursorToX(static_cast<int>(from - rowStart));
    int lines = move == Move::NextLine ? 1 : move == Move::PreviousLine ? -1 : PageLines();
    if (move == Move::PreviousPage) lines = -lines;
    const Line target = Moved(line, lines);
    if (target == line) return from;
    const QTextLine targetLine = LayoutOf(target.row).lineAt(target.line);
    return buffer_.RowAt(target.row).start + targetLine.xToCursor(*desiredX_);
}

void ReadingMemo::MoveCaret(Move move, bool select) {
    pendingPlace_.reset();
    Position to = MovedPosition(caret_, move);
    if (!select && anchor_ != caret_ && move == Move::NextCharacter) to = std::max(anchor_, caret_);
    if (!select && anchor_ != caret_ && move == Move::PreviousCharacter)
        to = std::min(anchor_, caret_);
    if (move == Move::NextPage || move == Move::PreviousPage)
        SetTop(Moved(top_, move == Move::NextPage ? PageLines() : -PageLines()));
    SetCaret(select ? anchor_ : to, to);
    ensureCursorVisible();
}

void ReadingMemo::selectAll() {
    FinishLoading();
    SetCaret(0, buffer_.Size());
}

void ReadingMemo::SelectWordAt(Position position) {
    const RowNumber row = buffer_.RowOf(position);
    const MemoBuffer::Row text = buffer_.RowAt(row);
    const QString line = WidgetText(text.text);
    auto start = static_cast<int>(position - text.start);
    auto end = start;
    while (start > 0 && IsWordCharacter(line[start - 1])) --start;
    while (end < line.size() && IsWordCharacter(line[end])) ++end;
    SetCaret(text.start + start, text.start + end);
}

std::string ReadingMemo::SelectedUtf8() const {
    return buffer_.Text(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// ---- editing ----------------------------------------------------------------------------

void ReadingMemo::ApplyEdit(Position at, Position removedUnits, std::string_view inserted) {
    const RowNumber firstRow = std::max<RowNumber>(0, buffer_.RowOf(at) - 1);
    buffer_.Remove(at, at + removedUnits);
    buffer_.Insert(at, inserted);
    if (redecodableFrom_ && *redecodableFrom_ > at)
        *redecodableFrom_ = std::max(at, *redecodableFrom_ - removedUnits + Utf16Length(inserted));
    TextChangedFrom(firstRow);
}

void ReadingMemo::Replace(Position from, Position to, std::string_view utf8, bool typing) {
    if (from == to && utf8.empty()) return;
    Edit edit{from, buffer_.Text(from, to), std::string(utf8), anchor_, caret_, typing};
    ApplyEdit(from, to - from, utf8);
    caret_ = anchor_ = from + Utf16Length(utf8);
    RestartBlink();
    redo_.clear();
    // Keys typed one after another join the step before them (which may
    // have replaced a selection), as a word typed is undone whole.
    const bool joins = typing && !undo_.empty() && undo_.back().typed && edit.removed.empty() &&
                       utf8.find('\n') == std::string::npos &&
                       undo_.back().inserted.find('\n') == std::string::npos &&
                       undo_.back().at + Utf16Length(undo_.back().inserted) == from;
    undoBytes_ += edit.removed.size() + edit.inserted.size();
    if (joins) {
        undo_.back().inserted += utf8;  // typing joins into one step
    } else {
        undo_.push_back(std::move(edit));
    }
    while (undoBytes_ > kUndoBytes && undo_.size() > 1) {
        undoBytes_ -= undo_.front().removed.size() + undo_.front().inserted.size();
        undo_.erase(undo_.begin());
    }
    desiredX_.reset();
    ensureCursorVisible();
}

void ReadingMemo::ReplaceSelection(std::string_view utf8, bool typing) {
    Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), utf8, typing);
}

void ReadingMemo::InsertFromOutside(const QString& text) {
    ReplaceSelection(Utf8FromWidgetText(text));
}

void ReadingMemo::undo() {
    if (undo_.empty()) return;
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    undoBytes_ -= edit.removed.size() + edit.inserted.size();
    ApplyEdit(edit.at, Utf16Length(edit.inserted), edit.removed);
    SetCaret(edit.anchorBefore, edit.caretBefore);
    redo_.push_back(std::move(edit));
    ensureCursorVisible();
}

void ReadingMemo::redo() {
    if (redo_.empty()) return;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    ApplyEdit(edit.at, Utf16Length(edit.removed), edit.inserted);
    const Position caret = edit.at + Utf16Length(edit.inserted);
    SetCaret(caret, caret);
    undoBytes_ += edit.removed.size() + edit.inserted.size();
    undo_.push_back(std::move(edit));
    ensureCursorVisible();
}

void ReadingMemo::copy() {
    if (anchor_ == caret_) return;
    QGuiApplication::clipboard()->setText(WidgetText(SelectedUtf8()));
}

void ReadingMemo::cut() {
    if (anchor_ == caret_) return;
    copy();
    ReplaceSelection({});
}

void ReadingMemo::paste() { InsertFromOutside(QGuiApplication::clipboard()->text()); }

QMenu* ReadingMemo::createStandardContextMenu() {
    auto* menu = new QMenu(this);
    const bool selection = anchor_ != caret_;
    auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto handler) {
        QAction* action = menu->addAction(text, this, handler);
        action->setShortcut(QKeySequence(key));
        action->setEnabled(enabled);
    };
    add(QStringLiteral("元に戻す"), QKeySequence::Undo, !undo_.empty(), &ReadingMemo::undo);
    add(QStringLiteral("やり直し"), QKeySequence::Redo, !redo_.empty(), &ReadingMemo::redo);
    menu->addSeparator();
    add(QStringLiteral("切り取り"), QKeySequence::Cut, selection, &ReadingMemo::cut);
    add(QStringLiteral("コピー"), QKeySequence::Copy, selection, &ReadingMemo::copy);
    add(QStringLiteral("貼り付け"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(), &ReadingMemo::paste);
    add(QStringLiteral("削除"), QKeySequence::Delete, selection, [this] { ReplaceSelection({}); });
    menu->addSeparator();
    add(QStringLiteral("すべて選択"), QKeySequence::SelectAll, buffer_.Size() > 0 || Loading(),
        &ReadingMemo::selectAll);
    return menu;
}

// ---- keys -------------------------------------------------------------------------------

namespace {
struct KeyMove {
    QKeySequence::StandardKey key;
    int move;  // a ReadingMemo::Move
    bool select;
};
}  // namespace

bool ReadingMemo::HandlesKey(const QKeyEvent& key) const {
    // The page keys are left to the window's paging; everything the memo
    // edits or moves by is its own.
    static const QKeySequence::StandardKey kOwn[] = {QKeySequence::Copy,
                                                     QKeySequence::Cut,
                                                     QKeySequence::Paste,
                                                     QKeySequence::Undo,
                                                     QKeySequence::Redo,
                                                     QKeySequence::SelectAll,
                                                     QKeySequence::Delete,
                                                     QKeySequence::DeleteEndOfWord,
                                                     QKeySequence::DeleteStartOfWord,
                                                     QKeySequence::MoveToNextChar,
                                                     QKeySequence::MoveToPreviousChar,
                                                     QKeySequence::MoveToNextWord,
                                                     QKeySequence::MoveToPreviousWord,
                                                     QKeySequence::MoveToNextLine,
                                                     QKeySequence::MoveToPreviousLine,
                                                     QKeySequence::MoveToStartOfLine,
                                                     QKeySequence::MoveToEndOfLine,
                                                     QKeySequence::MoveToStartOfDocument,
                                                     QKeySequence::MoveToEndOfDocument,
                                                     QKeySequence::SelectNextChar,
                                                     QKeySequence::SelectPreviousChar,
                                                     QKeySequence::SelectNextWord,
                                                     QKeySequence::SelectPreviousWord,
                                                     QKeySequence::SelectNextLine,
                                                     QKeySequence::SelectPreviousLine,
                                                     QKeySequence::SelectStartOfLine,
                                                     QKeySequence::SelectEndOfLine,
                                                     QKeySequence::SelectStartOfDocument,
                                                     QKeySequence::SelectEndOfDocument};
    for (const QKeySequence::StandardKey own : kOwn)
        if (key.matches(own)) return true;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Return ||
        key.key() == Qt::Key_Enter || key.key() == Qt::Key_Tab)
        return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = key.text();
    const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    return !text.isEmpty() && text.at(0).isPrint() && !control && !(modifiers & Qt::MetaModifier);
}

bool ReadingMemo::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandlesKey(*key)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool ReadingMemo::focusNextPrevChild(bool) { return false; }  // Tab is typed, as in a text edit

void ReadingMemo::keyPressEvent(QKeyEvent* event) {
    static const KeyMove kMoves[] = {
        {QKeySequence::MoveToNextChar, int(Move::NextCharacter), false},
        {QKeySequence::SelectNextChar, int(Move::NextCharacter), true},
        {QKeySequence::MoveToPreviousChar, int(Move::PreviousCharacter), false},
        {QKeySequence::SelectPreviousChar, int(Move::PreviousCharacter), true},
        {QKeySequence::MoveToNextWord, int(Move::NextWord), false},
        {QKeySequence::SelectNextWord, int(Move::NextWord), true},
        {QKeySequence::MoveToPreviousWord, int(Move::PreviousWord), false},
        {QKeySequence::SelectPreviousWord, int(Move::PreviousWord), true},
        {QKeySequence::MoveToNextLine, int(Move::NextLine), false},
        {QKeySequence::SelectNextLine, int(Move::NextLine), true},
        {QKeySequence::MoveToPreviousLine, int(Move::PreviousLine), false},
        {QKeySequence::SelectPreviousLine, int(Move::PreviousLine), true},
        {QKeySequence::MoveToStartOfLine, int(Move::StartOfLine), false},
        {QKeySequence::SelectStartOfLine, int(Move::StartOfLine), true},
        {QKeySequence::MoveToEndOfLine, int(Move::EndOfLine), false},
        {QKeySequence::SelectEndOfLine, int(Move::EndOfLine), true},
        {QKeySequence::MoveToStartOfDocument, int(Move::StartOfDocument), false},
        {QKeySequence::SelectStartOfDocument, int(Move::StartOfDocument), true},
        {QKeySequence::MoveToEndOfDocument, int(Move::EndOfDocument), false},
        {QKeySequence::SelectEndOfDocument, int(Move::EndOfDocument), true},
        {QKeySequence::MoveToNextPage, int(Move::NextPage), false},
        {QKeySequence::SelectNextPage, int(Move::NextPage), true},
        {QKeySequence::MoveToPreviousPage, int(Move::PreviousPage), false},
        {QKeySequence::SelectPreviousPage, int(Move::PreviousPage), true},
    };
    for (const KeyMove& move : kMoves) {
        if (event->matches(move.key)) {
            MoveCaret(static_cast<Move>(move.move), move.select);
            return;
        }
    }
    pendingPlace_.reset();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::Undo)) return undo();
    if (event->matches(QKeySequence::Redo)) return redo();
    const bool selection = anchor_ != caret_;
    if (event->matches(QKeySequence::Delete)) {
        if (selection) return ReplaceSelection({});
        return Replace(caret_, Next(caret_, QTextLayout::SkipCharacters), {}, false);
    }
    if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (selection) return ReplaceSelection({});
        return Replace(caret_, Next(caret_, QTextLayout::SkipWords), {}, false);
    }
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (selection) return ReplaceSelection({});
        return Replace(Previous(caret_, QTextLayout::SkipWords), caret_, {}, false);
    }
    if (!HandlesKey(*event)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Backspace:
            // One character back, a line break or the two halves of a
            // character beyond the first plane alike.
            if (selection) return ReplaceSelection({});
            return Replace(buffer_.CharacterStart(caret_ - 1), caret_, {}, false);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ReplaceSelection("\n");
        case Qt::Key_Tab:
            return ReplaceSelection("\t", true);
        default:
            break;
    }
    ReplaceSelection(event->text().toUtf8().toStdString(), true);
}

// ---- mouse, wheel and focus --------------------------------------------------------------

void ReadingMemo::mousePressEvent(QMouseEvent* event) {
    pendingPlace_.reset();
    const Position at = PositionAt(event->position().toPoint());
    const bool plain = (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (event->button() == Qt::LeftButton && plain) {
        desiredX_.reset();
        SetCaret((event->modifiers() & Qt::ShiftModifier) ? anchor_ : at, at);
        setFocus(Qt::MouseFocusReason);
        selecting_ = true;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        SetCaret(at, at);
        InsertFromOutside(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
}

void ReadingMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    SetCaret(anchor_, PositionAt(event->position().toPoint()));
    ensureCursorVisible();  // a drag out of the view scrolls it
    event->accept();
}

void ReadingMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (selecting_ && event->button() == Qt::LeftButton) {
        selecting_ = false;
        if (anchor_ != caret_ && QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(WidgetText(SelectedUtf8()),
                                                  QClipboard::Selection);
    }
    event->accept();
    if (event->button() == Qt::LeftButton) emit clicked();
}

void ReadingMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return mousePressEvent(event);
    SelectWordAt(PositionAt(event->position().toPoint()));
    selecting_ = true;
    event->accept();
}

void ReadingMemo::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();  // the window's: the font size
        return;
    }
    pendingPlace_.reset();
    constexpr int kNotch = 120;
    wheelTurned_ += event->angleDelta().y();
    const int notches = wheelTurned_ / kNotch;
    wheelTurned_ -= notches * kNotch;
    if (notches != 0) SetTop(Moved(top_, -notches * QApplication::wheelScrollLines()));
    if (event->angleDelta().x() != 0) {
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() - event->angleDelta().x() * bar->singleStep() / kNotch * 3);
    }
    event->accept();
}

void ReadingMemo::RestartBlink() {
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

void ReadingMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void ReadingMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    viewport()->update();
}

void ReadingMemo::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
    caretShown_ = !caretShown_;
    viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
}

void ReadingMemo::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) Relayout();
    if (event->type() == QEvent::PaletteChange) viewport()->update();
}

void ReadingMemo::resizeEvent(QResizeEvent* event) {
    const Position top = TopPosition();
    QAbstractScrollArea::resizeEvent(event);
    if (wrapMode_ != QPlainTextEdit::NoWrap) {
        Relayout();  // lines wrap at the new width; the top line stays
        ScrollToPosition(top);
    } else {
        maxTop_.reset();
        UpdateScrollBars();
    }
}

void ReadingMemo::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

// ---- the input method and drops ------------------------------------------------------------

void ReadingMemo::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) InsertFromOutside(event->commitString());
    preedit_ = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant ReadingMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
    const MemoBuffer::Row row = buffer_.RowAt(buffer_.RowOf(caret_));
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(caret_ - row.start);
        case Qt::ImAnchorPosition:
            return static_cast<int>(std::clamp(anchor_, row.start, row.start + row.length) -
                                    row.start);
        case Qt::ImSurroundingText:
            return WidgetText(row.text);
        case Qt::ImCurrentSelection:
            return WidgetText(SelectedUtf8());
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void ReadingMemo::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void ReadingMemo::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void ReadingMemo::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    const Position at = PositionAt(event->position().toPoint());
    SetCaret(at, at);
    InsertFromOutside(event->mimeData()->text());
    event->acceptProposedAction();
}

}  // namespace yomitor::app
