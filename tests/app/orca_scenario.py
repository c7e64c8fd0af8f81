"""A blind player's session with the real client, heard through the real Orca.

The one scenario of the end-to-end screen reader test (orca_test.py), which
checks what is heard, and of the speech latency bench
(bench/speech_latency.py), which times it.

Runs Debian's Orca (through orca_launcher.py) and the built client on the X
server, D-Bus session and accessibility bus that orca_session.sh gives it,
plays a scripted game server on the game's port, types as a player does
(xdotool: the focus stays in the command line), and reads what Orca said
from its debug file, where every utterance is a "SPEECH OUTPUT" line with the
time it was said. No sound is made: the session has no speech service, and
Orca logs what it would have said all the same.

Beside Orca, the session listens on the accessibility bus itself, as any
other program there can, for what the command line's events carry while it
hides a password.

Every wait ends as soon as its condition holds and gives up only after a
generous PATIENCE: nothing here is timed but the latencies it records, from
the moment a line is sent (or a key pressed) to the moment Orca said it,
both by the wall clock.
"""

import datetime
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GAME_PORT = 2222
PATIENCE = 60.0
ORCA_SHUTDOWN = 10.0
PASSWORD = "hunter2"
FLOOD_LINES = 2000
AFTER_FLOOD = "After the flood, a dragon lands in the arena."
IAC_WILL_ECHO = b"\xff\xfb\x01"
IAC_WONT_ECHO = b"\xff\xfc\x01"
# The text, then the voice Orca gave it ("{'established': False}").
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?$")

WELCOME = ["Welcome back, Rook!", "The Arena", "Sand covers the floor of a great round arena.",
           "Exits: north, south."]
FIGHT_ROUNDS = [
    (["\x1b[31mThorn attacks you with a rusty sword.\x1b[0m", "You parry the blow."],
     "HP: 45/60 SP: 20/30> "),
    (["You hit Thorn hard.", "Thorn staggers."], "HP: 40/60 SP: 18/30> "),
    (["Thorn hits you very hard!"], "HP: 12/60 SP: 18/30> "),
]
REFUSED = "say caf\u00e9"


def time_of_day(moment=None):
    moment = moment or datetime.datetime.now()
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def since(start, end):
    """Seconds from one time of day to a later one, across midnight too."""
    return (end - start) % 86400.0


def without_colours(line):
    return re.sub("\x1b\\[[0-9;]*m", "", line)


def shortened(text, most=120):
    """The text as printed: a flood read out would fill pages."""
    return text if len(text) <= most else text[:most] + "... (%d characters)" % len(text)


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
    """Orca's utterances, read from its debug file as it writes them: a list
    of (time of day, text)."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.said = []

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

    def wait_said(self, what, mark):
        """The first utterance from `mark` on that holds `what` (a text it
        contains, or a function): its index, time of day and text."""
        test = what if callable(what) else (lambda text: what in text)

        def found():
            for index in range(mark, len(self.read())):
                at, text = self.said[index]
                if test(text):
                    return index, at, text
            return None
        return wait_for("Orca to say %r" % (what,), found)


class Heard:
    """One thing waited for and heard: a game line, an alert, a reply to a
    key, or the line after a flood."""

    def __init__(self, kind, label, sent, index, at, text):
        self.kind = kind
        self.label = label
        self.sent = sent
        self.index = index
        self.at = at
        self.text = text

    @property
    def latency(self):
        return since(self.sent, self.at)


class Step:
    """One part of the session: what was heard of what it sent, and all that
    Orca said from its start to the next step's start."""

    def __init__(self, name, log):
        self.name = name
        self.log = log
        self.mark = log.mark()
        self.end = None
        self.heard = []
        # What the step found besides, by name (the entry's text, ...).
        self.found = {}

    @property
    def said(self):
        return self.log.read()[self.mark:self.end]


class Session:
    """Orca, the client and the game's server, from start() to stop(); the
    steps of the scenario, in the order of STEPS, each return its Step."""

    STEPS = ["login", "fight", "read_bars", "review", "replies", "flood", "end"]

    def __init__(self, client):
        self.client_path = client
        self.steps = []
        self.received = b""
        self.entry_events = []

    def start(self):
        self.home = tempfile.mkdtemp(prefix="tressil-orca-")
        # Orca keeps its settings, and GLib its own, in a home of their own.
        env = dict(os.environ,
                   HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"),
                   GSETTINGS_BACKEND="memory")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        log = os.path.join(self.home, "orca-debug.log")
        self.log = OrcaLog(log)
        with open(os.path.join(self.home, "orca-output.log"), "w") as output:
            self.orca = subprocess.Popen(
                ["/usr/bin/python3", os.path.join(HERE, "orca_launcher.py"),
                 "--user-prefs", os.path.join(self.home, "orca"), "--debug-file", log],
                env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        self.log.wait_said("Screen reader on", 0)

        self.listener = socket.create_server(("127.0.0.1", GAME_PORT))
        mark = self.log.mark()
        # The client finds the screen reader as a player's does: through the
        # accessibility bus that Orca enabled.
        errors = os.environ.get("TRESSIL_CLIENT_ERR")
        self.client = subprocess.Popen([self.client_path], env=dict(env, QT_QPA_PLATFORM="xcb"),
                                       stdout=subprocess.DEVNULL,
                                       stderr=open(errors, "w") if errors else subprocess.DEVNULL)
        window = subprocess.run(
            ["timeout", str(int(PATIENCE)), "xdotool", "search", "--sync", "--onlyvisible",
             "--name", "^Tressil MUD"], capture_output=True, text=True, check=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        self.log.wait_said("Tressil MUD", mark)
        self.app = wait_for("the client on the accessibility bus", self.find_app)

        self.events = Atspi.EventListener.new(self.on_text_changed)
        self.events.register("object:text-changed")

        mark = self.log.mark()
        self.key("F5")
        self.peer, _ = self.listener.accept()
        self.peer.settimeout(PATIENCE)
        self.log.wait_said("Connected", mark)

    def stop(self):
        if self.orca.poll() is None:
            self.orca.terminate()
        try:
            self.client.terminate()
            self.client.wait(timeout=PATIENCE)
        finally:
            # Orca's own shutdown has outlasted a minute on two busy cores;
            # what it does then is none of the test's, so a slow Orca is
            # killed.
            try:
                self.orca.wait(timeout=ORCA_SHUTDOWN)
            except subprocess.TimeoutExpired:
                self.orca.kill()
                self.orca.wait()
            self.listener.close()
            if os.environ.get("TRESSIL_KEEP_ORCA_LOG"):
                shutil.copy(self.log.path, os.environ["TRESSIL_KEEP_ORCA_LOG"])
            shutil.rmtree(self.home, ignore_errors=True)

    # What the player and the server do

    def find_app(self):
        if self.client.poll() is not None:
            raise AssertionError("the client ended with status %d" % self.client.returncode)
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.client.pid:
                return app
        return None

    def on_text_changed(self, event):
        try:
            if event.source.get_name() == "Command":
                self.entry_events.append((event.type, event.any_data))
        except GLib.Error:
            pass

    def key(self, *keys):
        pressed = time_of_day()
        subprocess.run(["xdotool", "key", "--delay", "120"] + list(keys), check=True)
        return pressed

    def type_text(self, text):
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
            self.received += chunk
            return line.encode() + b"\r\n" in self.received
        wait_for("the server to receive %r" % line, arrived)
        self.received = b""

    def walk(self, node):
        yield node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield from self.walk(child)

    def entry(self):
        for node in self.walk(self.app):
            if node.get_role() in (Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT) \
               and node.get_name() == "Command":
                return node
        raise AssertionError("no command line in the tree")

    def entry_focused(self):
        return self.entry().get_state_set().contains(Atspi.StateType.FOCUSED)

    # What is heard

    def begin(self, name):
        if self.steps:
            self.steps[-1].end = self.log.mark()
        step = Step(name, self.log)
        self.steps.append(step)
        return step

    def hear(self, step, kind, label, text, sent, mark=None):
        """Waits for Orca to say `text` after `mark` (the step's start)."""
        index, at, said = self.log.wait_said(text, step.mark if mark is None else mark)
        heard = Heard(kind, label, sent, index, at, said)
        step.heard.append(heard)
        return heard

    def play_lines(self, step, lines, prompt=""):
        """Sends lines (and a prompt) at once and waits for each to be said."""
        mark = self.log.mark()
        sent = self.send("".join(line + "\r\n" for line in lines) + prompt)
        for line in lines:
            shown = without_colours(line)
            self.hear(step, "line", shown, shown, sent, mark)

    # The steps

    def login(self):
        step = self.begin("login")
        self.play_lines(step, ["Welcome to Tressil, the war-torn realm."],
                        "By what name do you wish to be known? ")
        self.log.wait_said("By what name", step.mark)
        self.type_text("Rook")
        self.key("Return")
        self.expect_received("Rook")

        self.entry_events[:] = []
        step.found["password mark"] = self.log.mark()
        sent = self.send(IAC_WILL_ECHO + b"Password: ")
        self.hear(step, "line", "password prompt", "Password:", sent)
        entry = self.entry()
        wait_for("the entry to become a password field",
                 lambda: entry.get_role() == Atspi.Role.PASSWORD_TEXT)
        self.type_text(PASSWORD)
        wait_for("the typed password to reach the entry",
                 lambda: Atspi.Text.get_character_count(entry) == len(PASSWORD))
        step.found["entry text"] = Atspi.Text.get_text(entry, 0, len(PASSWORD))
        self.key("Return")
        self.expect_received(PASSWORD)

        mark = self.log.mark()
        sent = self.send(IAC_WONT_ECHO + b"\r\n" + b"".join(
            line.encode() + b"\r\n" for line in WELCOME))
        for line in WELCOME:
            self.hear(step, "line", line, line, sent, mark)
        # The entry is a new object for screen readers once its role changes.
        wait_for("the entry to show what is typed again",
                 lambda: self.entry().get_role() != Atspi.Role.PASSWORD_TEXT)
        serve_bus()
        step.found["entry events"] = list(self.entry_events)
        step.found["focused"] = self.entry_focused()
        return step

    def fight(self):
        step = self.begin("fight")
        step.found["focused before"] = self.entry_focused()
        mark = self.log.mark()
        sent = self.send("WAR HAS BEGUN!\r\nThorn is hunting you!\r\n"
                         "\x1b[999zHUNTEDBY:Thorn\x1b[998z\r\n")
        for line in ["WAR HAS BEGUN!", "Thorn is hunting you!"]:
            self.hear(step, "line", line, line, sent, mark)
        for alert in ["War started", "Hunted by: Thorn"]:
            self.hear(step, "alert", "(alert) " + alert, alert, sent, mark)
        for lines, prompt in FIGHT_ROUNDS:
            self.play_lines(step, lines, prompt)
        self.hear(step, "alert", "(alert) HP below a quarter", "HP below a quarter: 12/60",
                  step.heard[-1].sent, mark)
        step.found["focused"] = self.entry_focused()
        return step

    def press(self, step, label, keys, what):
        """Presses the keys and waits for Orca to say `what` in reply."""
        mark = self.log.mark()
        pressed = self.key(*keys)
        return self.hear(step, "reply", label, what, pressed, mark)

    def read_bars(self):
        step = self.begin("read_bars")
        self.press(step, "(Alt+H)", ["alt+h"], "HP 12 of 60, 20 percent")
        return step

    def review(self):
        step = self.begin("review")
        self.press(step, "(Alt+W)", ["alt+w"], "War: Active, for")
        self.press(step, "(Alt+T)", ["alt+t"], "Hunted by: Thorn")
        self.play_lines(step, ["Thorn flees north.", "The crowd cheers!"])
        self.press(step, "(Alt+1)", ["alt+1"], lambda text: text == "The crowd cheers!")
        self.press(step, "(Alt+2)", ["alt+2"], "Thorn flees north.")
        # Twice at once: spelled.
        self.press(step, "(Alt+1 twice)", ["alt+1", "alt+1"], "T h e space c r o w d")
        # Orca's own echo of a key ends in a blank ("left alt "); ours never.
        self.press(step, "(Alt+0)", ["alt+0"], lambda text: not text.endswith(" "))
        step.found["focused"] = self.entry_focused()
        return step

    def replies(self):
        step = self.begin("replies")
        self.press(step, "(F5 while connected)", ["F5"], "Press F5 again to reconnect")
        self.type_text(REFUSED)
        wait_for("the command to reach the entry",
                 lambda: Atspi.Text.get_character_count(self.entry()) == len(REFUSED))
        self.press(step, "(a refused command)", ["Return"], "Send failed")
        step.found["kept"] = Atspi.Text.get_text(self.entry(), 0, len(REFUSED))
        self.key("ctrl+a", "BackSpace")
        wait_for("the entry to be empty",
                 lambda: Atspi.Text.get_character_count(self.entry()) == 0)
        step.found["focused"] = self.entry_focused()
        return step

    def flood(self):
        step = self.begin("flood")
        self.send("".join("Flood line %04d: the crowd roars for the fighters.\r\n" % i
                          for i in range(FLOOD_LINES)))
        sent = self.send(AFTER_FLOOD + "\r\n")
        self.hear(step, "flood", "line after %d-line flood" % FLOOD_LINES, AFTER_FLOOD, sent)
        step.found["focused"] = self.entry_focused()
        return step

    def end(self):
        step = self.begin("end")
        sent = time_of_day()
        self.peer.close()
        self.hear(step, "alert", "(alert) Disconnected", "Disconnected", sent)
        return step

    def print_heard(self):
        print("\nWhat Orca said (sent -> spoken):")
        for step in self.steps:
            for heard in step.heard:
                print("  %-34s %5.2f s  %r" % (heard.label[:34], heard.latency,
                                               shortened(heard.text)))
