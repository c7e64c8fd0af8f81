#include "app/app_icon.h"

#include <QDir>
#include <QString>

QIcon app_icon() {
    // The resources hold one PNG per size, rendered from the same SVG as the
    // installed icons; naming none here keeps the sizes listed in one place.
    QIcon icon;
    const QDir sizes(":/icon");
    for (const QString& file : sizes.entryList(QDir::Files)) {
        icon.addFile(sizes.filePath(file));
    }
    return icon;
}
