// window_screenshot <window id> <file.png>: saves what an X11 window shows.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

// Returns 2 for bad arguments and 1 when the grab or the save fails, so a script can tell them
// apart.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_screenshot <window id> <file.png>\n");
        return 2;
    }
    bool ok = false;
    // Base 0 lets the prefix decide, so both 0x1f and 31 name the same window.
    const WId window = QString(argv[1]).toULongLong(&ok, 0);
    if (!ok) {
        std::fprintf(stderr, "window_screenshot: not a window id: %s\n", argv[1]);
        return 2;
    }
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(argv[2], "PNG")) {
        std::fprintf(stderr, "window_screenshot: could not save %s\n", argv[2]);
        return 1;
    }
    return 0;
}
