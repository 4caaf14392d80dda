// The voice check box's disabled look and its reason.
#include "app/VoiceAvailability.h"

#include <QCheckBox>
#include <QPalette>

#include "files/ComponentError.h"
#include "voice/TextToSpeech.h"

namespace yomitor::app {

std::string SpeechUnavailableReason(voice::TTextToSpeech& speech) {
    try {
        speech.Speed();
        return {};
    } catch (const ComponentError& error) {
        return error.what();
    }
}

void PaintDisabledLook(QCheckBox& box) {
    QPalette palette = box.palette();
    const QColor grey(150, 150, 170);  // readable on navy, plainly not white
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(128, 128, 128));
    box.setPalette(palette);
}

void ExplainVoiceUnavailable(QCheckBox& box, const std::string& reason) {
    if (reason.empty()) {
        box.setToolTip({});
        return;
    }
    // The engine's own words stay beside the Japanese, as the voice controls'
    // captions mix the two.
    box.setToolTip(QStringLiteral("音声で読み上げられません。音声エンジンの報告: %1")
                       .arg(QString::fromLocal8Bit(reason.c_str())));
}

}  // namespace yomitor::app
