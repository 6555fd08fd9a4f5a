#!/usr/bin/env bash
# Start-up to the main menu drawn, broken down, <runs> times: process start
# (exec to the program's libraries loaded), toolkit start (to the splash
# mapped: Qt, the X connection, the splash built), splash (to the main menu
# mapped: the splash's 20 ticks of 1 ms and its picture) and first paint (to
# the main menu's first image sent to the X server). Measured by
# libstartup_probe.so preloaded into the program. With GT_OLD_BUILD set,
# that build's program is started in turn with this one's.
#
#   GT_OLD_BUILD=/path/to/old/build bench/startup.sh [runs, default 20]
source "$(dirname "$0")/common.sh"
runs=${1:-20}
bench_need bin/gm-tolvane bench/libstartup_probe.so
bench_session
echo "# load average before: $(load_avg)"
builds=("$BUILD")
[ -n "${GT_OLD_BUILD:-}" ] && builds+=("$GT_OLD_BUILD")
HOME=$X_WORK/home $PY - "$BUILD/bench/libstartup_probe.so" "$X_WORK" "$runs" "${builds[@]}" <<'PY'
import os, subprocess, sys, time
probe, work, runs, builds = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
phases = ("process start", "toolkit start", "splash", "first paint", "total")
got = {b: {p: [] for p in phases} for b in builds}
for i in range(runs):
    for b in builds:
        log = os.path.join(work, "startup-%d.log" % i)
        if os.path.exists(log): os.remove(log)
        env = dict(os.environ, LD_PRELOAD=probe, GT_STARTUP_LOG=log)
        t0 = time.monotonic_ns()
        p = subprocess.Popen([os.path.join(b, "bin/gm-tolvane")], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ev = []
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                ev = [l.split() for l in open(log)]
            except OSError:
                ev = []
            maps = [k for k, e in enumerate(ev) if e[0] == "map"]
            if len(maps) >= 2 and any(e[0] == "paint" for e in ev[maps[1]:]):
                break
            time.sleep(0.001)
        p.terminate(); p.wait()
        t = lambda what, n=0: [int(e[1]) for e in ev if e[0] == what][n]
        try:
            loaded, map1, map2 = t("loaded"), t("map", 0), t("map", 1)
            paint = next(int(e[1]) for e in ev if e[0] == "paint" and int(e[1]) >= map2)
        except (IndexError, StopIteration):
            print("# run %d of %s: incomplete: %s" % (i, b, " ".join(e[0] for e in ev))); continue
        for name, v in zip(phases, (loaded - t0, map1 - loaded, map2 - map1, paint - map2, paint - t0)):
            got[b][name].append(v / 1e6)
for b in builds:
    print("## %s" % b)
    for name in phases:
        v = sorted(got[b][name])
        if v:
            print("# %-14s ms: p50 %7.1f  p90 %7.1f  max %7.1f  (n=%d)"
                  % (name, v[len(v) // 2], v[min(len(v) - 1, int(.9 * len(v)))], v[-1], len(v)))
PY
echo "# load average after: $(load_avg)"
