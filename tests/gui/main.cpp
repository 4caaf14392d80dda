// Runs every window test class in one application.
#include <QApplication>

int RunMainWindowTest(int argc, char** argv);
int RunPopupTest(int argc, char** argv);
int RunDocumentAndHistoryTest(int argc, char** argv);
int RunVoiceWindowTest(int argc, char** argv);
int RunOpenFromOutsideTest(int argc, char** argv);
int RunGuessMarkTest(int argc, char** argv);
int RunWordBookWindowTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int failures = 0;
    for (auto run : {RunMainWindowTest, RunPopupTest, RunDocumentAndHistoryTest, RunVoiceWindowTest,
                     RunOpenFromOutsideTest, RunGuessMarkTest, RunWordBookWindowTest})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
