#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/first_window_size.h"
#include "app/frame_fit.h"
#include "app/tressil_mip_client.h"
#include "build_config.h"

namespace {

WindowExtent extent_of(const QSize& size) {
    return {size.width(), size.height()};
}

// The client's size where the screen holds it; a smaller screen or a
// display scaled up gets a window that fits, command line included.
void fit_to_screen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const WindowExtent size =
        first_window_size(extent_of(window.size()), extent_of(window.minimumSizeHint()),
                          extent_of(screen->availableGeometry().size()));
    window.resize(size.width, size.height);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so --help and --version need no display.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const auto status = answer_command_line(args, std::cout, std::cerr)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("tressil-client");
    QApplication::setApplicationVersion(build_config::version);
    QApplication::setDesktopFileName(build_config::app_id);
    QApplication::setWindowIcon(app_icon());
    QWidget window;
    TressilMIPClient client(&window);
    fit_to_screen(window);
    new FrameFit(&window);
    window.show();
    return QApplication::exec();
}
