#include "app/console/pane_repaint.h"

#include <algorithm>

PaneRepaint PaneRepaint::plan(std::uint64_t pane_rows, std::optional<std::uint64_t> rows_moved,
                              std::uint64_t first_changed) {
    if (!rows_moved || *rows_moved >= pane_rows) {
        return {0, 0};
    }
    // A glyph may reach a little into the row above its own: that row is
    // painted again with it.
    const std::uint64_t reach = first_changed > 0 ? first_changed - 1 : 0;
    // The rows the move uncovers are always painted.
    return {*rows_moved, std::min(reach, pane_rows - *rows_moved)};
}
