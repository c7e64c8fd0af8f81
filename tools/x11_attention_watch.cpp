// Prints the id of each X11 window that asks the window manager for the
// user's attention (a _NET_WM_STATE message adding
// _NET_WM_STATE_DEMANDS_ATTENTION, as the desktop's urgency hint is set), so
// a test on a bare Xvfb, with no window manager to act on it, sees the ask.
// Runs until it is ended.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_attention_watch: cannot open the display\n");
        return 1;
    }
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom attention = XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    // Such messages go to the root window for whoever manages windows.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    constexpr long add = 1;
    for (;;) {
        XEvent event{};
        XNextEvent(display, &event);
        const XClientMessageEvent& message = event.xclient;
        if (event.type == ClientMessage && message.message_type == state &&
            message.data.l[0] == add &&
            (static_cast<Atom>(message.data.l[1]) == attention ||
             static_cast<Atom>(message.data.l[2]) == attention)) {
            std::printf("0x%lx\n", message.window);
            std::fflush(stdout);
        }
    }
}
