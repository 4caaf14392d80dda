// Conversions between the memo's Unicode text and the program's byte texts.
#include "app/MemoText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cassert>

#include "app/ReadingMemo.h"
#include "files/CodePage.h"
#include "lookup/WordAtCaret.h"

namespace yomitor::app {
namespace {
// A text cursor's selection separates blocks with U+2029.
QString WithCrLf(QString text) {
    text.replace(QChar(0x2029), QStringLiteral("\r\n"));
    text.replace(QChar(0x2028), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

namespace {
// UTF-8 with LF as system code page bytes with CR LF. Line ends are changed
// on the bytes in one pass: QString::replace over the hundreds of thousands
// of line ends of a large document costs seconds.
std::string SystemBytes(std::string_view utf8) {
    std::string crlf;
    crlf.reserve(utf8.size() + static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')));
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return files::Utf8ToSystem(crlf);
}
}  // namespace

std::string ToSystemText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return SystemBytes(std::string_view(utf8.data(), static_cast<size_t>(utf8.size())));
}

QString FromSystemText(const std::string& text) {
    const std::string utf8 = files::SystemToUtf8(text);
    std::string lf;
    lf.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r') {
            lf += utf8[i];
        } else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') {
            lf += '\n';  // a lone CR ends a line too
        }
    }
    return QString::fromUtf8(lf.data(), static_cast<qsizetype>(lf.size()));
}

namespace {
// Characters first..last of one block (positions within the block).
QString BlockSlice(const QTextBlock& block, int first, int last) {
    if (first >= last) return {};
    // A block's text is copied whole, which is fine for a line but not for
    // a document that is one huge line: read those character by character.
    constexpr int kLongLine = 4096;
    if (block.length() <= kLongLine) return block.text().mid(first, last - first);
    QString text;
    const QTextDocument& document = *block.document();
    for (int position = first; position < last; ++position)
        text += document.characterAt(block.position() + position);
    return text;
}
}  // namespace

CaretText TextAroundCaret(const QPlainTextEdit& memo, int characters) {
    // One block lookup and the neighbouring lines: no text cursor is moved,
    // so no line of a large document gets laid out for a click, and the cost
    // does not grow with the document.
    const QTextDocument& document = *memo.document();
    const int end = document.characterCount() - 1;  // the last block's end
    const int caret = std::clamp(memo.textCursor().selectionStart(), 0, end);
    const QTextBlock caretBlock = document.findBlock(caret);
    const int inBlock = caret - caretBlock.position();

    QString left = BlockSlice(caretBlock, std::max(0, inBlock - characters), inBlock);
    for (QTextBlock block = caretBlock.previous(); left.size() < characters && block.isValid();
         block = block.previous()) {
        const int lineLength = block.length() - 1;  // less the block separator
        const int want = characters - static_cast<int>(left.size()) - 1;
        left = BlockSlice(block, std::max(0, lineLength - want), lineLength) + QChar(0x2029) + left;
    }
    QString right =
        BlockSlice(caretBlock, inBlock, std::min(caretBlock.length() - 1, inBlock + characters));
    for (QTextBlock block = caretBlock; right.size() < characters && block.next().isValid();) {
        block = block.next();
        const int want = characters - static_cast<int>(right.size()) - 1;
        right += QChar(0x2029) + BlockSlice(block, 0, std::min(block.length() - 1, want));
    }
    CaretText result;
    result.text = files::Utf8ToSystem(WithCrLf(left).toStdString());
    result.caret = static_cast<int>(result.text.size());
    result.text += files::Utf8ToSystem(WithCrLf(right).toStdString());
    assert(result.caret >= 0 && static_cast<size_t>(result.caret) <= result.text.size());
    return result;
}

CaretText TextAroundCaret(const ReadingMemo& memo, int characters) {
    // Two slices of the chunked text: the cost does not grow with the document.
    const MemoBuffer& text = memo.Buffer();
    const MemoBuffer::Position caret = memo.textCursor().selectionStart();
    const MemoBuffer::Position from = text.CharacterStart(caret - characters);
    MemoBuffer::Position to = std::min(text.Size(), caret + characters);
    if (text.CharacterStart(to) != to) ++to;  // the whole of a character cut in two
    CaretText result;
    result.text = SystemBytes(text.Text(from, caret));
    result.caret = static_cast<int>(result.text.size());
    result.text += SystemBytes(text.Text(caret, to));
    return result;
}

std::string WordAtCaret(const ReadingMemo& memo) {
    const CaretText around = TextAroundCaret(memo);
    return lookup::ExtractWordAt(around.text, around.caret);
}

std::string TextFromCaret(ReadingMemo& memo) {
    memo.FinishLoading();
    const MemoBuffer& text = memo.Buffer();
    return SystemBytes(text.Text(memo.textCursor().selectionStart(), text.Size()));
}

std::string WordAtCaret(const QPlainTextEdit& memo) {
    const CaretText around = TextAroundCaret(memo);
    return lookup::ExtractWordAt(around.text, around.caret);
}

}  // namespace yomitor::app
