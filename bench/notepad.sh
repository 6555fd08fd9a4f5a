#!/usr/bin/env bash
# The notepad's "Abrir Personajes" and "Guardar" on a 10 MB quests.dat (the
# real file store, flushed to the disk), through the window's handlers.
# Beside it, Python reading the same file and decoding it from cp1252, and
# writing it back with an fsync.
#
#   bench/notepad.sh [megabytes, default 10] [rounds, default 15]
source "$(dirname "$0")/common.sh"
mb=${1:-10}
rounds=${2:-15}
bench_need bench/notepad_bench
work=$(mktemp -d "${TMPDIR:-/tmp}/gt-notepad.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$BUILD/bench/notepad_bench" "$mb" "$rounds" "$work" | grep '^#'
$PY - "$work/quests.dat" "$rounds" <<'PY'
import os, sys, time
path, rounds = sys.argv[1], int(sys.argv[2])
opens, saves = [], []
for _ in range(rounds):
    t0 = time.monotonic(); text = open(path, 'rb').read().decode('cp1252', 'replace'); t1 = time.monotonic()
    with open(path + '.new', 'wb') as f:
        f.write(text.encode('cp1252', 'replace')); f.flush(); os.fsync(f.fileno())
    os.replace(path + '.new', path); t2 = time.monotonic()
    opens.append((t1 - t0) * 1000); saves.append((t2 - t1) * 1000)
for name, v in (('python open', opens), ('python save', saves)):
    v.sort(); q = lambda p: v[min(len(v) - 1, int(p * len(v)))]
    print('# %-11s ms: p50 %.1f  p90 %.1f  max %.1f  (n=%d)' % (name, q(.5), q(.9), v[-1], len(v)))
PY
