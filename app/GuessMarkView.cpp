// The guess mark on the popup's word field.
#include "app/GuessMarkView.h"

#include <QPalette>

#include "lookup/GuessMark.h"

namespace yomitor::app {

void ShowGuessMark(QLineEdit& wordField, const std::string& word, const std::string& result) {
    if (!lookup::IsGuess(word, result)) {
        // A default palette sets no colours of its own, so the field takes the inherited ones
        // again.
        wordField.setPalette(QPalette());
        wordField.setToolTip(QString());
        return;
    }
    QPalette palette = wordField.palette();
    palette.setColor(QPalette::Base, kGuessMarkColour);
    // Set along with the background, because a dark theme's light text would be hard to read on
    // amber.
    palette.setColor(QPalette::Text, Qt::black);
    wordField.setPalette(palette);
    wordField.setToolTip(QString::fromUtf8(lookup::kGuessNote));
}

}  // namespace yomitor::app
