#!/usr/bin/env python3
"""The body of first_pixels.sh, which gives it an X server and a network of its own.

    first_pixels.py CLIENT WATCH

Times, from a scripted server's send to the first pixels drawn on the X
server (x11_damage_watch, which reports every drawing request; both sides
read CLOCK_MONOTONIC), what a player waits for:
  - line:     a line ending in CR LF, after a pause;
  - prompt:   a prompt ended by IAC GA;
  - question: text without a line end (a login's question), from its last
              byte; a client that shows it only with the next text is
              timed to that (the next text comes QUESTION_WAIT later);
  - key:      (this client only) a key typed, through XTEST, to the command
              line's pixels, while the server streams KEY_RATE lines/s.
Each client plays alone on the screen: this one (CLIENT), then TinTin++ and
TinyFugue in xterm where installed, every client once a round, ROUNDS rounds.
Prints each figure's median and 90th percentile over all rounds, and the
ratios of this client's to each peer's.

Environment: FIRST_PIXELS_ROUNDS (3), FIRST_PIXELS_PROBES (30 lines and 30
prompts a round), FIRST_PIXELS_QUESTIONS (6 a round), FIRST_PIXELS_KEYS (20 a
round), FIRST_PIXELS_KEY_RATE (5000).
"""

import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_stream_server import line as stream_line  # noqa: E402

IAC_GA = b"\xff\xf9"
PORT = 2222
ROUNDS = int(os.environ.get("FIRST_PIXELS_ROUNDS", "3"))
PROBES = int(os.environ.get("FIRST_PIXELS_PROBES", "30"))
QUESTIONS = int(os.environ.get("FIRST_PIXELS_QUESTIONS", "6"))
KEYS = int(os.environ.get("FIRST_PIXELS_KEYS", "20"))
KEY_RATE = int(os.environ.get("FIRST_PIXELS_KEY_RATE", "5000"))
# A pause before each probe, longer than any client's frame period, so that
# each probe is drawn as the first text after a quiet spell.
PAUSE = (0.15, 0.3)
QUESTION_WAIT = 0.6
QUESTION = b"By what name do you wish to be known? "


def now_ns():
    return time.monotonic_ns()


class Watch:
    """x11_damage_watch, its reports gathered on a thread of their own."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lock = threading.Lock()
        self.damage = []  # (ns, x, y, w, h)
        self.keys = []  # ns
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        self.tell("watch")
        if not self.ready.wait(10):
            sys.exit("x11_damage_watch did not start")

    def _read(self):
        for text in self.process.stdout:
            words = text.split()
            if not words:
                continue
            with self.lock:
                if words[0] == "damage":
                    self.damage.append(tuple(int(w) for w in words[1:6]))
                elif words[0] == "key":
                    self.keys.append(int(words[1]))
                elif words[0] == "watching":
                    self.ready.set()

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def damage_since(self, since_ns):
        with self.lock:
            return [d for d in self.damage if d[0] >= since_ns]

    def last_damage(self):
        with self.lock:
            return self.damage[-1][0] if self.damage else 0

    def wait_still(self, quiet, limit):
        """Waits until nothing was drawn for `quiet` seconds (at most `limit`)."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if now_ns() - self.last_damage() >= quiet * 1e9:
                return True
            time.sleep(0.05)
        return False

    def type_key(self, name):
        with self.lock:
            known = len(self.keys)
        self.tell("key " + name)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            with self.lock:
                if len(self.keys) > known:
                    return self.keys[known]
            time.sleep(0.001)
        sys.exit("x11_damage_watch typed no key")


class Server:
    """One connection of a scripted game server on 127.0.0.1:2222; what the
    client sends is read and dropped."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", PORT))
        self.listener.settimeout(60)
        self.conn = None

    def accept(self):
        self.conn, _ = self.listener.accept()
        self.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        try:
            while self.conn.recv(4096):
                pass
        except OSError:
            pass

    def send(self, data):
        """Sends the bytes; returns the time just before."""
        sent_at = now_ns()
        self.conn.sendall(data)
        return sent_at

    def close(self):
        for s in (self.conn, self.listener):
            if s is not None:
                s.close()


def run(command, **kwargs):
    return subprocess.run(command, check=False, capture_output=True, text=True, **kwargs)


def start_tressil(client):
    process = subprocess.Popen([client], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = run(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                  "^Tressil MUD"]).stdout.split()
    if not window:
        sys.exit("no client window")
    run(["xdotool", "windowfocus", "--sync", window[0]])
    # F5 connects.
    run(["xdotool", "key", "F5"])
    return process


def start_in_xterm(command):
    return subprocess.Popen(["xterm", "-geometry", "120x40+0+0", "-e"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def first_drawn(watch, since_ns, until_ns):
    for d in watch.damage_since(since_ns):
        if d[0] >= until_ns:
            break
        return d[0]
    return None


def probe(watch, server, payload, after=b""):
    """Sends the payload after a pause; returns ms to the first pixels."""
    time.sleep(random.uniform(*PAUSE))
    sent = server.send(payload)
    time.sleep(PAUSE[0])
    drawn = first_drawn(watch, sent, now_ns())
    if after:
        server.send(after)
    return None if drawn is None else (drawn - sent) / 1e6


def question(watch, server):
    """Sends a question; ms from its last byte to its first pixels, and
    whether it was shown only with the next text."""
    time.sleep(random.uniform(*PAUSE))
    sent = server.send(QUESTION)
    time.sleep(QUESTION_WAIT)
    nudged = server.send(b"\r\n")
    time.sleep(PAUSE[1])
    drawn = first_drawn(watch, sent, now_ns())
    if drawn is None:
        return None, True
    return (drawn - sent) / 1e6, drawn >= nudged


def key_rect(watch):
    """The command line's rectangle: what a key typed redraws while the
    stream is still."""
    watch.wait_still(0.3, 5)
    typed = watch.type_key("x")
    time.sleep(0.2)
    rects = [d for d in watch.damage_since(typed)]
    if not rects:
        return None
    # The widest is the line's text; the cursor's blink is narrow.
    return max(rects, key=lambda d: d[3])[1:]


def covers(d, rect):
    x, y, w, h = rect
    return d[1] <= x and d[2] <= y and d[1] + d[3] >= x + w and d[2] + d[4] >= y + h


def keys_during_stream(watch, server, rect):
    """Types KEYS keys while KEY_RATE lines/s stream in; ms from each key to
    the first drawing that covers the command line's rectangle."""
    stop = threading.Event()

    def stream():
        per_tick = max(1, round(KEY_RATE * 0.01))
        start = time.monotonic()
        sent = 1
        tick = 0
        while not stop.is_set():
            delay = start + tick * 0.01 - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            server.conn.sendall(b"".join(stream_line(sent + i) for i in range(per_tick)))
            sent += per_tick
            tick += 1

    streamer = threading.Thread(target=stream, daemon=True)
    streamer.start()
    time.sleep(1)
    waits = []
    for _ in range(KEYS):
        time.sleep(random.uniform(0.2, 0.3))
        typed = watch.type_key("x")
        time.sleep(0.1)
        hit = next((d[0] for d in watch.damage_since(typed) if covers(d, rect)), None)
        waits.append(None if hit is None else (hit - typed) / 1e6)
    stop.set()
    streamer.join()
    return waits


def play(name, start, watch, results, settle):
    server = Server()
    process = start()
    try:
        server.accept()
        server.send(b"Welcome back, Rook! Last login: yesterday.\r\n")
        # This client's text cursor blinks until 10 s after the connect.
        watch.wait_still(1.5 if settle else 0.5, 20)
        for n in range(PROBES):
            results[name, "line"].append(
                probe(watch, server, f"Thorn arrives from the north. ({n})\r\n".encode()))
        for n in range(PROBES):
            results[name, "prompt"].append(
                probe(watch, server, f"[{n}] What now? ".encode() + IAC_GA, after=b"\r\n"))
        for _ in range(QUESTIONS):
            waited, nudged = question(watch, server)
            results[name, "question"].append(waited)
            results[name, "question late"].append(nudged)
        if name == "tressil":
            rect = key_rect(watch)
            if rect is None:
                print("the command line's rectangle was not found: keys skipped")
            else:
                results[name, "key rect"] = rect
                results[name, "key"].extend(keys_during_stream(watch, server, rect))
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
        server.close()
        time.sleep(0.5)


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    client, watch_program = sys.argv[1], sys.argv[2]
    watch = Watch(watch_program)
    path = os.environ.get("PATH", "") + ":/usr/games"
    clients = [("tressil", lambda: start_tressil(client), True)]
    if shutil.which("xterm", path=path) is None:
        print("xterm is not installed: the peers are skipped")
    else:
        if shutil.which("tt++", path=path):
            tintin = shutil.which("tt++", path=path)
            clients.append(("tintin", lambda: start_in_xterm(
                [tintin, "-e", f"#session e2e 127.0.0.1 {PORT}"]), False))
        else:
            print("tt++ (TinTin++) is not installed: skipped")
        if shutil.which("tf", path=path):
            tf = shutil.which("tf", path=path)
            clients.append(("tf", lambda: start_in_xterm([tf, "localhost", str(PORT)]), False))
        else:
            print("tf (TinyFugue) is not installed: skipped")
    load = open("/proc/loadavg", encoding="ascii").read().split()[:3]
    print(f"machine: {os.cpu_count()} cores, load {' '.join(load)}; {ROUNDS} rounds")
    results = {}
    for name, _, _ in clients:
        for kind in ("line", "prompt", "question", "question late", "key"):
            results[name, kind] = []
    for _ in range(ROUNDS):
        for name, start, settle in clients:
            play(name, start, watch, results, settle)
    watch.tell("quit")
    report(clients, results)


def figures(values):
    shown = [v for v in values if v is not None]
    if not shown:
        return None
    return statistics.median(shown), percentile(shown, 0.9), len(values) - len(shown)


def report(clients, results):
    medians = {}
    for name, _, _ in clients:
        for kind in ("line", "prompt", "question", "key"):
            values = results[name, kind]
            if not values:
                continue
            found = figures(values)
            if found is None:
                print(f"{name:8} {kind:9} nothing drawn in {len(values)} tries")
                continue
            median, p90, missed = found
            medians[name, kind] = median
            note = f"; {missed} of {len(values)} not drawn" if missed else ""
            if kind == "question":
                late = sum(1 for v in results[name, "question late"] if v)
                if late:
                    note += f"; {late} of {len(values)} shown only with the next text," \
                            f" {QUESTION_WAIT * 1000:.0f} ms later"
            if kind == "key":
                x, y, w, h = results[name, "key rect"]
                note += f"; the command line drawn at {w}x{h}+{x}+{y}"
            print(f"{name:8} {kind:9} median {median:8.2f} ms, p90 {p90:8.2f} ms"
                  f" ({len(values)} tries{note})")
    for name, _, _ in clients:
        if name == "tressil":
            continue
        for kind in ("line", "prompt", "question"):
            ours = medians.get(("tressil", kind))
            theirs = medians.get((name, kind))
            if ours is not None and theirs:
                print(f"this client / {name:6} {kind:9} median {ours / theirs:6.2f}")


if __name__ == "__main__":
    main()
