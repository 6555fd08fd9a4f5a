#!/usr/bin/env python3
"""Checks what a raw-mode terminal captured since an offset.

  capture.py <file> <offset> <expected> [regex]

The terminal also receives the function keys themselves; their escape
sequences (or what of them a terminal makes of a key read with another
keymap: a lone ESC) are left out. Waits (bounded) until at least as many bytes as
expected have come, then a moment longer for any extra byte, and compares:
byte for byte, or against a regular expression when the fourth argument is
"regex". Exit status 0 on a match; otherwise prints both.
"""
import re
import sys
import time

KEYS = re.compile(rb"\x1b(O[A-Z]|\[[0-9;]*[~A-Za-z])?")


def captured(path, offset):
    with open(path, "rb") as f:
        f.seek(offset)
        return KEYS.sub(b"", f.read())


path, offset, want = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode("latin-1")
as_regex = len(sys.argv) > 4 and sys.argv[4] == "regex"
need = 1 if as_regex else len(want)
deadline = time.monotonic() + 10
while time.monotonic() < deadline and len(captured(path, offset)) < need:
    time.sleep(0.05)
time.sleep(0.3)
got = captured(path, offset)
ok = re.fullmatch(want, got, re.S) if as_regex else got == want
if not ok:
    print(f"got {got!r}, expected {'/' + want.decode('latin-1') + '/' if as_regex else want!r}")
sys.exit(0 if ok else 1)
