"""The real client's first window under a real window manager (openbox).

Starts openbox and the client on the X server it is given, and reads every
widget's place on the screen as a screen reader does, over AT-SPI: once the
window manager has framed the window, the frame and every widget that shows
lie within the screen's work area, the command line among them.

Usage: window_manager_test.py <client>   (run by window_manager_test.sh)
"""

import os
import re
import subprocess
import sys
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from screen_reader_test import PATIENCE, app_of, wait_for  # noqa: E402

CLIENT = sys.argv.pop(1) if __name__ == "__main__" else None


def x_property(*args):
    return subprocess.run(["xprop", *args], capture_output=True, text=True, timeout=10).stdout


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text.split("=", 1)[-1])]


def work_area():
    """The first desktop's work area as (x, y, width, height)."""
    found = numbers(x_property("-root", "_NET_WORKAREA"))
    return tuple(found[:4]) if len(found) >= 4 else None


def framed_window(window_id):
    """The client window with its frame as (x, y, width, height), or None
    while the window manager has not framed it."""
    extents = numbers(x_property("-id", window_id, "_NET_FRAME_EXTENTS"))
    if len(extents) != 4:
        return None
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True,
                          timeout=10).stdout
    value = {key: int(number) for key, number in
             re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    left, right, top, bottom = extents
    return (value["Absolute upper-left X"] - left, value["Absolute upper-left Y"] - top,
            value["Width"] + left + right, value["Height"] + top + bottom)


def within(rect, area):
    x, y, width, height = rect
    ax, ay, awidth, aheight = area
    return ax <= x and ay <= y and x + width <= ax + awidth and y + height <= ay + aheight


def shown_widgets(app):
    """(description, rect) of every widget that shows something. What a
    scroll pane holds shows through it, so the pane stands for it."""
    found = []

    def visit(node, under_scroll_pane):
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            return
        if not under_scroll_pane:
            box = node.get_extents(Atspi.CoordType.SCREEN)
            if box.width > 0 and box.height > 0:
                what = "%s %r" % (node.get_role_name(), node.get_name())
                found.append((what, (box.x, box.y, box.width, box.height)))
        inside = under_scroll_pane or node.get_role() == Atspi.Role.SCROLL_PANE
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                visit(child, inside)

    visit(app, False)
    return found


class FirstWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        wait_for("openbox to manage the screen",
                 lambda: "window id" in x_property("-root", "_NET_SUPPORTING_WM_CHECK"))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        cls.client = subprocess.Popen([CLIENT], env=env)
        cls.window_id = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tressil MUD"],
            capture_output=True, text=True, timeout=PATIENCE).stdout.split()[0]
        cls.app = wait_for("the client on the accessibility bus", lambda: app_of(cls.client))

    @classmethod
    def tearDownClass(cls):
        cls.client.terminate()
        cls.client.wait(timeout=PATIENCE)
        cls.manager.terminate()
        cls.manager.wait(timeout=PATIENCE)

    def test_the_frame_and_every_widget_are_on_the_screen(self):
        area = work_area()
        self.assertIsNotNone(area, "openbox set no work area")
        # The window may be fitted a moment after it was framed: what is
        # checked is what holds once it is.
        def fitted():
            frame = framed_window(self.window_id)
            return frame is not None and within(frame, area) and all(
                within(rect, area) for _, rect in shown_widgets(self.app))

        try:
            wait_for("the window to fit the screen", fitted)
        except AssertionError:
            off = [what + " at %r" % (rect,) for what, rect in shown_widgets(self.app)
                   if not within(rect, area)]
            self.fail("frame %r, work area %r; off the screen: %s" %
                      (framed_window(self.window_id), area, off))
        shown = [what for what, _ in shown_widgets(self.app)]
        self.assertIn("text 'Command'", shown)
        self.assertIn("push button 'Connect to Tressil'", shown)


if __name__ == "__main__":
    unittest.main(verbosity=2)
