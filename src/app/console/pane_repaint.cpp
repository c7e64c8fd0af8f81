#include "app/console/pane_repaint.h"

#include <algorithm>

PaneRepaint PaneRepaint::plan(std::uint64_t pane_rows, std::optional<std::uint64_t> rows_moved,
                              std::uint64_t first_changed) {
    if (!rows_moved || *rows_moved >= pane_rows) {
        return {0, 0};
    }
    // The rows the move uncovers are new too.
    const std::uint64_t first_new = std::min(first_changed, pane_rows - *rows_moved);
    if (first_new >= pane_rows) {
        return {0, pane_rows};
    }
    // A glyph may reach a little into the row above its own: that row is
    // painted again with the new ones.
    const std::uint64_t first = first_new > 0 ? first_new - 1 : 0;
    return first == 0 ? PaneRepaint{0, 0} : PaneRepaint{*rows_moved, first};
}
