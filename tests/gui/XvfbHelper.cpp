// A second X client for the real-window test: prints the clipboard's text,
// to see what the memo holds after Ctrl+A, Ctrl+C.
//   xvfb_helper clipboard
#include <QApplication>
#include <QClipboard>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2 || args[1] != QStringLiteral("clipboard")) {
        std::fprintf(stderr, "usage: xvfb_helper clipboard\n");
        return 2;
    }
    std::printf("%s", QGuiApplication::clipboard()->text().toUtf8().constData());
    return 0;
}
