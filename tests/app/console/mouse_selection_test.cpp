#include <optional>

#include "app/console/console_view_support.h"

namespace {

// A drag held above the view scrolls it up a row at a time, and the
// selection goes on growing from where the drag started.
TEST_F(ConsoleViewFixture, ADragHeldAboveTheViewScrollsAndSelectsOn) {
    add_lines(200);
    const RowPosition top = view.reading_top();
    const TextPosition from{top.line + 2, 3};
    press(point_before(from));
    const QPoint above(20, -10);
    drag_to(above);
    ASSERT_TRUE(wait_until([&] { return view.reading_top().line + 5 <= top.line; }));
    release(above);
    const std::optional<TextRange> selected = view.selection();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->begin.line, view.reading_top().line) << "the top row in sight";
    EXPECT_EQ(selected->end, from);
}

}  // namespace
