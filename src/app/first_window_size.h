#pragma once

// A window's width and height in the desktop's logical pixels.
struct WindowExtent {
    int width = 0;
    int height = 0;

    bool operator==(const WindowExtent&) const = default;
};

// The size the window first opens at: `wanted` where the screen's available
// area holds it, otherwise as much of it as that area holds, and never less
// than the window's `minimum`, below which its layout cannot show every
// text whole.
WindowExtent first_window_size(WindowExtent wanted, WindowExtent minimum, WindowExtent available);
