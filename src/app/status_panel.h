#pragma once

#include <QWidget>
#include <array>
#include <string_view>

#include "game/panel_labels.h"

class ValueLabel;

// The status panel: a column of fixed width holding the titled groups of
// labels that panel_rows lists, each label found by its PanelLabel.
class StatusPanel : public QWidget {
  public:
    static constexpr int fixed_width = 300;

    explicit StatusPanel(QWidget* parent = nullptr);

    ValueLabel* label(PanelLabel which) const;
    void show_text(PanelLabel which, std::string_view text);

  private:
    std::array<ValueLabel*, panel_label_count> labels_{};
};
