#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

// An image of a widget holds device pixels: at a device pixel ratio of 2
// (QT_SCALE_FACTOR=2) a logical pixel is two of them each way. Tests that
// look at pixels by logical coordinates go through these.
inline QRect device_rect(const QImage& image, const QRect& logical) {
    const qreal ratio = image.devicePixelRatio();
    return QRectF(logical.left() * ratio, logical.top() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}
inline QColor pixel_at(const QImage& image, const QPoint& logical) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(logical.x() * ratio + ratio / 2 - 0.5),
                            static_cast<int>(logical.y() * ratio + ratio / 2 - 0.5));
}
