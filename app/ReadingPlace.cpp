// Finding and restoring the reading memo's top line.
#include "app/ReadingPlace.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace yomitor::app {

// The memo's vertical scroll bar counts visual lines: its value is the
// number of the top line, counting each block as many lines as it is laid
// out in (one for a block not laid out yet).
int TopCharacter(const QPlainTextEdit& memo) {
    const int topLine = memo.verticalScrollBar()->value();
    const QTextBlock block = memo.document()->findBlockByLineNumber(topLine);
    if (!block.isValid()) return 0;
    const QTextLayout* layout = block.layout();
    const int lineInBlock = topLine - block.firstLineNumber();
    if (!layout || lineInBlock <= 0 || lineInBlock >= layout->lineCount()) return block.position();
    return block.position() + layout->lineAt(lineInBlock).textStart();
}

void ScrollToCharacter(QPlainTextEdit& memo, int character) {
    QTextDocument& document = *memo.document();
    const QTextBlock block = document.findBlock(character);
    if (!block.isValid()) return;
    // Laying out this one block gives its line count, so the lines before
    // it within the block are known; blocks above keep their counts.
    document.documentLayout()->blockBoundingRect(block);
    int lineInBlock = 0;
    if (const QTextLayout* layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(character - block.position());
        if (line.isValid()) lineInBlock = line.lineNumber();
    }
    memo.verticalScrollBar()->setValue(block.firstLineNumber() + lineInBlock);
}

KeepReadingPlace::KeepReadingPlace(QPlainTextEdit& memo)
    : memo_(memo), character_(TopCharacter(memo)) {}

KeepReadingPlace::~KeepReadingPlace() { ScrollToCharacter(memo_, character_); }

}  // namespace yomitor::app
