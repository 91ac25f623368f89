#!/usr/bin/python3
"""What a screen reader gets through AT-SPI from the running program.

a11y.py STEP: checks one state of the program, whose pid is in PROGRAM_PID:
  main      the main window is there and sensitive
  message   a message dialog is up: modal, its text read line by line through
            the Text interface exactly as EXPECTED_TEXT (a file) has it, and
            the main window insensitive under it
  open      the open dialog is up: modal, its Back, Forward and Up buttons
            named with the words of NAMES (a file, one a line), its file list
            named, its list of places named PLACES and holding HOME_PLACE,
            the main window insensitive
  listrow   the open dialog's file list has the focus and a current row
  menubar   prints the main window's menu bar items, one a line, as
            "X Y WIDTH HEIGHT NAME" on the screen
  focused   the menu bar item named FOCUSED is focused, as F10 leaves it
  says      a label or text of the program, as a screen reader reads it
            (its name, and its Text), holds each of the words of SAYS
            (separated by "|"); prints it
  terminal  prints the text of a knowledge-base window's terminal (the
            role whose new text Orca speaks), read through the Text interface
  buttons   prints the names of the program's push buttons, one a line
  boxes     prints, for the open dialog, where on the screen its picked-out
            place and its Back and Forward buttons are, one a line, as
            "WHAT X Y WIDTH HEIGHT ENABLED NAME"
Exits 0 when the state holds, 1 with a word on what does not.
"""
import os
import sys
import time

import pyatspi


def fail(what):
    print("FAIL: " + what)
    sys.exit(1)


def application():
    pid = int(os.environ["PROGRAM_PID"])
    deadline = time.time() + 10
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    fail("the program is not on the accessibility bus")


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


def find(root, predicate, what, seconds=5):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for node in walk(root):
            try:
                if predicate(node):
                    return node
            except Exception:
                pass
        time.sleep(0.2)
    fail("found no " + what)


def safely(predicate, node):
    try:
        return predicate(node)
    except Exception:
        return False


def has(node, state):
    return node.getState().contains(state)


def main_window(app):
    return find(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name == "Работа с CLIPS", "main window")


def dialog(app):
    return find(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and has(n, pyatspi.STATE_SHOWING), "dialog")


def lines_of(text_object):
    text = text_object.queryText()
    count = text.characterCount
    lines, at = [], 0
    while at < count:
        line, start, end = text.getTextAtOffset(at, pyatspi.TEXT_BOUNDARY_LINE_START)
        if end <= at:
            fail("the Text interface gives no line at offset %d" % at)
        lines.append(line)
        at = end
    return lines, text.getText(0, -1)


def check_geometry(label, lines):
    """Each line has a box of its own on the screen, below the one before, inside
    the label; the character at the middle of a box is the one it belongs to."""
    text = label.queryText()
    area = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    at, previous_bottom = 0, area.y
    for number, line in enumerate(lines, 1):
        bx, by, bw, bh = text.getRangeExtents(at, at + max(len(line.rstrip("\n")), 1), pyatspi.DESKTOP_COORDS)
        if bw <= 0 or bh <= 0:
            fail("line %d has no box on the screen: %r" % (number, (bx, by, bw, bh)))
        if by < previous_bottom - 1 or bx < area.x or bx + bw > area.x + area.width + 1 \
                or by + bh > area.y + area.height + 1:
            fail("line %d's box %r is not below the previous line (%d) inside the label %r"
                 % (number, (bx, by, bw, bh), previous_bottom, (area.x, area.y, area.width, area.height)))
        x, y, w, h = text.getCharacterExtents(at, pyatspi.DESKTOP_COORDS)
        found = text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
        if found != at:
            fail("the point in the middle of character %d (%d,%d %dx%d) gives offset %d" % (at, x, y, w, h, found))
        previous_bottom = by + bh
        at += len(line)


def check_modal(app, d):
    if not has(d, pyatspi.STATE_MODAL):
        fail("the dialog is not reported modal")
    if has(main_window(app), pyatspi.STATE_SENSITIVE):
        fail("the main window is reported sensitive under the modal dialog")


def main():
    step = sys.argv[1]
    app = application()
    if step == "main":
        if not has(main_window(app), pyatspi.STATE_SENSITIVE):
            fail("the main window is not sensitive")
    elif step == "message":
        d = dialog(app)
        check_modal(app, d)
        expected = open(os.environ["EXPECTED_TEXT"], encoding="utf-8").read()
        label = find(d, lambda n: n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and "Text" in
                     pyatspi.listInterfaces(n), "text with a Text interface")
        lines, whole = lines_of(label)
        if whole != expected:
            fail("the Text interface gives another text: %r" % whole[:80])
        wanted = expected.splitlines(keepends=True)
        if lines != wanted:
            fail("lines differ: %r instead of %r" % (lines[:3], wanted[:3]))
        check_geometry(label, lines)
        print("ok: %d lines read one by one, exactly, each in a box of its own below the last" % len(lines))
    elif step == "says":
        words = os.environ["SAYS"].split("|")

        # An alert is read out by its labels' names, as Orca speaks it.
        def said(n):
            text = n.queryText().getText(0, -1) if "Text" in pyatspi.listInterfaces(n) else ""
            return (n.name or "") + "\n" + text

        def saying(n):
            return n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_TEXT) and \
                all(w in said(n) for w in words)
        deadline = time.time() + 20
        text = None
        while text is None and time.time() < deadline:
            text = next((n for n in walk(app) if safely(saying, n)), None)
            time.sleep(0.2)
        if text is None:
            seen = ["%s %r" % (n.getRoleName(), n.name) for n in walk(app)]
            fail("no text says %r; the program shows: %s" % (words, "; ".join(seen)))
        print("ok: the %s reads: %s" % (text.getRoleName(), said(text).strip()))
    elif step == "open":
        d = dialog(app)
        check_modal(app, d)
        names = [n for n in open(os.environ["NAMES"], encoding="utf-8").read().splitlines() if n]
        buttons = [n.name for n in walk(d) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        for name in names:
            if name not in buttons:
                fail("no button named %r among %r" % (name, buttons))
        view = find(d, lambda n: n.getRole() in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE),
                    "file list")
        if not view.name:
            fail("the file list has no name")
        places = find(d, lambda n: n.getRole() == pyatspi.ROLE_LIST and n.name == os.environ["PLACES"],
                      "list of places named %r" % os.environ["PLACES"])
        items = [n.name for n in places]
        if os.environ["HOME_PLACE"] not in items:
            fail("no place %r among %r" % (os.environ["HOME_PLACE"], items))
        print("ok: buttons %s, the list %r and the places %r named" % (names, view.name, items))
    elif step == "listrow":
        d = dialog(app)
        view = find(d, lambda n: n.getRole() in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE)
                    and has(n, pyatspi.STATE_FOCUSED), "focused file list")
        selected = [n for n in walk(view) if has(n, pyatspi.STATE_SELECTED)]
        if not selected:
            fail("the focused list has no row picked out")
        print("ok: the focused list has a current row: %r" % selected[0].name)
    elif step == "menubar":
        bar = find(main_window(app), lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR, "menu bar")
        for item in bar:
            if item.getRole() != pyatspi.ROLE_MENU_ITEM:
                fail("a child of the menu bar is not a menu item: %r" % item.getRoleName())
            box = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print("%d %d %d %d %s" % (box.x, box.y, box.width, box.height, item.name))
    elif step == "focused":
        name = os.environ["FOCUSED"]
        find(main_window(app), lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == name
             and has(n, pyatspi.STATE_FOCUSED), "focused menu item %r" % name)
        print("ok: %r focused" % name)
    elif step == "terminal":
        terminal = find(app, lambda n: n.getRole() == pyatspi.ROLE_TERMINAL, "terminal")
        sys.stdout.write(terminal.queryText().getText(0, -1))
    elif step == "buttons":
        for button in walk(app):
            if button.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                print(button.name)
    elif step == "boxes":
        d = dialog(app)
        places = find(d, lambda n: n.getRole() == pyatspi.ROLE_LIST, "list of places")
        place = find(places, lambda n: has(n, pyatspi.STATE_SELECTED), "picked-out place")
        buttons = [n for n in walk(d) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        for what, node in [("place", place), ("back", buttons[0]), ("forward", buttons[1])]:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print("%s %d %d %d %d %d %s" % (what, box.x, box.y, box.width, box.height,
                                          has(node, pyatspi.STATE_ENABLED), node.name))
    else:
        fail("no such step " + step)


main()
