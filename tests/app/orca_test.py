"""What a blind player hears of the real client through the real Orca.

Runs Debian's Orca (through orca_launcher.py) and the built client on an X
server with a D-Bus session and accessibility bus of their own, plays a
scripted game server on the game's port, types as a player does (xdotool:
the focus stays in the command line), and reads what Orca said from its
debug file, where every utterance is a "SPEECH OUTPUT" line with the time it
was said. No sound is made: the test's session has no speech service, and
Orca logs what it would have said all the same.

Beside Orca, the test listens on the accessibility bus itself, as any other
program there can, for what the command line's events carry while it hides
a password.

Every wait ends as soon as its condition holds and gives up only after a
generous PATIENCE; the latencies (from the moment a line is sent to the
moment Orca said it, both by the wall clock) are checked against the bounds
the client promises, and printed.

Usage: orca_test.py <client>   (run by orca_test.sh)
"""

import datetime
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CLIENT = sys.argv.pop(1) if __name__ == "__main__" else None
HERE = os.path.dirname(os.path.abspath(__file__))
GAME_PORT = 2222
PATIENCE = 60.0
# The client's promises: a line heard within LINE_BOUND seconds of being
# sent, and the line after a flood within FLOOD_BOUND.
LINE_BOUND = 3.0
FLOOD_BOUND = 5.0
PASSWORD = "hunter2"
IAC_WILL_ECHO = b"\xff\xfb\x01"
IAC_WONT_ECHO = b"\xff\xfc\x01"
# The text, then the voice Orca gave it ("{'established': False}").
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?$")


def time_of_day(moment=None):
    moment = moment or datetime.datetime.now()
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def since(start, end):
    """Seconds from one time of day to a later one, across midnight too."""
    return (end - start) % 86400.0


def serve_bus():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        serve_bus()
        result = condition()
        if result:
            return result
        time.sleep(0.02)
    raise AssertionError("gave up waiting for " + what)


class OrcaLog:
    """Orca's utterances, read from its debug file as it writes them."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.said = []  # (time of day, text)

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                chunk = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return self.said
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            match = SPEECH.match(line)
            if match:
                hours, minutes, seconds, text = match.groups()
                at = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
                self.said.append((at, text))
        return self.said

    def mark(self):
        return len(self.read())

    def since_mark(self, mark):
        return self.read()[mark:]

    def wait_said(self, what, mark, patience=PATIENCE):
        """The first utterance from `mark` on that holds `what` (a text it
        contains, or a function); its time of day and text."""
        test = what if callable(what) else (lambda text: what in text)
        return wait_for("Orca to say %r" % (what,), lambda: next(
            ((at, text) for at, text in self.since_mark(mark) if test(text)), None), patience)


class HeardByEar(unittest.TestCase):
    transcript = []  # (what, sent at, said at, text said)

    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.mkdtemp(prefix="tressil-orca-")
        # Orca keeps its settings, and GLib its own, in a home of their own.
        env = dict(os.environ,
                   HOME=cls.home,
                   XDG_CONFIG_HOME=os.path.join(cls.home, "config"),
                   XDG_DATA_HOME=os.path.join(cls.home, "data"),
                   XDG_CACHE_HOME=os.path.join(cls.home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(cls.home, "runtime"),
                   GSETTINGS_BACKEND="memory")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        cls.env = env
        log = os.path.join(cls.home, "orca-debug.log")
        cls.orca_log = OrcaLog(log)
        with open(os.path.join(cls.home, "orca-output.log"), "w") as output:
            cls.orca = subprocess.Popen(
                ["/usr/bin/python3", os.path.join(HERE, "orca_launcher.py"),
                 "--user-prefs", os.path.join(cls.home, "orca"), "--debug-file", log],
                env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        cls.orca_log.wait_said("Screen reader on", 0)

        cls.listener = socket.create_server(("127.0.0.1", GAME_PORT))
        mark = cls.orca_log.mark()
        # The client finds the screen reader as a player's does: through the
        # accessibility bus that Orca enabled.
        cls.client = subprocess.Popen([CLIENT], env=dict(env, QT_QPA_PLATFORM="xcb"),
                                      stdout=subprocess.DEVNULL,
                                      stderr=open(os.environ["TRESSIL_CLIENT_ERR"], "w")
                                      if os.environ.get("TRESSIL_CLIENT_ERR") else subprocess.DEVNULL)
        window = subprocess.run(
            ["timeout", str(int(PATIENCE)), "xdotool", "search", "--sync", "--onlyvisible",
             "--name", "^Tressil MUD"], capture_output=True, text=True, check=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        cls.orca_log.wait_said("Tressil MUD", mark)
        cls.app = wait_for("the client on the accessibility bus", cls.find_app)

        # What the command line's events carry, as any program on the bus
        # sees them.
        cls.entry_events = []
        cls.events = Atspi.EventListener.new(cls.on_text_changed)
        cls.events.register("object:text-changed")

        mark = cls.orca_log.mark()
        cls.key("F5")
        cls.peer, _ = cls.listener.accept()
        cls.peer.settimeout(PATIENCE)
        cls.received = b""
        cls.orca_log.wait_said("Connected", mark)

    @classmethod
    def tearDownClass(cls):
        cls.print_transcript()
        if cls.orca.poll() is None:
            cls.orca.terminate()
        try:
            cls.client.terminate()
            cls.client.wait(timeout=PATIENCE)
        finally:
            cls.orca.wait(timeout=PATIENCE)
            cls.listener.close()
            if os.environ.get("TRESSIL_KEEP_ORCA_LOG"):
                shutil.copy(cls.orca_log.path, os.environ["TRESSIL_KEEP_ORCA_LOG"])
            shutil.rmtree(cls.home, ignore_errors=True)

    @classmethod
    def print_transcript(cls):
        print("\nWhat Orca said (sent -> spoken):")
        for what, sent, said, text in cls.transcript:
            print("  %-34s %5.2f s  %r" % (what, since(sent, said), text))
        sys.stdout.flush()

    @classmethod
    def find_app(cls):
        if cls.client.poll() is not None:
            raise AssertionError("the client ended with status %d" % cls.client.returncode)
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == cls.client.pid:
                return app
        return None

    @classmethod
    def on_text_changed(cls, event):
        try:
            if event.source.get_name() == "Command":
                cls.entry_events.append((event.type, event.any_data))
        except GLib.Error:
            pass

    @classmethod
    def key(cls, *keys):
        subprocess.run(["xdotool", "key", "--delay", "120"] + list(keys), check=True)

    @classmethod
    def type_text(cls, text):
        subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)

    def send(self, data):
        self.peer.sendall(data if isinstance(data, bytes) else data.encode("latin-1"))
        return time_of_day()

    def expect_received(self, line):
        def arrived():
            try:
                self.peer.settimeout(0.02)
                chunk = self.peer.recv(4096)
            except socket.timeout:
                chunk = b""
            finally:
                self.peer.settimeout(PATIENCE)
            HeardByEar.received += chunk
            return line.encode() + b"\r\n" in HeardByEar.received
        wait_for("the server to receive %r" % line, arrived)
        HeardByEar.received = b""

    def heard(self, what, text, sent, mark, bound=LINE_BOUND, label=None):
        said_at, said = self.orca_log.wait_said(text, mark)
        latency = since(sent, said_at)
        self.transcript.append((label or what, sent, said_at, said))
        self.assertLessEqual(latency, bound, "%s: %r said %.2f s after it was sent"
                             % (what, text, latency))
        return said

    def play_lines(self, what, lines, prompt=""):
        """Sends lines (and a prompt) at once; each line is heard in time."""
        mark = self.orca_log.mark()
        sent = self.send("".join(line + "\r\n" for line in lines) + prompt)
        for line in lines:
            shown = re.sub("\x1b\\[[0-9;]*m", "", line)
            self.heard(what, shown, sent, mark, label=shown[:34])

    def entry(self):
        for node in self.walk(self.app):
            if node.get_role() in (Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT) \
               and node.get_name() == "Command":
                return node
        self.fail("no command line in the tree")

    def walk(self, node):
        yield node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield from self.walk(child)

    def test_1_a_login_heard_and_the_password_never(self):
        self.play_lines("login", ["Welcome to Tressil, the war-torn realm."],
                        "By what name do you wish to be known? ")
        self.orca_log.wait_said("By what name", 0)
        self.type_text("Rook")
        self.key("Return")
        self.expect_received("Rook")

        mark = self.orca_log.mark()
        HeardByEar.entry_events[:] = []
        sent = self.send(IAC_WILL_ECHO + b"Password: ")
        self.heard("password prompt", "Password:", sent, mark)
        entry = self.entry()
        wait_for("the entry to become a password field",
                 lambda: entry.get_role() == Atspi.Role.PASSWORD_TEXT)
        self.type_text(PASSWORD)
        wait_for("the typed password to reach the entry",
                 lambda: Atspi.Text.get_character_count(entry) == len(PASSWORD))
        # Qt's text interface gives nothing of a hidden text.
        shown = Atspi.Text.get_text(entry, 0, len(PASSWORD))
        self.assertTrue(set(shown) <= {"*"}, "the entry's text reads %r" % shown)
        self.key("Return")
        self.expect_received(PASSWORD)

        mark_after = self.orca_log.mark()
        sent = self.send(IAC_WONT_ECHO + b"\r\nWelcome back, Rook!\r\nThe Arena\r\n"
                         b"Sand covers the floor of a great round arena.\r\n"
                         b"Exits: north, south.\r\n")
        for line in ["Welcome back, Rook!", "The Arena",
                     "Sand covers the floor of a great round arena.", "Exits: north, south."]:
            self.heard("login", line, sent, mark_after, label=line[:34])
        # The entry is a new object for screen readers once its role changes.
        wait_for("the entry to show what is typed again",
                 lambda: self.entry().get_role() != Atspi.Role.PASSWORD_TEXT)

        said = [text for _, text in self.orca_log.since_mark(mark)]
        for text in said:
            self.assertNotIn(PASSWORD, text)
            self.assertNotIn(text.strip().lower(), set(PASSWORD),
                             "Orca spoke a letter of the password: %r" % text)
        serve_bus()
        self.assertTrue(self.entry_events, "the entry told nothing of its changes")
        for kind, data in self.entry_events:
            self.assertTrue(set(data) <= {"*"}, "%s carried %r" % (kind, data))

    def test_2_a_fight_heard_with_the_focus_in_the_command_line(self):
        entry = self.entry()
        self.assertTrue(entry.get_state_set().contains(Atspi.StateType.FOCUSED))
        mark = self.orca_log.mark()
        sent = self.send("WAR HAS BEGUN!\r\nThorn is hunting you!\r\n"
                         "\x1b[999zHUNTEDBY:Thorn\x1b[998z\r\n")
        self.heard("war", "WAR HAS BEGUN!", sent, mark, label="WAR HAS BEGUN!")
        self.heard("hunt", "Thorn is hunting you!", sent, mark, label="Thorn is hunting you!")
        self.heard("alert", "War started", sent, mark, label="(alert) War started")
        self.heard("alert", "Hunted by: Thorn", sent, mark, label="(alert) Hunted by: Thorn")

        self.play_lines("fight", ["\x1b[31mThorn attacks you with a rusty sword.\x1b[0m",
                                  "You parry the blow."], "HP: 45/60 SP: 20/30> ")
        self.play_lines("fight", ["You hit Thorn hard.", "Thorn staggers."],
                        "HP: 40/60 SP: 18/30> ")
        mark = self.orca_log.mark()
        sent = self.send("Thorn hits you very hard!\r\nHP: 12/60 SP: 18/30> ")
        self.heard("fight", "Thorn hits you very hard!", sent, mark,
                   label="Thorn hits you very hard!")
        self.heard("alert", "HP below a quarter: 12/60", sent, mark,
                   label="(alert) HP below a quarter")
        for _, text in self.orca_log.since_mark(mark):
            self.assertNotIn("HP: 12/60", text, "a prompt was read out")
        self.assertTrue(entry.get_state_set().contains(Atspi.StateType.FOCUSED))

    def test_3_a_bar_named_when_read(self):
        mark = self.orca_log.mark()
        self.key("alt+h")
        said_at, said = self.orca_log.wait_said("HP 12 of 60, 20 percent", mark)
        self.assertIn("SP 18 of 30, 60 percent", said)
        self.transcript.append(("(Alt+H)", said_at, said_at, said))

    def test_4_the_review_keys(self):
        entry = self.entry()
        mark = self.orca_log.mark()
        self.key("alt+w")
        said = self.orca_log.wait_said("War: Active, for", mark)[1]
        self.transcript.append(("(Alt+W)", 0, 0, said))
        self.key("alt+t")
        said = self.orca_log.wait_said("Hunted by: Thorn", mark)[1]
        self.assertIn("Hunting: Nobody", said)
        self.transcript.append(("(Alt+T)", 0, 0, said))

        self.play_lines("fight", ["Thorn flees north.", "The crowd cheers!"])
        mark = self.orca_log.mark()
        self.key("alt+1")
        self.orca_log.wait_said(lambda text: text == "The crowd cheers!", mark)
        self.key("alt+2")
        said = self.orca_log.wait_said("Thorn flees north.", mark)[1]
        self.transcript.append(("(Alt+2)", 0, 0, said))
        # Twice at once: spelled.
        self.key("alt+1", "alt+1")
        said = self.orca_log.wait_said("T h e space c r o w d", mark)[1]
        self.transcript.append(("(Alt+1 twice)", 0, 0, said))
        mark = self.orca_log.mark()
        self.key("alt+0")
        # Orca's own echo of a key ends in a blank ("left alt "); ours never.
        tenth = wait_for("the tenth line", lambda: [
            text for _, text in self.orca_log.since_mark(mark) if not text.endswith(" ")])[0]
        self.transcript.append(("(Alt+0)", 0, 0, tenth))
        self.assertNotIn("The crowd cheers!", tenth)
        self.assertTrue(entry.get_state_set().contains(Atspi.StateType.FOCUSED),
                        "a review key moved the focus")

    def test_5_a_line_after_a_flood(self):
        mark = self.orca_log.mark()
        flood = "".join("Flood line %04d: the crowd roars for the fighters.\r\n" % i
                        for i in range(2000))
        self.send(flood)
        sent = self.send("After the flood, a dragon lands in the arena.\r\n")
        said = self.heard("flood", "After the flood, a dragon lands", sent, mark,
                          bound=FLOOD_BOUND, label="line after 2,000-line flood")
        said_all = [text for _, text in self.orca_log.since_mark(mark)]
        self.assertTrue(any("more lines" in text for text in said_all),
                        "the flood was not summed up")
        self.assertLess(len(said_all), 20, "the flood was read out: %r" % said_all)
        self.assertIn("After the flood", said)

    def test_6_the_end_of_the_connection(self):
        mark = self.orca_log.mark()
        sent = time_of_day()
        self.peer.close()
        self.heard("end", "Disconnected", sent, mark, label="(alert) Disconnected")


if __name__ == "__main__":
    unittest.main(verbosity=2)
