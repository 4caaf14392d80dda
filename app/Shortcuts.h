// The keyboard: Page Up and Page Down page the reading memo as "↑前頁" and
// "次頁↓" do, Ctrl+O opens a document, Ctrl+Plus and Ctrl+Minus step the
// font size (so does Ctrl with the mouse wheel over the reading memo),
// Escape hides the popup, and Ctrl+Enter with the caret in a word looks it
// up as a click on it would (Enter breaks the line, as in any editor). Each
// key presses the control it stands for, so it does exactly what that
// control does; the tooltips name the keys.
#pragma once

namespace yomitor::app {

class TForm1;
class TForm2;

void InstallMainWindowKeys(TForm1& form);
void InstallPopupKeys(TForm2& popup);

}  // namespace yomitor::app
