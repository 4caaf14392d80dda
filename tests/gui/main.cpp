// Runs every window test class in one application.
#include <QApplication>

// Creates the one QApplication the window tests share, then calls the runners in list order with
// the same command line and adds up what they return. A new test class needs both a declaration
// here and an entry in the list in main.
int RunMainWindowTest(int argc, char** argv);
int RunPopupTest(int argc, char** argv);
int RunDocumentAndHistoryTest(int argc, char** argv);
int RunVoiceWindowTest(int argc, char** argv);
int RunOpenFromOutsideTest(int argc, char** argv);
int RunGuessMarkTest(int argc, char** argv);
int RunWordBookWindowTest(int argc, char** argv);
int RunPopupPlaceTest(int argc, char** argv);
int RunPopupWordFieldTest(int argc, char** argv);
int RunKeyboardTest(int argc, char** argv);
int RunReadingPlaceTest(int argc, char** argv);
int RunCaptionFitTest(int argc, char** argv);
int RunStatesTest(int argc, char** argv);
int RunContextClickTest(int argc, char** argv);
int RunWordMarksWindowTest(int argc, char** argv);
int RunReadingMemoTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int failures = 0;
    const auto runs = {
        RunMainWindowTest,      RunPopupTest,        RunDocumentAndHistoryTest, RunVoiceWindowTest,
        RunOpenFromOutsideTest, RunGuessMarkTest,    RunWordBookWindowTest,     RunPopupPlaceTest,
        RunPopupWordFieldTest,  RunKeyboardTest,     RunReadingPlaceTest,       RunCaptionFitTest,
        RunStatesTest,          RunContextClickTest, RunWordMarksWindowTest,    RunReadingMemoTest,
    };
    // A runner with failures does not stop the later ones.
    for (auto run : runs) failures += run(argc, argv);
    // The sum is folded to 0 or 1 because a POSIX exit status keeps only its low eight bits: 256
    // failures returned as they are would read as success.
    return failures == 0 ? 0 : 1;
}
