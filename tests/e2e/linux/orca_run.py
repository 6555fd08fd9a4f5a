#!/usr/bin/python3
"""Orca as installed, with its debug log written line by line: Orca writes
that file in blocks, and a test waits for each thing it has spoken.

    orca_run.py <log file> [orca's own options]

Orca's launcher refuses to start while another Orca of the same user runs
anywhere: it looks for processes named "orca" (pgrep -u <uid> -x orca) and
names itself so. This one has a session bus, an accessibility bus, settings
and speech of its own (orca.sh), so it cannot meet another: it looks for no
other Orca and goes by another name, so that neither a user's own Orca nor a
second test run beside it refuses to start for it.
"""
import builtins
import runpy
import sys

LOG = sys.argv[1]
NAME = "gt-test-orca"
_open = builtins.open


def _line_buffered(file, mode="r", *args, **kwargs):
    if file == LOG and "w" in mode:
        return _open(file, mode, 1, encoding="utf-8")
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered
sys.argv = [NAME, "--debug-file=" + LOG] + sys.argv[2:]
# The launcher's functions, not run yet; its main() then, with the two
# changed in the globals it runs in.
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"].__globals__
_set_name = launcher["setProcessName"]
launcher["setProcessName"] = lambda name: _set_name(NAME)
launcher["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
