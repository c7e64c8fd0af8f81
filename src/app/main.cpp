#include <QApplication>
#include <QWidget>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/tressil_mip_client.h"
#include "build_config.h"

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
    window.show();
    return QApplication::exec();
}
