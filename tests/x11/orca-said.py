#!/usr/bin/python3
"""orca-said.py LOG [FROM [TO]]: what Orca said, from its debug log, one
utterance a line (an utterance's own line breaks become blanks); with FROM and
TO (times of day as HH:MM:SS.ffffff, as the log has them), only what it began
to say between the two."""
import re
import sys

START = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
# An utterance ends with its closing quote and the voice Orca gave it.
END = re.compile(r"^(.*)'\s*[\[{].*[\]}]\s*$")


def utterances(path):
    said, open_one, when = [], None, None
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            if open_one is None:
                found = START.search(line)
                if not found:
                    continue
                open_one, when, line = [], found.group(1), found.group(2)
            end = END.match(line)
            if end:
                open_one.append(end.group(1))
                said.append((when, " ".join(part for part in open_one if part).strip()))
                open_one = None
            else:
                open_one.append(line)
    return said


low = sys.argv[2] if len(sys.argv) > 2 else ""
high = sys.argv[3] if len(sys.argv) > 3 else "99"
for when, utterance in utterances(sys.argv[1]):
    if low <= when < high:
        print(utterance)
