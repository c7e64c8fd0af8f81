"""Starts Debian's Orca as the end-to-end screen reader test needs it.

Runs /usr/bin/orca's own main() with three changes, none of them to what
Orca presents:
- its debug file is line-buffered, so that each utterance ("SPEECH OUTPUT")
  is in the file as soon as it is said, not when 8 KiB have gathered;
- it does not look for other Orcas of this user, which it would refuse to
  run beside (another test, or a developer's own screen reader, may run
  one; each of ours has a bus of its own);
- it keeps its process name ("python3"), so that no other Orca started with
  --replace takes it for one of its own and kills it.

Usage: orca_launcher.py [orca's options...]
"""

import sys

ORCA = "/usr/bin/orca"


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return open(file, mode, *args, **kwargs)


def main():
    with open(ORCA, encoding="utf-8") as source:
        code = compile(source.read(), ORCA, "exec")
    orca = {"__name__": "orca_launcher", "__file__": ORCA}
    exec(code, orca)  # defines Orca's functions; runs nothing
    orca["open"] = line_buffered_open
    orca["otherOrcas"] = lambda: []
    orca["setProcessName"] = lambda name: None
    sys.argv = [ORCA] + sys.argv[1:]
    return orca["main"]()


if __name__ == "__main__":
    sys.exit(main())
