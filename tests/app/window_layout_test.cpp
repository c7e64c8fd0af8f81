// The window at every size from its minimum up, at the default font and one
// half again as large: each text shows whole, no widget covers another, and
// only the status panel scrolls. CTest runs this program again at device
// pixel ratios 1.5 and 2 (QT_SCALE_FACTOR).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/console/console_view.h"
#include "app/tressil_mip_client.h"
#include "app/value_label.h"
#include "support/qt_printers.h"

namespace {

// The widest texts each label shows in normal play; longer panel values
// are elided by design, with the whole value in a tooltip.
const std::pair<const char*, const char*> widest_texts[] = {
    {"labels.class", "Class: Necromancer"},
    {"labels.team", "Team: Crimson Legion"},
    {"labels.level", "Level: 100"},
    {"labels.credits", "Credits: 9999999"},
    {"labels.kills", "Kills: 99999"},
    {"labels.deaths", "Deaths: 99999"},
    {"area_label", "Area: Shadowfen Marsh"},
    {"room_label", "Room: Hall of Kings"},
    {"war_label", "Status: Announced"},
    {"war_timer", "Duration: 999:59"},
    {"hunt_label", "Hunting: Bartholomew"},
    {"hunted_label", "Hunted by: Bartholomew"},
    {"items_labels.heals", "Heals: 99 [100]"},
    {"items_labels.wands", "Wands: 99 [100]"},
    {"items_labels.teleports", "Teleports: 99 [100]"},
    {"items_labels.poison_globs", "Poison Globs: 99 [100]"},
    {"autoheal_label", "Autoheal: OFF"},
    {"brief_label", "Brief: OFF"},
    {"combat_brief_label", "Combat Brief: OFF"},
    {"hp_text", "00000/00000"},
    {"sp_text", "00000/00000"},
};

// "A few console rows": what a player needs to follow the game.
constexpr int console_rows_kept = 3;

struct LayoutCase {
    const char* name;
    // 0 by 0 stands for the window's minimum size.
    QSize size;
    double font_scale;
    // The desktop's font changes while the window is open.
    bool font_changes_later = false;
};

void PrintTo(const LayoutCase& layout, std::ostream* os) {
    *os << layout.name;
}

std::string case_name(const testing::TestParamInfo<LayoutCase>& info) {
    return info.param.name;
}

// The application's font, scaled for one test and given back after it.
class ScaledAppFont {
  public:
    explicit ScaledAppFont(double scale) : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setPointSizeF(saved_.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~ScaledAppFont() { QApplication::setFont(saved_); }
    ScaledAppFont(const ScaledAppFont&) = delete;
    ScaledAppFont& operator=(const ScaledAppFont&) = delete;

  private:
    QFont saved_;
};

// The widgets a person sees and reads; frames that only hold others are
// left out.
bool is_shown_leaf(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const ValueLabel*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QProgressBar*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const ConsoleView*>(widget) != nullptr ||
           qobject_cast<const QGroupBox*>(widget) != nullptr ||
           qobject_cast<const QScrollBar*>(widget) != nullptr;
}

std::string describe(const QWidget* widget) {
    const QString name = widget->objectName();
    if (!name.isEmpty()) {
        return name.toStdString();
    }
    return std::string(widget->metaObject()->className()) + " of " +
           describe(widget->parentWidget());
}

// A widget's place in the window; `cut` is what of it its ancestors hide.
// Only a scroll area's viewport may hide part of a widget, and `scrolled`
// is that viewport, so widgets within it are compared where they lie in it.
struct Placement {
    const QWidget* widget;
    QRect whole;
    QRect shown;
    const QWidget* scrolled;
};

Placement place(const QWidget* widget, const QWidget* window) {
    Placement placement{
        widget, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()), {}, nullptr};
    placement.shown = placement.whole;
    for (const QWidget* above = widget->parentWidget(); above != nullptr && above != window;
         above = above->parentWidget()) {
        const QRect area(above->mapTo(window, QPoint(0, 0)), above->size());
        if (placement.scrolled == nullptr && !area.contains(placement.shown) &&
            qobject_cast<const QAbstractScrollArea*>(above->parentWidget()) != nullptr) {
            placement.scrolled = above;
        }
        placement.shown &= area;
    }
    placement.shown &= window->rect();
    return placement;
}

class WindowLayout : public testing::TestWithParam<LayoutCase> {
  protected:
    WindowLayout() {
        window->show();
        for (const auto& [name, text] : widest_texts) {
            find<ValueLabel>(name)->set_text(text);
        }
        if (GetParam().font_changes_later) {
            QApplication::processEvents();
            font.emplace(GetParam().font_scale);
            // The new font reaches the widgets in posted events, which
            // then ask for a new layout.
            QApplication::processEvents();
        }
        QSize size = GetParam().size;
        if (size.isEmpty()) {
            size = window->minimumSize();
        }
        window->resize(size);
        QApplication::processEvents();
    }

    template <typename W = QWidget>
    W* find(const char* name) const {
        W* widget = window->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << "no widget named " << name;
        return widget;
    }

    std::vector<Placement> shown_leaves() const {
        std::vector<Placement> leaves;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisibleTo(window.get()) && is_shown_leaf(widget)) {
                leaves.push_back(place(widget, window.get()));
            }
        }
        return leaves;
    }

    std::optional<ScaledAppFont> font =
        GetParam().font_changes_later
            ? std::optional<ScaledAppFont>()
            : std::optional<ScaledAppFont>(std::in_place, GetParam().font_scale);
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TressilMIPClient client{window.get()};
};

TEST_P(WindowLayout, TakesTheSizeItIsGiven) {
    const QSize asked = GetParam().size;
    if (!asked.isEmpty()) {
        EXPECT_EQ(window->size(), asked) << "the window's minimum is " << window->minimumWidth()
                                         << "x" << window->minimumHeight();
    }
    EXPECT_LE(window->minimumWidth(), 800);
    EXPECT_LE(window->minimumHeight(), 480);
}

TEST_P(WindowLayout, EveryTextShowsWhole) {
    for (const Placement& leaf : shown_leaves()) {
        const QWidget* widget = leaf.widget;
        const QFontMetricsF metrics(widget->font());
        const QRect room = widget->contentsRect();
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* value = qobject_cast<const ValueLabel*>(widget)) {
            text = value->text();
            EXPECT_EQ(value->shown_text(), text) << describe(widget);
        } else if (qobject_cast<const QAbstractButton*>(widget) != nullptr ||
                   qobject_cast<const QGroupBox*>(widget) != nullptr ||
                   qobject_cast<const QLineEdit*>(widget) != nullptr) {
            // The style knows what frames, indicators and padding a whole
            // text needs around it.
            const QSize needed = widget->minimumSizeHint();
            EXPECT_GE(widget->width(), needed.width()) << describe(widget);
            EXPECT_GE(widget->height(), needed.height()) << describe(widget);
            continue;
        } else {
            continue;
        }
        EXPECT_LE(metrics.horizontalAdvance(text), room.width())
            << describe(widget) << " showing " << text.toStdString();
        EXPECT_LE(metrics.height(), room.height()) << describe(widget);
    }
}

TEST_P(WindowLayout, NothingCoversAnythingElse) {
    const std::vector<Placement> leaves = shown_leaves();
    for (const Placement& leaf : leaves) {
        if (leaf.scrolled == nullptr) {
            EXPECT_EQ(leaf.shown, leaf.whole) << describe(leaf.widget) << " is cut";
        }
    }
    for (auto a = leaves.begin(); a != leaves.end(); ++a) {
        for (auto b = a + 1; b != leaves.end(); ++b) {
            if (a->widget->isAncestorOf(b->widget) || b->widget->isAncestorOf(a->widget)) {
                continue;
            }
            const bool same_scroll = a->scrolled != nullptr && a->scrolled == b->scrolled;
            const QRect overlap = same_scroll ? a->whole & b->whole : a->shown & b->shown;
            EXPECT_TRUE(overlap.isEmpty())
                << describe(a->widget) << " and " << describe(b->widget) << " share "
                << overlap.width() << "x" << overlap.height();
        }
    }
}

TEST_P(WindowLayout, ConsoleKeepsRowsAndPanelItsWidth) {
    const auto* console = find<ConsoleView>("output");
    EXPECT_GE(console->viewport()->height(), console_rows_kept * console->styles().row_height());
    EXPECT_EQ(find("status_panel")->width(), 300);
}

// What the panel's viewport cuts off, its scroll bar reaches.
TEST_P(WindowLayout, PanelScrollsToEveryLabel) {
    const auto* scroll = find<QScrollArea>("status_scroll");
    ASSERT_NE(scroll, nullptr);
    const int hidden = find("status_panel")->height() - scroll->viewport()->height();
    const QScrollBar* bar = scroll->verticalScrollBar();
    EXPECT_EQ(bar->isVisibleTo(window.get()), hidden > 0);
    EXPECT_EQ(bar->maximum(), std::max(hidden, 0));
}

TEST_P(WindowLayout, BarGroupsCentredInTheirHalves) {
    const QWidget* hp_group = find("hp_bar")->parentWidget();
    const QWidget* sp_group = find("sp_bar")->parentWidget();
    const double row_width = hp_group->parentWidget()->width();
    const QRectF hp = hp_group->geometry();
    const QRectF sp = sp_group->geometry();
    EXPECT_NEAR(hp.center().x(), row_width / 4, 2);
    EXPECT_NEAR(sp.center().x(), row_width * 3 / 4, 2);
}

const LayoutCase layout_cases[] = {
    {"Default1200x800", {1200, 800}, 1.0},
    {"Default1000x600", {1000, 600}, 1.0},
    {"Default1920x520", {1920, 520}, 1.0},
    {"Default800x480", {800, 480}, 1.0},
    {"DefaultMinimum", {}, 1.0},
    {"Larger1200x800", {1200, 800}, 1.5},
    {"Larger1000x600", {1000, 600}, 1.5},
    {"Larger1920x520", {1920, 520}, 1.5},
    {"Larger800x480", {800, 480}, 1.5},
    {"LargerMinimum", {}, 1.5},
    {"GrownLater1200x800", {1200, 800}, 1.5, true},
    {"GrownLater1920x520", {1920, 520}, 1.5, true},
    {"GrownLater800x480", {800, 480}, 1.5, true},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLayout, testing::ValuesIn(layout_cases), case_name);

}  // namespace
