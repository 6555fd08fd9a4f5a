#!/usr/bin/python3
"""Orca as installed, with its debug log written line by line: Orca writes
that file in blocks, and a test waits for each thing it has spoken.

    orca_run.py <log file> [orca's own options]
"""
import builtins
import runpy
import sys

LOG = sys.argv[1]
_open = builtins.open


def _line_buffered(file, mode="r", *args, **kwargs):
    if file == LOG and "w" in mode:
        return _open(file, mode, 1, encoding="utf-8")
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered
sys.argv = ["orca", "--debug-file=" + LOG] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
