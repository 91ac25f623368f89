#!/usr/bin/python3
"""pty-log.py LOG: makes a terminal, prints the path of its far end and copies
all that is written there into LOG as it comes, until it is ended.

A program writing its log to a file keeps the last few kilobytes in its
buffer until more follow; to a terminal it writes each line as it ends, so a
test can read the log as it grows (orca.sh gives Orca this as its debug file).
"""
import os
import sys
import tty

master, slave = os.openpty()
tty.setraw(slave)  # the lines as written: no carriage returns added
print(os.ttyname(slave), flush=True)
with open(sys.argv[1], "ab", buffering=0) as log:
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:  # the far end closed by all that had it open
            break
        if not data:
            break
        log.write(data)
