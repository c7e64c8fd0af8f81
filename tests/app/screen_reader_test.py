"""What a screen reader gets of the real client over AT-SPI.

Runs the built client on an X server with a D-Bus session of its own, plays
a scripted game server on the game's port, and reads the client as a screen
reader does: the accessible tree for the panel's values after packets change
them, and the events by which the client says, unasked, the game's lines
and what a player must hear.

Usage: screen_reader_test.py <client>   (run by screen_reader_test.sh)
"""

import os
import socket
import subprocess
import sys
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CLIENT = sys.argv.pop(1) if __name__ == "__main__" else None
GAME_PORT = 2222
# Generous: a shared machine may be slow; every wait ends as soon as its
# condition holds.
PATIENCE = 30.0


def frame(body):
    return "\x1b[999z" + body + "\x1b[998z\r\n"


def wait_for(what, condition):
    """Serves AT-SPI's events until `condition()` holds; fails after PATIENCE."""
    deadline = time.monotonic() + PATIENCE
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        result = condition()
        if result:
            return result
        time.sleep(0.02)
    raise AssertionError("gave up waiting for " + what)


def all_text(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def app_of(process):
    """The process's application on the accessibility bus; None until it is
    there. Fails once the process has ended."""
    if process.poll() is not None:
        raise AssertionError("the client ended with status %d" % process.returncode)
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == process.pid:
            return app
    return None


class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listener = socket.create_server(("127.0.0.1", GAME_PORT))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        cls.client = subprocess.Popen([CLIENT], env=env)
        cls.app = wait_for("the client on the accessibility bus", cls.find_app)
        cls.spoken = []  # (the notification shown, its name then)
        cls.renamed = []
        cls.events = Atspi.EventListener.new(cls.on_event)
        cls.events.register("object:state-changed:showing")
        cls.events.register("object:property-change:accessible-name")

    @classmethod
    def tearDownClass(cls):
        cls.client.terminate()
        cls.client.wait(timeout=PATIENCE)
        cls.listener.close()

    @classmethod
    def find_app(cls):
        return app_of(cls.client)

    @classmethod
    def on_event(cls, event):
        source = event.source
        if event.type.startswith("object:state-changed:showing"):
            if event.detail1 == 1 and source.get_role() == Atspi.Role.NOTIFICATION:
                cls.spoken.append((source, source.get_name()))
        else:
            cls.renamed.append(source.get_name())

    def find(self, role, description=None, name=None):
        for node in walk(self.app):
            if node.get_role() != role:
                continue
            if description is not None and node.get_description() != description:
                continue
            if name is not None and node.get_name() != name:
                continue
            return node
        self.fail("no %s %r %r in the tree" % (role.value_nick, description, name))

    def label(self, purpose):
        return self.find(Atspi.Role.LABEL, description=purpose)

    def take_spoken(self):
        spoken, self.spoken[:] = list(self.spoken), []
        for notice, _ in spoken:
            # Where Orca leaves out the word "notification".
            self.assertEqual(notice.get_parent().get_role(), Atspi.Role.STATUS_BAR)
        return spoken

    def heard(self, *expected):
        """Waits for the client to say what is expected, in order, and
        nothing else."""
        wait_for("to hear %r" % (expected,), lambda: len(self.spoken) >= len(expected))
        self.assertEqual([name for _, name in self.take_spoken()], list(expected))

    def heard_at_last(self, text):
        wait_for("to hear %r" % text, lambda: any(name == text for _, name in self.spoken))
        self.take_spoken()

    def send(self, text):
        self.peer.sendall(text.encode("latin-1"))

    def test_a_game_heard_and_read(self):
        button = self.find(Atspi.Role.PUSH_BUTTON, name="Connect to Tressil")
        self.assertIn("F5", button.get_description())
        # A screen reader presses the button through its action, as a
        # keyboard user would.
        self.assertTrue(button.do_action(0))
        self.peer, _ = self.listener.accept()
        self.heard("Connected")
        self.assertEqual(self.label("Connection status").get_name(), "Connected")
        self.assertEqual(button.get_name(), "Reconnect")

        self.send(frame("CLASS:Cleric|TEAM:Red|LEVEL:12|ROOM:The Arena|HP:60|MAXHP:60"))
        room = self.label("Room")
        wait_for("the room to read as shown", lambda: room.get_name() == "Room: The Arena")
        self.assertIn("Room: The Arena", self.renamed, "the change was not told")
        panel = {"Class": "Class: Cleric", "Team": "Team: Red", "Level": "Level: 12"}
        for purpose, shown in panel.items():
            label = self.label(purpose)
            self.assertEqual(label.get_name(), shown)
            self.assertEqual(all_text(label), shown)
        hp_bar = self.find(Atspi.Role.PROGRESS_BAR, name="HP 60 of 60,")
        self.assertEqual(hp_bar.get_description(), "60/60")
        self.assertEqual(Atspi.Value.get_current_value(hp_bar), 100.0)
        self.assertEqual(self.spoken, [], "a first reading above a quarter is no news")

        self.send(frame("HP:14"))
        self.heard("HP below a quarter: 14/60")
        self.assertEqual(self.label("Hit points").get_name(), "14/60")

        # What must not be missed goes ahead of the pass's lines.
        self.send("WAR HAS BEGUN!\r\n" + frame("HUNTEDBY:Eve"))
        self.heard("War started. Hunted by: Eve", "WAR HAS BEGUN!")
        self.assertEqual(self.label("War status").get_name(), "Status: Active")

        self.send("You see an orc.\r\nThe orc flees.\r\n")
        console = self.find(Atspi.Role.TEXT, name="Game output")
        wait_for("the console's text", lambda: "The orc flees." in all_text(console))
        self.heard("You see an orc. The orc flees.")
        self.send("The war is over!\r\n")
        wait_for("to hear the war's report", lambda: len(self.spoken) >= 2)
        report, line = [name for _, name in self.take_spoken()]
        self.assertRegex(report, r"^War over after 0:\d\d$")
        self.assertEqual(line, "The war is over!")

        # Announcements of back-to-back passes: a screen reader that comes to
        # the first only after the second was said still reads the first.
        self.send(frame("HP:60"))
        wait_for("the first announcement", lambda: self.spoken)
        self.send(frame("HUNTEDBY:Thorn"))
        wait_for("the second announcement", lambda: len(self.spoken) >= 2)
        spoken = self.take_spoken()
        self.assertEqual([name for _, name in spoken],
                         ["HP above a quarter: 60/60", "Hunted by: Thorn"])
        self.assertEqual([notice.get_name() for notice, _ in spoken],
                         ["HP above a quarter: 60/60", "Hunted by: Thorn"])

        # F5 while connected only asks for a second press, and says so.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^Tressil MUD"], check=True, capture_output=True,
                                text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "F5"], check=True)
        self.heard("Press F5 again to reconnect")
        self.assertEqual(self.label("Connection status").get_name(), "Connected")

        self.peer.close()
        self.heard("Disconnected")
        self.assertEqual(self.label("Connection status").get_name(), "Disconnected")

    def test_b_a_copy_of_the_console_kept_by_its_events(self):
        """Past the stretch of newest text screen readers see, the oldest
        leaves it: a reader's copy kept by the text-changed events alone
        stays the console's text, and no event is large."""
        console = self.find(Atspi.Role.TEXT, name="Game output")
        self.assertTrue(self.find(Atspi.Role.PUSH_BUTTON, name="Reconnect").do_action(0))
        self.peer, _ = self.listener.accept()
        self.heard("Connected")
        self.send("ready\r\n")

        # What an event handler raises is only printed: faults are noted.
        reader = {"copy": None, "deleted": 0, "largest": 0, "faults": []}

        def on_text_changed(event):
            copy = reader["copy"]
            if copy is None or event.source.get_name() != "Game output":
                return
            at, text = event.detail1, event.any_data
            reader["largest"] = max(reader["largest"], len(text))
            if event.type.startswith("object:text-changed:delete"):
                if copy[at:at + len(text)] != text:
                    reader["faults"].append("removed text not at %d" % at)
                reader["copy"] = copy[:at] + copy[at + len(text):]
                reader["deleted"] += 1
            else:
                if at > len(copy):
                    reader["faults"].append("inserted at %d past the end" % at)
                reader["copy"] = copy[:at] + text + copy[at:]

        listener = Atspi.EventListener.new(on_text_changed)
        listener.register("object:text-changed")
        # Once the text is read nothing more comes, so the events of what
        # was read are the ones served before the copy starts.
        wait_for("the console's text", lambda: all_text(console).endswith("ready\n"))
        copy = all_text(console)
        wait_for("the events served", lambda: not GLib.MainContext.default().pending())
        reader["copy"] = copy

        # In parts of 25 kB, less than one pass announces: the stretch slides.
        lines = ["flood line %05d, some padding to make it longer\r\n" % i for i in range(8000)]
        parts = [lines[start:start + 500] for start in range(0, 8000, 500)]
        for part in parts:
            self.send("".join(part))
            last = part[-1].replace("\r\n", "\n")
            wait_for("the copy to be the console's text",
                     lambda: reader["copy"].endswith(last) and reader["copy"] == all_text(console))
            self.assertEqual(reader["faults"], [])
        listener.deregister("object:text-changed")
        self.assertGreater(reader["deleted"], 0)
        self.assertLessEqual(reader["largest"], 256 * 1024)
        self.assertGreater(len(reader["copy"]), 200 * 1024, "a good stretch to read back")
        self.assertNotIn("flood line 00000,", reader["copy"])
        self.peer.close()
        self.heard_at_last("Disconnected")


if __name__ == "__main__":
    unittest.main(verbosity=2)
