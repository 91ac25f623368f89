#!/usr/bin/python3
"""orca-said.py LOG [FROM]: what Orca said, from its debug log, one utterance a
line (an utterance's own line breaks become blanks); with FROM, a byte offset
into LOG taken earlier, only what it began to say after that point."""
import re
import sys

START = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
# An utterance ends with its closing quote and the voice Orca gave it.
END = re.compile(r"^(.*)'\s*[\[{].*[\]}]\s*$")


def lines(path, offset):
    with open(path, "rb") as log:
        if offset > 0:
            # From the first line that begins after the offset.
            log.seek(offset - 1)
            log.readline()
        for line in log:
            yield line.decode("utf-8", errors="replace").rstrip("\n")


def utterances(path, offset):
    open_one = None
    for line in lines(path, offset):
        if open_one is None:
            found = START.search(line)
            if not found:
                continue
            open_one, line = [], found.group(2)
        end = END.match(line)
        if end:
            open_one.append(end.group(1))
            yield " ".join(part for part in open_one if part).strip()
            open_one = None
        else:
            open_one.append(line)


for utterance in utterances(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0):
    print(utterance)
