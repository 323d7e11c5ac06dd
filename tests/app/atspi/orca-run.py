#!/usr/bin/env python3
"""Runs the installed Orca for a test, as its own launcher would, with two
changes that only a test needs:

    orca-run.py ORCA_LAUNCHER DEBUG_FILE

- the debug file is written a line at a time, so that each "SPEECH OUTPUT:"
  line can be read as soon as Orca has spoken it (the launcher opens it
  with a full buffer, which holds the last words back until more follow);
- the launcher's refusal to start while another Orca of the same user runs
  is left out: this Orca has a private D-Bus session and X display of its
  own, and the machine may run another test's or the user's Orca meanwhile.
"""

import builtins
import sys


def main():
    launcher, debug_file = sys.argv[1], sys.argv[2]

    def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
        if file == debug_file and "w" in mode:
            buffering = 1
        return builtins.open(file, mode, buffering, *args, **kwargs)

    with open(launcher, encoding="utf-8") as f:
        code = compile(f.read(), launcher, "exec")
    names = {"__name__": "orca_launcher", "__file__": launcher, "open": line_buffered}
    exec(code, names)
    names["otherOrcas"] = lambda: []
    sys.argv = [launcher, "--debug-file=" + debug_file]
    return names["main"]()


if __name__ == "__main__":
    sys.exit(main())
