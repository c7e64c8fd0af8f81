// What the console's frames leave on the screen: pixels moved up and only
// the rows that changed painted again must show exactly what painting the
// whole console afresh shows, whatever else is going on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/console/console_view.h"
#include "support/wait.h"

namespace {

using enum ColourTag;

// Records the rectangles the viewport is asked to paint.
class PaintLog : public QObject {
  public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        }
        return false;
    }
    std::vector<QRect> rects;
};

// Empty when the images are the same; else where they first differ.
std::string difference(const QImage& shown, const QImage& afresh) {
    if (shown.size() != afresh.size()) {
        return "sizes " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
               " and " + std::to_string(afresh.width()) + "x" + std::to_string(afresh.height());
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != afresh.pixel(x, y)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

// A console on a window of its own on the offscreen platform, whose window
// holds the pixels its frames left there.
class ShownConsole {
  public:
    explicit ShownConsole(ScrollbackLimits limits) : view(nullptr, limits) {
        view.resize(420, 260);
        view.show();
        settle();
        view.viewport()->installEventFilter(&paints);
        view.verticalScrollBar()->installEventFilter(&bar_paints);
    }

    // The appends shown and painted.
    void settle() {
        EXPECT_TRUE(wait_until([this] { return !view.frame_pending(); }));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // What the window holds where the widget is, in device pixels. The
    // offscreen platform's window is its backing store's image, read whole:
    // its grabs are cut at the window's logical size, which leaves out
    // most of it at a device pixel ratio of 2.
    QImage on_screen(const QWidget* widget) const {
        const QRect logical(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        QPaintDevice* device = view.backingStore()->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image) {
            return view.screen()
                ->grabWindow(view.winId(), logical.x(), logical.y(), logical.width(),
                             logical.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        }
        const QImage& window = *static_cast<QImage*>(device);
        const qreal ratio = window.devicePixelRatio();
        QImage part = window
                          .copy(QRectF(logical.left() * ratio, logical.top() * ratio,
                                       logical.width() * ratio, logical.height() * ratio)
                                    .toAlignedRect())
                          .convertToFormat(QImage::Format_RGB32);
        part.setDevicePixelRatio(ratio);
        return part;
    }
    // Empty once what the window holds where the widget is matches the
    // widget painted afresh; else how they differ when time is up. Waits
    // for paints that are still to come.
    std::string difference_left(QWidget* widget) const {
        std::string left;
        wait_until(
            [&] {
                left = difference(on_screen(widget), painted_afresh(widget));
                return left.empty();
            },
            std::chrono::seconds(2));
        return left;
    }
    // The widget painted whole, afresh.
    static QImage painted_afresh(QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    ConsoleView view;
    PaintLog paints;
    PaintLog bar_paints;
};

void add_lines(ConsoleView& view, int count, const std::string& text = "a line of the stream ") {
    const ConsoleView::Batch batch(view);
    static int added = 0;
    for (int i = 0; i < count; ++i, ++added) {
        view.append_text(text + std::to_string(added) + "\n", added % 3 == 0 ? white : green);
    }
}

void add_text(ConsoleView& view, const std::string& text, ColourTag tag = yellow) {
    const ConsoleView::Batch batch(view);
    view.append_text(text, tag);
}

// Lines arrive while a frame is due: a paint of part of the viewport comes
// before the frame that shows them.
void lines_painted_before_their_frame(ConsoleView& view) {
    add_lines(view, 1);
    add_lines(view, 2);
    view.viewport()->repaint(
        view.viewport()->rect().adjusted(0, view.viewport()->height() / 2, 0, 0));
}

struct Step {
    const char* what;
    std::function<void(ConsoleView&)> act;
};

const std::string long_words =
    "Someone swings a rusty blade and misses you by a hair, then again, and again ";

TEST(ConsoleRepaint, FramesLeaveWhatAWholeRepaintShows) {
    const struct {
        const char* name;
        ScrollbackLimits limits;
        std::vector<Step> steps;
    } cases[] = {
        {"a_few_lines_at_a_time",
         {},
         {{"a screenful", [](ConsoleView& v) { add_lines(v, 30); }},
          {"one line", [](ConsoleView& v) { add_lines(v, 1); }},
          {"three lines", [](ConsoleView& v) { add_lines(v, 3); }},
          {"a paint between lines and their frame", lines_painted_before_their_frame},
          {"more than a screenful", [](ConsoleView& v) { add_lines(v, 40); }},
          {"two lines", [](ConsoleView& v) { add_lines(v, 2); }}}},
        {"an_open_line_grows",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 20); }},
          {"a prompt", [](ConsoleView& v) { add_text(v, "HP 40/40 > "); }},
          {"more of it", [](ConsoleView& v) { add_text(v, "look", white); }},
          {"its end and a line", [](ConsoleView& v) { add_text(v, "\nYou see a door.\n"); }}}},
        {"wrapped_lines_arrive_in_pieces",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 20); }},
          {"a wrapping start", [](ConsoleView& v) { add_text(v, long_words + long_words); }},
          {"more rows of it", [](ConsoleView& v) { add_text(v, long_words + long_words, red); }},
          {"its end", [](ConsoleView& v) { add_text(v, long_words + "\n", cyan); }},
          {"a wrapped line", [](ConsoleView& v) { add_lines(v, 1, long_words + long_words); }}}},
        {"short_lines_after_long_ones",
         {},
         {{"long lines", [](ConsoleView& v) { add_lines(v, 20, long_words + long_words); }},
          {"a short line", [](ConsoleView& v) { add_lines(v, 1); }},
          {"a few short lines", [](ConsoleView& v) { add_lines(v, 4); }},
          {"a screenful of them", [](ConsoleView& v) { add_lines(v, 40); }}}},
        {"the_split_view",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 60); }},
          {"scrolled back", [](ConsoleView& v) { v.scroll_by_rows(-20); }},
          {"two lines", [](ConsoleView& v) { add_lines(v, 2); }},
          {"a paint between lines and their frame", lines_painted_before_their_frame},
          {"an open line", [](ConsoleView& v) { add_text(v, "HP 40/40 > "); }},
          {"a line", [](ConsoleView& v) { add_lines(v, 1); }},
          {"back to the end", [](ConsoleView& v) { v.follow_end(); }},
          {"one more line", [](ConsoleView& v) { add_lines(v, 1); }}}},
        {"the_reading_pane_holds_the_open_line",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 60); }},
          {"scrolled back a little", [](ConsoleView& v) { v.scroll_by_rows(-2); }},
          {"an open line", [](ConsoleView& v) { add_text(v, "HP 40/40 > "); }},
          {"its end", [](ConsoleView& v) { add_text(v, "look\n"); }}}},
        {"a_selection_and_find_marks",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 20); }},
          {"the open line", [](ConsoleView& v) { add_text(v, "a tr"); }},
          {"a selection into it",
           [](ConsoleView& v) {
               const std::uint64_t last = v.scrollback().last_line();
               v.select({{last - 3, 2}, {last, 3}});
           }},
          {"finding what it will end in",
           [](ConsoleView& v) { EXPECT_FALSE(v.set_find_text("troll")); }},
          {"the match completed", [](ConsoleView& v) { add_text(v, "oll waits\n"); }},
          {"lines with matches", [](ConsoleView& v) { add_lines(v, 2, "the troll "); }}}},
        {"lines_dropped_at_the_bound",
         {.storage = 8192, .block = 512, .longest_line = 256},
         {{"lines", [](ConsoleView& v) { add_lines(v, 100); }},
          {"a line at a time", [](ConsoleView& v) { add_lines(v, 1); }},
          {"another", [](ConsoleView& v) { add_lines(v, 1); }},
          {"some", [](ConsoleView& v) { add_lines(v, 3); }}}},
        {"times_shown_while_lines_arrive",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 30); }},
          {"times shown", [](ConsoleView& v) { v.set_times_shown(true); }},
          {"a line", [](ConsoleView& v) { add_lines(v, 1); }},
          {"a wrapped line", [](ConsoleView& v) { add_lines(v, 1, long_words + long_words); }},
          {"an open line", [](ConsoleView& v) { add_text(v, "HP 40/40 > "); }},
          {"scrolled back", [](ConsoleView& v) { v.scroll_by_rows(-20); }},
          {"three lines", [](ConsoleView& v) { add_lines(v, 3); }},
          {"zoomed in", [](ConsoleView& v) { v.zoom_in(); }},
          {"back to the end", [](ConsoleView& v) { v.follow_end(); }},
          {"times hidden", [](ConsoleView& v) { v.set_times_shown(false); }},
          {"two lines", [](ConsoleView& v) { add_lines(v, 2); }}}},
        {"a_resize_and_a_zoom_between_lines",
         {},
         {{"lines", [](ConsoleView& v) { add_lines(v, 30); }},
          {"narrower", [](ConsoleView& v) { v.resize(300, 200); }},
          {"two lines", [](ConsoleView& v) { add_lines(v, 2, long_words); }},
          {"zoomed in", [](ConsoleView& v) { v.zoom_in(); }},
          {"a line", [](ConsoleView& v) { add_lines(v, 1); }},
          {"wider", [](ConsoleView& v) { v.resize(460, 300); }},
          {"another", [](ConsoleView& v) { add_lines(v, 1); }}}},
    };
    for (const auto& c : cases) {
        ShownConsole console(c.limits);
        for (const Step& step : c.steps) {
            step.act(console.view);
            console.settle();
            EXPECT_EQ(console.difference_left(console.view.viewport()), "")
                << c.name << ", after " << step.what;
            EXPECT_EQ(console.difference_left(console.view.verticalScrollBar()), "")
                << c.name << ", the scroll bar after " << step.what;
        }
    }
}

// The frames above would pass painting everything: a few lines must paint a
// few rows, and lines paint no further right than their text reaches.
TEST(ConsoleRepaint, LinesPaintOnlyTheRowsTheyBringAsFarAsTheirText) {
    ShownConsole console({});
    add_lines(console.view, 40);
    console.settle();
    console.paints.rects.clear();
    add_lines(console.view, 2);
    console.settle();
    ASSERT_FALSE(console.paints.rects.empty());
    const int row = console.view.styles().row_height();
    for (const QRect& rect : console.paints.rects) {
        EXPECT_LE(rect.height(), 5 * row) << "painted " << rect.height() << " pixel rows";
    }
    // Once the longer lines have gone out of sight.
    add_lines(console.view, 40, "ok ");
    console.settle();
    const int half = console.view.viewport()->width() / 2;
    for (const int lines : {40, 2}) {
        console.paints.rects.clear();
        add_lines(console.view, lines, "ok ");
        console.settle();
        ASSERT_FALSE(console.paints.rects.empty());
        for (const QRect& rect : console.paints.rects) {
            EXPECT_LT(rect.right(), half) << lines << " short lines";
        }
    }
}

// A long scroll-back's handle stays at the end as lines arrive: the bar is
// painted again only when it changes.
TEST(ConsoleRepaint, TheScrollBarIsPaintedWhenItsHandleMoves) {
    ShownConsole console({});
    add_lines(console.view, 2000);
    console.settle();
    console.bar_paints.rects.clear();
    add_lines(console.view, 5);
    console.settle();
    EXPECT_TRUE(console.bar_paints.rects.empty());
    console.view.scroll_by_rows(-200);
    console.settle();
    EXPECT_FALSE(console.bar_paints.rects.empty());
}

// A stream that brings more rows than the view holds at every frame paints
// the view whole at most once a flood period (after the first such frame,
// at once), and its newest text always shows once the stream stops.
TEST(ConsoleRepaint, AFloodPaintsTheWholeViewAtMostOnceAPeriod) {
    ShownConsole console({});
    add_lines(console.view, 100);
    console.settle();
    console.paints.rects.clear();
    QElapsedTimer clock;
    clock.start();
    for (int pass = 0; pass < 30; ++pass) {
        add_lines(console.view, 40);
        QApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    const int height = console.view.viewport()->height();
    const auto whole = std::count_if(console.paints.rects.begin(), console.paints.rects.end(),
                                     [&](const QRect& rect) { return rect.height() >= height; });
    const qint64 periods = elapsed / ConsoleRepaint::flood_period.count();
    EXPECT_LE(whole, 2 + periods) << "in " << elapsed << " ms";
    console.settle();
    EXPECT_EQ(console.difference_left(console.view.viewport()), "");
    const std::uint64_t newest = console.view.scrollback().last_line() - 1;
    EXPECT_TRUE(console.view.character_rect({newest, 0}).has_value()) << "the newest line shows";
}

}  // namespace
