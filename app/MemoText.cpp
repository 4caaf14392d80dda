// Conversions between the memo's Unicode text and the program's byte texts.
#include "app/MemoText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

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

std::string SelectionBytes(const QTextDocument& document, int from, int to) {
    if (from >= to) return {};
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return files::Utf8ToSystem(WithCrLf(cursor.selectedText()).toStdString());
}
}  // namespace

std::string ToSystemText(const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return files::Utf8ToSystem(crlf.toStdString());
}

QString FromSystemText(const std::string& text) {
    QString unicode = QString::fromStdString(files::SystemToUtf8(text));
    unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unicode.replace(QChar('\r'), QChar('\n'));
    return unicode;
}

CaretText TextAroundCaret(const QPlainTextEdit& memo, int characters) {
    const QTextDocument& document = *memo.document();
    const int end = document.characterCount() - 1;  // the last block's end
    const int caret = std::clamp(memo.textCursor().selectionStart(), 0, end);
    const int from = std::max(0, caret - characters);
    const int to = std::min(end, caret + characters);
    CaretText result;
    result.text = SelectionBytes(document, from, caret);
    result.caret = static_cast<int>(result.text.size());
    result.text += SelectionBytes(document, caret, to);
    return result;
}

std::string WordAtCaret(const QPlainTextEdit& memo) {
    const CaretText around = TextAroundCaret(memo);
    return lookup::ExtractWordAt(around.text, around.caret);
}

std::string TextFromCaret(const QPlainTextEdit& memo) {
    const QTextDocument& document = *memo.document();
    const int end = document.characterCount() - 1;
    const int caret = std::clamp(memo.textCursor().selectionStart(), 0, end);
    return SelectionBytes(document, caret, end);
}

}  // namespace yomitor::app
