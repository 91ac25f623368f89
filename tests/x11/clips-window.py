#!/usr/bin/python3
"""What a screen reader gets through AT-SPI from a knowledge-base window.

clips-window.py STEP, the window's program's pid in PROGRAM_PID:
  text     prints the transcript, read through the Text interface of the
           window's terminal (the role Orca speaks new text of)
  buttons  prints the names of the window's push buttons, one a line
Exits 1 with a word on what is missing.
"""
import os
import sys
import time

import pyatspi


def fail(what):
    print("FAIL: " + what)
    sys.exit(1)


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def application(pid):
    deadline = time.time() + 10
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    fail("the program %d is not on the accessibility bus" % pid)


def of_role(app, role):
    return [n for n in walk(app) if n.getRole() == role]


def main():
    app = application(int(os.environ["PROGRAM_PID"]))
    if sys.argv[1] == "text":
        terminals = of_role(app, pyatspi.ROLE_TERMINAL)
        if not terminals:
            fail("no terminal in the window")
        sys.stdout.write(terminals[0].queryText().getText(0, -1))
    elif sys.argv[1] == "buttons":
        for button in of_role(app, pyatspi.ROLE_PUSH_BUTTON):
            print(button.name)


main()
