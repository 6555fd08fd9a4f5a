#!/usr/bin/env python3
"""Runs inside a terminal (xterm -e): reads what the terminal sends to its
program, raw, and times it for x11_bench's remote mode.

  pty_reader.py <fifo> <text> <ready file>

<text> is what each round should bring, with \\r for Return. A round starts
with the escape sequence the terminal sends for the pressed function key;
then the command's characters follow. Once as many characters as <text> has
have come, one line goes to <fifo>:
"<key us> <first us> <last us> <got>", times in CLOCK_MONOTONIC
microseconds (the clock x11_bench reads), <got> with \\r and \\n escaped.
"""
import os
import sys
import termios
import time
import tty


def now_us():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000


def escaped(b):
    return "".join("\\r" if c == 13 else "\\n" if c == 10 else chr(c) if 32 <= c < 127 else "?" for c in b)


fifo, want = sys.argv[1], sys.argv[2].replace("\\r", "\r").replace("\\n", "\n")
tty.setraw(0, termios.TCSANOW)
out = os.open(fifo, os.O_WRONLY)
open(sys.argv[3], "w").close()
key = first = last = -1
got = bytearray()
escape = 0  # 1: after ESC; 2: inside ESC [ or ESC O, until the final byte
while True:
    data = os.read(0, 4096)
    if not data:
        break
    t = now_us()
    for c in data:
        if c == 0x1B:  # the function key's own sequence
            escape = 1
            if key < 0:
                key = t
            continue
        if escape == 1:
            escape = 2 if c in b"[O" else 0
            continue
        if escape == 2:
            if 0x40 <= c <= 0x7E:
                escape = 0
            continue
        if first < 0:
            first = t
        last = t
        got.append(c)
        if len(got) >= len(want):
            os.write(out, f"{key} {first} {last} {escaped(got)}\n".encode())
            key = first = last = -1
            got = bytearray()
