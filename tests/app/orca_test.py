"""What a blind player hears of the real client through the real Orca.

Plays the scenario of orca_scenario.py and checks what Orca said, as its
debug log shows: each game line said once and in order with the focus left
in the command line; a flood summed up, and the line after it said within a
few utterances, never after the flood read out; the password never said and
never in an event of the bus; the bars named; the review keys and the
replies to keys. Nothing is timed: every wait is for a condition, with a
generous limit, and the latencies are only printed (bench/speech_latency.sh
checks them against their targets).

Usage: orca_test.py <client>   (run by orca_session.sh)
"""

import sys
import unittest

import orca_scenario
from orca_scenario import (FLOOD_LINES, PASSWORD, REFUSED, WELCOME, shortened,
                            without_colours)

CLIENT = sys.argv.pop(1) if __name__ == "__main__" else None
# The flood's utterances before the line after it, at most: one a pass's
# worth of the flood, each with a count of the lines left out, while the
# client still reads it. Read out, it would be hundreds.
FLOOD_UTTERANCES = 8


class HeardByEar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = orca_scenario.Session(CLIENT)
        cls.session.start()

    @classmethod
    def tearDownClass(cls):
        try:
            cls.session.print_heard()
            sys.stdout.flush()
        finally:
            cls.session.stop()

    def said_in(self, step):
        return [text for _, text in step.said]

    @staticmethod
    def shown(texts):
        return [shortened(text) for text in texts]

    def assert_each_once_in_order(self, step, lines):
        """Each line is in one utterance of the step, and they come in the
        order they were sent."""
        said = self.said_in(step)
        places = []
        for line in lines:
            holding = [(index, text.index(line)) for index, text in enumerate(said) if line in text]
            self.assertEqual(len(holding), 1,
                             "%r said %d times: %r" % (line, len(holding), self.shown(said)))
            places.append(holding[0])
        self.assertEqual(places, sorted(places), "said out of order: %r" % self.shown(said))

    def test_1_a_login_heard_and_the_password_never(self):
        step = self.session.login()
        self.assert_each_once_in_order(step, ["Welcome to Tressil, the war-torn realm.",
                                              "By what name do you wish to be known?",
                                              "Password:"] + WELCOME)
        self.assertTrue(step.found["focused"], "the command line lost the focus")
        # Told at once that the entry became a password field: before the
        # first key of the password, which Orca then echoes as a star.
        after_prompt = self.said_in(step)[step.found["password mark"] - step.mark:]
        told = [i for i, text in enumerate(after_prompt) if "password text" in text]
        keys = [i for i, text in enumerate(after_prompt) if text.strip() == "*"]
        self.assertTrue(told and keys, after_prompt)
        self.assertLess(told[0], keys[0], after_prompt)
        for text in self.said_in(step):
            self.assertNotIn(PASSWORD, text)
        for text in after_prompt:
            self.assertNotIn(text.strip().lower(), set(PASSWORD),
                             "Orca spoke a letter of the password: %r" % text)
        # Qt's text interface gives nothing of a hidden text, nor do the
        # entry's events, which any program on the bus can read.
        self.assertTrue(set(step.found["entry text"]) <= {"*"}, step.found["entry text"])
        self.assertTrue(step.found["entry events"], "the entry told nothing of its changes")
        for kind, data in step.found["entry events"]:
            self.assertTrue(set(data) <= {"*"}, "%s carried %r" % (kind, data))

    def test_2_a_fight_heard_with_the_focus_in_the_command_line(self):
        step = self.session.fight()
        self.assertTrue(step.found["focused before"])
        lines = ["WAR HAS BEGUN!", "Thorn is hunting you!"] + [
            without_colours(line) for lines, _ in orca_scenario.FIGHT_ROUNDS for line in lines]
        self.assert_each_once_in_order(step, lines)
        self.assert_each_once_in_order(step, ["War started", "Hunted by: Thorn",
                                              "HP below a quarter: 12/60"])
        for text in self.said_in(step):
            self.assertNotIn("HP: 12/60", text, "a prompt was read out")
            self.assertFalse(text.startswith("notification"), text)
        self.assertTrue(step.found["focused"], "the command line lost the focus")

    def test_3_a_bar_named_when_read(self):
        step = self.session.read_bars()
        self.assertIn("SP 18 of 30, 60 percent", step.heard[0].text)

    def test_4_the_review_keys(self):
        step = self.session.review()
        heard = {heard.label: heard.text for heard in step.heard}
        self.assertIn("Hunting: Nobody", heard["(Alt+T)"])
        self.assertNotIn("The crowd cheers!", heard["(Alt+0)"])
        self.assertTrue(step.found["focused"], "a review key moved the focus")

    def test_5_the_replies_to_keys(self):
        step = self.session.replies()
        heard = {heard.label: heard.text for heard in step.heard}
        # Orca ends what it says as a sentence.
        self.assertEqual(heard["(a refused command)"].rstrip("."),
                         "Send failed. Only ASCII characters can be sent: \u00e9")
        self.assertEqual(step.found["kept"], REFUSED, "the refused command left the entry")
        self.assertTrue(step.found["focused"])

    def test_6_a_line_after_a_flood(self):
        step = self.session.flood()
        after = step.heard[0]
        before = self.said_in(step)[:after.index - step.mark]
        summed = before + [after.text]
        self.assertTrue(any("more lines" in text for text in summed),
                        "the flood was not summed up: %r" % self.shown(summed))
        self.assertLessEqual(len(before), FLOOD_UTTERANCES,
                             "the flood was read out: %r" % self.shown(before))
        counted = sum(text.count("Flood line") for text in summed)
        self.assertLess(counted, FLOOD_LINES / 100,
                        "the flood was read out: %r" % self.shown(summed))
        self.assertEqual(sum(orca_scenario.AFTER_FLOOD in text for text in self.said_in(step)), 1)
        self.assertTrue(step.found["focused"])

    def test_7_the_end_of_the_connection(self):
        self.session.end()


if __name__ == "__main__":
    unittest.main(verbosity=2)
