#include <QApplication>
#include <QWidget>

#include "app/tressil_mip_client.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tressil-client");
    QApplication::setDesktopFileName("tressil-client");
    QWidget window;
    TressilMIPClient client(&window);
    window.show();
    return QApplication::exec();
}
