"""How soon a blind player hears the game: the latency targets of speech.

Plays the end-to-end screen reader test's scenario (tests/app/orca_scenario.py)
with the real Orca and the real client, prints what Orca said during the
login and the fight as its debug log shows, then every latency, from the
moment a line was sent (or a key pressed) to the moment Orca said it, and
whether each target is met:
- each game line, and each alert, said within 3 s of being sent;
- the line sent right after a 2,000-line flood said within 5 s.
The replies to keys have no target here; their latencies are printed.
Exits 1 when a target is missed.

Usage: speech_latency.py <client>   (run by speech_latency.sh)
"""

import os
import sys

import orca_scenario

# Each kind of thing heard with a target: seconds, and what it promises.
TARGETS = {
    "line": (3.0, "each game line said within 3 s of being sent"),
    "alert": (3.0, "each alert said within 3 s"),
    "flood": (5.0, "the line after a 2,000-line flood said within 5 s"),
}
SHOWN_IN_FULL = ("login", "fight")


def print_said(step):
    print("\n%s, as Orca said it (seconds from the step's first send):" % step.name)
    start = step.heard[0].sent
    for at, text in step.said:
        print("  %6.2f  %r" % (orca_scenario.since(start, at), orca_scenario.shortened(text)))


def print_latencies(steps):
    print("\nLatencies, sent (or pressed) to spoken:")
    for step in steps:
        for heard in step.heard:
            verdict = ""
            if heard.kind in TARGETS:
                target = TARGETS[heard.kind][0]
                verdict = "target %.0f s %s" % (target, "met" if heard.latency <= target
                                                 else "MISSED")
            print("  %-9s %-34s %5.2f s  %s" % (step.name, heard.label[:34], heard.latency,
                                                verdict))


def print_targets(steps):
    """Whether each target is met; True when all are."""
    print("\nTargets:")
    all_met = True
    for kind, (target, promise) in TARGETS.items():
        latencies = [heard.latency for step in steps for heard in step.heard
                     if heard.kind == kind]
        met = all(latency <= target for latency in latencies)
        all_met = all_met and met
        print("  %-50s %-6s (slowest %.2f s of %d)" % (
            promise, "met" if met else "MISSED", max(latencies), len(latencies)))
    return all_met


def main():
    print("machine: %d cores, load %.2f %.2f %.2f" % ((os.cpu_count(),) + os.getloadavg()))
    session = orca_scenario.Session(sys.argv[1])
    session.start()
    try:
        for name in orca_scenario.Session.STEPS:
            getattr(session, name)()
        session.steps[-1].end = session.log.mark()
    finally:
        session.stop()
    for step in session.steps:
        if step.name in SHOWN_IN_FULL:
            print_said(step)
    print_latencies(session.steps)
    return 0 if print_targets(session.steps) else 1


if __name__ == "__main__":
    sys.exit(main())
