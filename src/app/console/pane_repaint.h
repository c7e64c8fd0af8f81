#pragma once

#include <cstdint>
#include <optional>

// What a pane of the console paints again when text was appended since it
// was last shown. Its pixels move up by `scroll_rows` rows and the rows from
// `first_row` to its bottom are painted again; the rows above stay as drawn.
// A first row of 0 paints the whole pane, with nothing moved.
struct PaneRepaint {
    std::uint64_t scroll_rows = 0;
    std::uint64_t first_row = 0;

    auto operator<=>(const PaneRepaint&) const = default;

    // `pane_rows`: the rows the pane shows, a part row at its bottom counted.
    // `rows_moved`: how far its top row moved down, if known. `first_changed`:
    // the first row, after the move, whose text may differ from what was
    // drawn (the first row of the line that was still open).
    static PaneRepaint plan(std::uint64_t pane_rows, std::optional<std::uint64_t> rows_moved,
                            std::uint64_t first_changed);
};
