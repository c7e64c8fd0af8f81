/*
 * Fits width and height separately, the minimum applied last so that it wins: wanted 800, minimum
 * 500, room 400 gives 500.
 */
#include "app/first_window_size.h"

#include <algorithm>

WindowExtent first_window_size(WindowExtent wanted, WindowExtent minimum, WindowExtent available) {
    const auto fit = [](int want, int least, int room) {
        return std::max(least, std::min(want, room));
    };
    return {fit(wanted.width, minimum.width, available.width),
            fit(wanted.height, minimum.height, available.height)};
}
