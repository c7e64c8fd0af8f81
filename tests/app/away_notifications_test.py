"""Desktop notifications of the real client for a player away from it.

Runs the built client on an X server, on a private D-Bus session where this
test owns org.freedesktop.Notifications and records every call, and plays a
scripted game server on the game's port. The window is made inactive by
moving the X input focus to the root window, as a click on another program
would. Qt takes a moment to see the window inactive; SP alone serves to
probe for that, so the other kinds are the test's own.

Usage: away_notifications_test.py <client> <x11_attention_watch>
       (run by away_notifications_test.sh)
"""

import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

CLIENT, ATTENTION_WATCH = (sys.argv.pop(1), sys.argv.pop(1)) if __name__ == "__main__" else (None, None)
GAME_PORT = 2222
# Generous: a shared machine may be slow; every wait ends as soon as its
# condition holds.
PATIENCE = 30.0
# The client's spacing of two alerts of one kind.
SPACING = 5.0

SERVICE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>
"""


def frame(body):
    return "\x1b[999z" + body + "\x1b[998z\r\n"


def wait_for(what, condition):
    """Serves D-Bus calls until `condition()` holds; fails after PATIENCE."""
    deadline = time.monotonic() + PATIENCE
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        result = condition()
        if result:
            return result
        time.sleep(0.01)
    raise AssertionError("gave up waiting for " + what)


class NotificationService:
    """Records each Notify call with the time it came."""

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.calls = []
        self.next_id = 1
        interface = Gio.DBusNodeInfo.new_for_xml(SERVICE).interfaces[0]
        self.registration = self.bus.register_object(
            "/org/freedesktop/Notifications", interface, self.on_call, None, None)
        self.owner = Gio.bus_own_name_on_connection(
            self.bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE, None, None)

    def stop(self):
        Gio.bus_unown_name(self.owner)
        self.bus.unregister_object(self.registration)

    def on_call(self, _bus, _sender, _path, _interface, method, params, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, _actions, hints, _timeout = params.unpack()
            given = replaces or self.next_id
            self.next_id += 0 if replaces else 1
            self.calls.append({"app": app, "replaces": replaces, "icon": icon,
                               "summary": summary, "body": body, "hints": hints,
                               "id": given, "at": time.monotonic()})
            invocation.return_value(GLib.Variant("(u)", (given,)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("scripted", "test", "1", "1.2")))
        else:
            invocation.return_value(None)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def root_window():
    out = subprocess.run(["xwininfo", "-root"], check=True, capture_output=True,
                         text=True).stdout
    return next(line.split()[3] for line in out.splitlines() if "Window id:" in line)


class AwayNotifications(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.service = NotificationService()
        cls.listener = socket.create_server(("127.0.0.1", GAME_PORT))
        cls.attention_log = tempfile.TemporaryFile()
        cls.attention = subprocess.Popen([ATTENTION_WATCH], stdout=cls.attention_log)
        runtime = tempfile.mkdtemp()
        os.chmod(runtime, 0o700)
        cls.log = tempfile.TemporaryFile()
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
        cls.client = subprocess.Popen([CLIENT], env=env, stdout=cls.log, stderr=cls.log)
        cls.window = xdotool("search", "--sync", "--onlyvisible", "--name", "^Tressil MUD")
        cls.window = cls.window.splitlines()[0]

    @classmethod
    def tearDownClass(cls):
        cls.client.terminate()
        cls.client.wait(timeout=PATIENCE)
        cls.attention.terminate()
        cls.attention.wait(timeout=PATIENCE)
        cls.listener.close()

    def send(self, text):
        self.peer.sendall(text.encode("latin-1"))

    def press_connect(self):
        """Clicks the connect button, at the right end of the top bar."""
        width = int(xdotool("getwindowgeometry", "--shell", self.window)
                    .split("WIDTH=")[1].split()[0])
        xdotool("mousemove", "--window", self.window, str(width - 40), "17", "click", "1")

    def activate(self):
        xdotool("windowfocus", "--sync", self.window)

    def probes(self):
        if self.monitor is None:
            return [call for call in self.service.calls if call["summary"].startswith("SP ")]
        return [line for line in self.monitored().splitlines() if 'string "SP ' in line]

    def deactivate(self):
        """Moves the focus away, then changes SP until a notification shows
        the client sees its window inactive."""
        xdotool("windowfocus", root_window())
        before = len(self.probes())
        low = True
        while len(self.probes()) == before:
            self.send(frame("SP:%d" % (2 if low else 40)))
            low = not low
            deadline = time.monotonic() + 1.0
            wait_for("a probe's turn", lambda: len(self.probes()) > before or
                     time.monotonic() > deadline)

    def monitored(self):
        self.monitor_log.seek(0)
        return self.monitor_log.read().decode(errors="replace")

    def calls(self):
        return [call for call in self.service.calls if not call["summary"].startswith("SP ")]

    def notified(self, *summaries):
        """Waits for the next notifications, in any order: kinds are spaced
        each on its own. Returns their calls in the order asked."""
        count = len(self.seen) + len(summaries)
        wait_for("notifications %r" % (summaries,), lambda: len(self.calls()) >= count)
        calls = self.calls()[len(self.seen):count]
        self.seen += calls
        by_summary = {call["summary"]: call for call in calls}
        self.assertEqual(sorted(by_summary), sorted(summaries),
                         "every call: %r" % [(call["summary"], round(call["at"], 2))
                                             for call in self.service.calls])
        return [by_summary[summary] for summary in summaries]

    def asked_for_attention(self):
        self.attention_log.seek(0)
        asked = self.attention_log.read().decode().split()
        return int(self.window) in [int(window, 16) for window in asked]

    def test_alerts_while_away(self):
        self.seen = []
        self.monitor = None
        self.activate()
        xdotool("key", "--window", self.window, "F5")
        self.peer, _ = self.listener.accept()

        # Nothing while the window is active: the first notification after it
        # is one made while away.
        self.send(frame("HP:60|MAXHP:60|SP:40|MAXSP:40|HUNTEDBY:Eve"))
        self.send("WAR HAS BEGUN!\r\n" + frame("HP:10"))

        self.deactivate()
        self.send(frame("HUNTEDBY:Mallory|HP:50"))
        first = self.notified("Hunted by: Mallory", "HP above a quarter: 50/60")
        hunted = first[0]
        self.assertEqual(hunted["app"], "Tressil MUD Client")
        self.assertEqual(hunted["icon"], "org.tressil.Client")
        self.assertEqual(hunted["replaces"], 0)
        self.assertEqual(hunted["hints"]["desktop-entry"], "org.tressil.Client")
        width, height, stride, alpha, bits, channels, pixels = hunted["hints"]["image-data"]
        self.assertEqual((width, height, alpha, bits, channels), (64, 64, True, 8, 4))
        self.assertEqual(len(pixels), stride * height)
        wait_for("the window to ask for attention", self.asked_for_attention)

        # One a kind every few seconds; the newest waits and replaces.
        # The war's report in place of "War ended"; it lasted a few seconds.
        self.send("The war is over!\r\n")
        wait_for("the war's report", lambda: len(self.calls()) > len(self.seen))
        ended = self.calls()[len(self.seen)]
        self.seen.append(ended)
        self.assertRegex(ended["summary"], r"^War over after 0:\d\d$")
        self.send("WAR HAS BEGUN!\r\nThe war is over!\r\nWAR HAS BEGUN!\r\n")
        self.send(frame("HP:10"))
        low, started = self.notified("HP below a quarter: 10/60", "War started")
        self.assertEqual(low["replaces"], first[1]["id"])
        self.assertGreaterEqual(started["at"] - ended["at"], SPACING - 0.5)
        self.assertEqual(started["replaces"], ended["id"])

        # Back at the window: what happens is not notified.
        self.activate()
        self.send(frame("HUNTEDBY:Nobody") + "The war is over!\r\n")
        self.deactivate()
        self.peer.close()
        (gone,) = self.notified("Disconnected")
        self.assertEqual(gone["hints"]["desktop-entry"], "org.tressil.Client")

        # No notification service: nothing happens and nothing is said. The
        # bus's monitor sees the client's calls.
        self.service.stop()
        self.monitor_log = tempfile.TemporaryFile()
        self.monitor = subprocess.Popen(
            ["dbus-monitor", "--session", "member='Notify'"], stdout=self.monitor_log)
        self.addCleanup(self.monitor.terminate)
        self.activate()
        self.press_connect()
        self.peer, _ = self.listener.accept()
        self.deactivate()
        self.send(frame("HUNTEDBY:Trent"))
        self.peer.close()
        wait_for("the client's calls", lambda: "Disconnected" in self.monitored())
        self.activate()
        self.assertIsNone(self.client.poll())
        self.press_connect()
        self.peer, _ = self.listener.accept()
        self.peer.close()
        self.assertEqual(len(self.calls()), len(self.seen))
        self.log.seek(0)
        self.assertEqual(self.log.read().decode(errors="replace"), "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
