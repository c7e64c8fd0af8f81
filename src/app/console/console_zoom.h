#pragma once

#include <functional>

#include "app/console/console_styles.h"

// The console's font size for the session, a point at a time within the
// styles' bounds; the debug style keeps its share of it.
class ConsoleZoom {
  public:
    // `restyled` follows every change of the styles' size.
    ConsoleZoom(ConsoleStyles& styles, std::function<void()> restyled);

    // By `points`, negative zooming out.
    void zoom_by(double points);
    void reset();

  private:
    void set_point_size(double point_size);

    ConsoleStyles& styles_;
    std::function<void()> restyled_;
};
