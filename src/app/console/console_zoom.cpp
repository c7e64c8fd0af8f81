/*
 * Changes the font size by replacing the shared styles with ones built at a size clamped to their
 * bounds, then calls back.
 */
#include "app/console/console_zoom.h"

#include <algorithm>
#include <utility>

ConsoleZoom::ConsoleZoom(ConsoleStyles& styles, std::function<void()> restyled)
    : styles_(styles), restyled_(std::move(restyled)) {}

void ConsoleZoom::zoom_by(double points) {
    set_point_size(styles_.point_size() + points);
}

void ConsoleZoom::reset() {
    set_point_size(ConsoleStyles::default_point_size);
}

void ConsoleZoom::set_point_size(double point_size) {
    point_size = std::clamp(point_size, ConsoleStyles::smallest_point_size,
                            ConsoleStyles::largest_point_size);
    // A zoom past a bound clamps to the size already in use and ends here, as does a zoom by 0, so
    // nothing is rebuilt.
    if (point_size == styles_.point_size()) {
        return;
    }
    // The styles are replaced in place and keep their address, so GlyphTiles::use tells the change
    // by the point size. The callback comes after, when the new size can be read.
    styles_ = ConsoleStyles(point_size);
    restyled_();
}
