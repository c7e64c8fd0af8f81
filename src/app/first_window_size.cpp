/*
 * Fits sizes and positions with integer arithmetic, each axis apart; the framed version hands the
 * part inside the frame to the plain one.
 */
#include "app/first_window_size.h"

#include <algorithm>

WindowExtent first_window_size(WindowExtent wanted, WindowExtent minimum, WindowExtent available) {
    const auto fit = [](int want, int least, int room) {
        // The minimum is applied last and so wins over the room: want 900, least 600, room 500
        // gives 600.
        return std::max(least, std::min(want, room));
    };
    return {fit(wanted.width, minimum.width, available.width),
            fit(wanted.height, minimum.height, available.height)};
}

DesktopArea framed_window_place(DesktopArea frame, FrameMargins margins, WindowExtent minimum,
                                DesktopArea available) {
    const int across = margins.left + margins.right;
    const int down = margins.top + margins.bottom;
    // The margins come off the room too, because `minimum` counts the inside only.
    const WindowExtent inside =
        first_window_size({frame.extent.width - across, frame.extent.height - down}, minimum,
                          {available.extent.width - across, available.extent.height - down});
    const WindowExtent framed{inside.width + across, inside.height + down};
    // The top left corner stays in the area when the window is larger than it.
    const auto place = [](int at, int size, int area_at, int area_size) {
        // At 1500, a size of 800 in an area from 0 to 1920 moves to 1120.
        return std::max(area_at, std::min(at, area_at + area_size - size));
    };
    return {place(frame.x, framed.width, available.x, available.extent.width),
            place(frame.y, framed.height, available.y, available.extent.height), framed};
}
