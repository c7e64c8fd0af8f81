/*
 * Builds the column from two tables: each row of panel_groups becomes a titled box, filled with
 * the labels of the panel_rows that name its group. The constructor files each label in labels_
 * under its enum value, and label() and show_text() look it up there.
 */
#include "app/status_panel.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "app/theme.h"
#include "app/value_label.h"
#include "app/widget_names.h"

namespace {

// A titled group whose labels sit 10 px from its sides and 2 px apart from
// their neighbours above and below.
QGroupBox* label_group(const PanelGroupRow& row) {
    auto* group = new QGroupBox(qt_text(row.title));
    name_widget(group, row.object_name, row.title);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->setSpacing(4);
    return group;
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent) {
    use_theme_colours(this);
    setFixedWidth(fixed_width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 5, 0, 5);
    column->setSpacing(10);
    for (const PanelGroupRow& group_row : panel_groups) {
        QGroupBox* group = label_group(group_row);
        // The whole table is scanned for each group, so rows need not be sorted by group; within a
        // box they keep the table's order.
        for (const PanelRow& row : panel_rows) {
            if (row.group != group_row.group) {
                continue;
            }
            auto* label = new ValueLabel(row.initial_text);
            describe_widget(label, row.object_name, row.purpose);
            group->layout()->addWidget(label);
            labels_.at(static_cast<std::size_t>(row.label)) = label;
        }
        column->addWidget(group);
    }
    // Takes up the spare height, so the groups stay together at the top.
    column->addStretch(1);
}

ValueLabel* StatusPanel::label(PanelLabel which) const {
    // Null for a value that no row of a listed group carries; show_text() needs one that has a
    // label.
    return labels_.at(static_cast<std::size_t>(which));
}

void StatusPanel::show_text(PanelLabel which, std::string_view text) {
    label(which)->set_text(text);
}
