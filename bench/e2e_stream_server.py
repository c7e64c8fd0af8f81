#!/usr/bin/env python3
"""A scripted game server for e2e_stream.sh, on loopback only.

    e2e_stream_server.py --port 2222 --status FILE [--stream S] paced RATE SECONDS
    e2e_stream_server.py --port 2222 --status FILE [--stream S] flood LINES
    e2e_stream_server.py --port 2222 --status FILE idle

Takes one connection and sends it the stream: RATE lines a second in ticks of
10 ms for SECONDS, LINES lines as fast as the client reads them, or nothing.
The stream "own" (the default) is what players meet after the login line:
16-colour and 256-colour SGR, UTF-8 text, now and then a prompt, a score line
and a room line. The stream "coloured" is lines of 80 columns in many colours,
a quarter each: one of 16 colours and bold, a random 256-colour index, a
random 24-bit foreground and background, and three segments of random
colours; nearly every line brings colours not seen before. Both have telnet
IAC GA after every tenth line. The status file gets "accepted TIME" and "sent LINES TIME" (seconds
since the epoch) as they happen. The connection stays open afterwards, so
the client keeps its lines, until the client closes it or the server is
stopped; the server gives up by itself after --limit seconds.
"""

import argparse
import os
import random
import signal
import socket
import time

IAC_GA = b"\xff\xf9"
TICK = 0.01


def line(number):
    """Line `number` of the stream, with its line end (and GA every tenth)."""
    kind = number % 8
    if number == 0:
        # A player's session starts with the login, which ends the client's
        # watch for it.
        text = "Welcome back, Rook! Last login: yesterday."
    elif kind == 0:
        text = f"\x1b[1;31mThe orc hits you with a crushing blow! ({number})\x1b[0m"
    elif kind == 1:
        text = f"\x1b[38;5;208mA flame\x1b[0m licks at \x1b[48;5;17mthe walls\x1b[0m ({number})"
    elif kind == 2:
        text = f"Öffne die Tür — der Wächter sagt «bonjour» ✓ café señor ({number})"
    elif kind == 3:
        text = f"\x1b[32mYou parry the blow and step back towards the door. ({number})\x1b[0m"
    elif kind == 4:
        text = f"Rook says, 'anyone up for a hunt near the north gate?' ({number})"
    elif kind == 5:
        text = f"\x1b[38;5;46mThe crowd\x1b[38;5;196m roars\x1b[0m as the teams meet. ({number})"
    elif kind == 6:
        text = ("HP: 37/50  SP: 12/40", "You are in: The Arena",
                "Kills: 15  Deaths: 3  Team: Red")[number // 8 % 3]
    else:
        text = f"\x1b[36mEve\x1b[0m has entered the arena from the east. ({number})"
    end = b"\r\n" + (IAC_GA if number % 10 == 9 else b"")
    return text.encode() + end


WORDS = ("the", "orc", "swings", "at", "you", "and", "misses;", "a", "flame", "licks",
         "walls", "of", "arena", "while", "crowd", "roars", "Rook", "parries", "blow",
         "north", "gate", "hunt", "team", "red", "blue", "war", "begins", "now")
COLUMNS = 80


def words(rng, columns):
    """Words of game text, exactly `columns` long."""
    text = ""
    while len(text) < columns:
        text += rng.choice(WORDS) + " "
    return text[:columns]


def coloured_line(number):
    """Line `number` of the coloured stream: 80 columns shown, with its line
    end (and GA every tenth)."""
    rng = random.Random(number)
    tail = f" ({number})"
    body = words(rng, COLUMNS - len(tail)) + tail
    kind = number % 4
    if number == 0:
        text = "Welcome back, Rook! Last login: yesterday."
    elif kind == 0:
        colour = rng.choice((30, 90)) + rng.randrange(8)
        text = f"\x1b[1;{colour}m{body}\x1b[0m"
    elif kind == 1:
        text = f"\x1b[38;5;{rng.randrange(256)}m{body}\x1b[0m"
    elif kind == 2:
        fg = ";".join(str(rng.randrange(256)) for _ in range(3))
        bg = ";".join(str(rng.randrange(256)) for _ in range(3))
        text = f"\x1b[38;2;{fg};48;2;{bg}m{body}\x1b[0m"
    else:
        cut = sorted(rng.sample(range(10, COLUMNS - 10), 2))
        pieces = (body[:cut[0]], body[cut[0]:cut[1]], body[cut[1]:])
        text = "".join(f"\x1b[38;5;{rng.randrange(256)}m{piece}" for piece in pieces) + "\x1b[0m"
    end = b"\r\n" + (IAC_GA if number % 10 == 9 else b"")
    return text.encode() + end


STREAMS = {"own": line, "coloured": coloured_line}


def note(status, text):
    with open(status, "a", encoding="ascii") as out:
        out.write(f"{text} {time.time():.6f}\n")


def send_paced(conn, line, rate, seconds):
    per_tick = max(1, round(rate * TICK))
    ticks = round(seconds / TICK)
    start = time.monotonic()
    sent = 0
    for tick in range(ticks):
        delay = start + tick * TICK - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        conn.sendall(b"".join(line(sent + i) for i in range(per_tick)))
        sent += per_tick
    return sent


def flood_bytes(line, lines):
    """The whole flood, made before the client connects so that the
    server's own work never paces it."""
    return b"".join(line(n) for n in range(lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=2222)
    parser.add_argument("--status", required=True)
    parser.add_argument("--limit", type=float, default=300.0)
    parser.add_argument("--stream", choices=tuple(STREAMS), default="own")
    parser.add_argument("mode", choices=("paced", "flood", "idle"))
    parser.add_argument("numbers", type=float, nargs="*")
    args = parser.parse_args()

    # At once: a SystemExit raised while the interpreter shuts down is printed
    # as an ignored exception.
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    signal.alarm(int(args.limit))
    stream = STREAMS[args.stream]
    flood = flood_bytes(stream, int(args.numbers[0])) if args.mode == "flood" else b""
    with socket.create_server(("127.0.0.1", args.port)) as server:
        note(args.status, "listening")
        conn, _ = server.accept()
        with conn:
            note(args.status, "accepted")
            if args.mode == "paced":
                sent = send_paced(conn, stream, args.numbers[0], args.numbers[1])
            elif args.mode == "flood":
                conn.sendall(flood)
                sent = int(args.numbers[0])
            else:
                sent = 0
            note(args.status, f"sent {sent}")
            # What the client sends is read and dropped until it closes.
            while conn.recv(4096):
                pass


if __name__ == "__main__":
    main()
