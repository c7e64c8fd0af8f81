// Prints when pixels change on an X display, and types keys when told, all
// timed by CLOCK_MONOTONIC: the clock a benchmark's scripted server notes
// its sends by, so the two can be set side by side.
//
// Reads commands, one a line, on standard input:
//   watch         reports what is drawn anywhere on the screen (the root
//                 window and everything in it), from now on
//   key KEYSYM    types the key (press and release), as a person would
//   quit
// and prints, one a line:
//   damage NS X Y W H   pixels changed in that rectangle of the screen
//   key NS              just before the key went to the X server
// where NS is the time in nanoseconds. Each drawing request is reported as
// the X server carries it out (raw rectangles), so the first one after a
// send is the first pixel of what the send brought.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

namespace {

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

class Watch {
  public:
    explicit Watch(Display* display) : display_(display) {}

    bool start() {
        int error_base = 0;
        if (XDamageQueryExtension(display_, &damage_event_, &error_base) == 0) {
            std::fprintf(stderr, "x11_damage_watch: the X server has no DAMAGE extension\n");
            return false;
        }
        int major = 0;
        int minor = 0;
        int event_base = 0;
        if (XTestQueryExtension(display_, &event_base, &error_base, &major, &minor) == 0) {
            std::fprintf(stderr, "x11_damage_watch: the X server has no XTEST extension\n");
            return false;
        }
        return true;
    }

    // False on "quit" or the end of the input.
    bool command(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "watch") {
            // The root window's damage holds every window's drawing within it.
            XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
            XFlush(display_);
            std::printf("watching\n");
        } else if (verb == "key") {
            std::string name;
            words >> name;
            type(name);
        } else if (verb == "quit") {
            return false;
        }
        std::fflush(stdout);
        return true;
    }

    void take_events() {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == damage_event_ + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                std::printf("damage %lld %d %d %d %d\n", monotonic_ns(), damage.area.x,
                            damage.area.y, damage.area.width, damage.area.height);
            }
        }
        std::fflush(stdout);
    }

  private:
    void type(const std::string& name) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
        if (code == 0) {
            std::printf("no key %s\n", name.c_str());
            return;
        }
        std::printf("key %lld\n", monotonic_ns());
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

    Display* display_;
    int damage_event_ = 0;
};

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_damage_watch: cannot open the display\n");
        return 1;
    }
    Watch watch(display);
    if (!watch.start()) {
        return 1;
    }
    std::string pending;
    for (;;) {
        pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // Events Xlib has read already wait in its queue, not on the socket.
        watch.take_events();
        if (::poll(sources, 2, -1) < 0) {
            continue;
        }
        watch.take_events();
        if ((sources[1].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!watch.command(line)) {
                XCloseDisplay(display);
                return 0;
            }
        }
    }
    XCloseDisplay(display);
    return 0;
}
