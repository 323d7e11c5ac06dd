#!/usr/bin/env python3
"""What the real screen reader Orca says while a quiz and its review are
driven by keys, as a blind student would.

    drive-orca.py TENTOR_PROGRAM EXAM_FILE

Run inside a D-Bus session with the AT-SPI bus and an X display (see
atspi-e2e.sh). It starts Orca without a synthesizer (SPEECHD_CMD=/bin/false),
which still writes every utterance to its debug log as a "SPEECH OUTPUT:"
line, then the program with the exam on its command line. Each step below
is done once Orca has spoken, and its words are awaited in Orca's log: the
quiz start, Ctrl+T (the time left), Ctrl+L (the question again), "Klaar",
Ctrl+Tab, Return and Space on the focused "Volgende" in the review, Ctrl+L
there. Each step is heard once, and a key that moves no focus leaves it
where it was, and Orca announces no focused object for it. Exit 77 (skipped) when Orca is not installed.
"""

import os
import re
import shutil
import subprocess
import sys
import time

import pyatspi

import atspidrive as dq

LIMIT = dq.LIMIT


def spoken(text):
    """A text as it is spoken: on one line, single blanks."""
    return " ".join((text or "").split())


class OrcaLog:
    """The utterances in Orca's debug log, in order."""

    MARK = "SPEECH OUTPUT: '"

    def __init__(self, path):
        self.path = path

    def utterances(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                lines = [l for l in f if self.MARK in l]
        except OSError:
            return []
        said = []
        for line in lines:
            # SPEECH OUTPUT: 'Volgende push button.'{'established': False}
            text = line.split(self.MARK, 1)[1]
            end = re.match(r"(.*?)' ?\{", text)
            said.append(spoken(end.group(1) if end else text.rstrip("\n'")))
        return said

    def since(self, mark):
        return self.utterances()[mark:]


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), capture_output=True,
                   timeout=LIMIT)


def holds(text, parts):
    return all(spoken(p) in text for p in parts)


def main():
    program, exam = sys.argv[1], os.path.abspath(sys.argv[2])
    orca_program = shutil.which("orca")
    if not orca_program:
        print("SKIPPED: Orca is not installed (Debian package orca)")
        return 77
    questions = dq.read_exam(exam)
    work = os.environ["HOME"]  # the harness's own temporary folder
    log = OrcaLog(os.path.join(work, "orca-debug.log"))
    # No synthesizer: Orca logs what it would say and never waits on audio.
    env = dict(os.environ, SPEECHD_CMD="/bin/false")
    run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca-run.py")
    orca = subprocess.Popen([sys.executable, run, orca_program, log.path], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proc = None
    try:
        def first_words():
            if orca.poll() is not None:
                try:
                    with open(log.path, encoding="utf-8", errors="replace") as f:
                        tail = f.readlines()[-20:]
                except OSError:
                    tail = ["(no log)\n"]
                raise SystemExit("FAIL Orca ended (exit %d) before it spoke; its log ends:\n%s"
                                 % (orca.returncode, "".join(tail)))
            return log.utterances()

        # Keys sent before Orca first speaks are lost to it.
        dq.wait_for(first_words, LIMIT, "Orca's first words")
        proc = dq.start(program, [exam], os.path.dirname(exam))
        app = dq.wait_for(lambda: dq.application(proc.pid), LIMIT, "the program on the AT-SPI bus")
        title = "Tentor voor Windows - " + os.path.basename(exam)
        main_window = dq.wait_for(lambda: dq.window(app, title), LIMIT, "the main window")
        dq.activate(main_window, proc.pid, title)
        dq.wait_for(lambda: any(title in u for u in log.utterances()), LIMIT,
                    "Orca on the main window")

        def focused(role, name):
            node = dq.find(main_window, role, name=name)
            return node is not None and node.getState().contains(pyatspi.STATE_FOCUSED)

        def question(number):
            text, answers, letter = questions[number - 1]
            return text, letter, answers["ABCDE".index(letter)]

        def arrival(number):
            text, _, _ = question(number)
            return ["Vraag %d. %s" % (number, text)] + [
                "%s: %s" % ("ABCDE"[i], a) for i, a in enumerate(questions[number - 1][1])]

        def review(number):
            text, letter, answer = question(number)
            return ["Vraag %d. %s" % (number, text), "niet beantwoord",
                    "goed antwoord: %s, %s" % (letter, answer)]

        def press(name):
            return lambda: dq.act(dq.find(main_window, pyatspi.ROLE_PUSH_BUTTON, name=name), "Press")

        def keys(*names):
            return lambda: key(*names)

        def time_left():
            gauge = dq.wait_for(lambda: dq.find(main_window, pyatspi.ROLE_PROGRESS_BAR), LIMIT,
                                "the gauge")
            minutes = int(gauge.queryValue().currentValue)
            # The minute may turn while Orca speaks.
            return [["nog %d minuten" % m] for m in (minutes, minutes - 1)]

        verdict = "Gezakt met %d fouten" % len(questions)
        tab1 = (pyatspi.ROLE_PAGE_TAB, "Vraag 1")
        tab2 = (pyatspi.ROLE_PAGE_TAB, "Vraag 2")
        volgende = (pyatspi.ROLE_PUSH_BUTTON, "Volgende")
        # What is done; how: an AT-SPI action, a key that leaves the focus
        # where it is, or one that moves it; what Orca is to say (any one of
        # the lists of parts); where the focus is afterwards (role, name).
        ACTION, STAYS, MOVES = "action", "key, the focus stays", "key, the focus moves"
        steps = [
            ("the quiz started by Overhoren", ACTION, press("Overhoren"), lambda: [arrival(1)],
             tab1),
            ("Ctrl+T in the quiz", STAYS, keys("ctrl+t"), time_left, tab1),
            ("Ctrl+L in the quiz", STAYS, keys("ctrl+l"), lambda: [arrival(1)], tab1),
            ("Ctrl+Tab to question 2", MOVES, keys("ctrl+Tab"), lambda: [arrival(2)], tab2),
            ("Klaar with every question open", ACTION, press("Klaar"),
             lambda: [[verdict] + review(1)], volgende),
            ("Return on the focused Volgende", STAYS, keys("Return"), lambda: [review(2)],
             volgende),
            ("Ctrl+L in the review", STAYS, keys("ctrl+l"), lambda: [review(2)], volgende),
            ("Space on the focused Volgende", STAYS, keys("space"), lambda: [review(3)],
             volgende),
        ]
        heard = []  # per step: where its utterances start in the log, and what was wanted
        before = tab1
        for what, how, do, wanted_of, focus in steps:
            if how != ACTION:
                # Keys go to the active window, and to the focus that is named.
                dq.activate(main_window, proc.pid, title)
                dq.wait_for(lambda: focused(*before), LIMIT, "the focus on %s before %s"
                            % (before[1], what))
            wanted = wanted_of()
            mark = len(log.utterances())
            do()
            end = time.monotonic() + LIMIT
            said = None
            while time.monotonic() < end and said is None:
                dq.pump()
                said = next((u for u in log.since(mark) for parts in wanted if holds(u, parts)),
                            None)
                time.sleep(0.1)
            dq.check(said is not None, "Orca speaks %s: %r" % (what, said or wanted[0]))
            if said is not None:
                dq.wait_for(lambda: focused(*focus), LIMIT, "the focus on %s after %s"
                            % (focus[1], what))
                dq.check(how != STAYS or focus == before,
                         "%s leaves the focus on %s" % (what, focus[1]))
            heard.append((what, how, mark, wanted))
            before = focus

        # Each step is heard once, counted up to the start of the next step;
        # a key that leaves the focus where it is makes Orca announce no
        # focused object.
        utterances = log.utterances()
        ends = [step[2] for step in heard[1:]] + [len(utterances)]
        for (what, how, mark, wanted), end in zip(heard, ends):
            segment = utterances[mark:end]
            times = sum(1 for u in segment if any(holds(u, parts) for parts in wanted))
            dq.check(times == 1, "%s is heard once (%d times)" % (what, times))
            if how == STAYS:
                moved = [u for u in segment if u.endswith(("push button.", "page tab."))]
                dq.check(not moved, "%s announces no focus move (%r)" % (what, moved))
    finally:
        print("Orca said:")
        for u in log.utterances():
            print("   ", u)
        if proc is not None:
            dq.stop(proc)
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait(10)
    return dq.summary()


if __name__ == "__main__":
    sys.exit(main())
