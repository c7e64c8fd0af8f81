#pragma once

// A window's width and height in the desktop's logical pixels.
struct WindowExtent {
    int width = 0;
    int height = 0;

    bool operator==(const WindowExtent&) const = default;
};

// A rectangle on the desktop: its top left corner and its extent.
struct DesktopArea {
    int x = 0;
    int y = 0;
    WindowExtent extent;

    bool operator==(const DesktopArea&) const = default;
};

// What a window manager's frame adds on each side of a window.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const FrameMargins&) const = default;
};

// The size the window first opens at: `wanted` where the screen's available
// area holds it, otherwise as much of it as that area holds, and never less
// than the window's `minimum`, below which its layout cannot show every
// text whole.
WindowExtent first_window_size(WindowExtent wanted, WindowExtent minimum, WindowExtent available);

// Where a window goes once its frame is known: `frame` is the framed
// window's place (its top left corner and its extent, frame included). It is
// shrunk until, frame included, it fits the available area (never below the
// `minimum` inside) and moved into that area; a frame that fits already is
// returned as it is.
DesktopArea framed_window_place(DesktopArea frame, FrameMargins margins, WindowExtent minimum,
                                DesktopArea available);
