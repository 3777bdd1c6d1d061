#!/usr/bin/env python3
"""Start-up timing of the heist binary, headless: from process start to the
first frame, to start-up's ready line (the first stage started) and to the
splash's fade-out (the first playable frame), as medians of several runs.

Wall-clock times are taken when each log line reaches stderr (the log is
unbuffered there); game times are the line's frame number times --dt, which
is what the splash's timings count in.

  python3 bench/startup_timing.py [--heist build/release/heist] [--runs 5]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

MARKS = {
    "first frame": re.compile(r"scene loaded: NUVSplash"),
    "start-up ready": re.compile(r"StartUp: ready"),
    "playable (splash fades out)": re.compile(r"NUVSplash: .* is ready; the logo fades out"),
}
LINE = re.compile(r"^[A-Z] \[(\d+)\] (.*)$")


def one_run(heist, dt, frames, extra):
    with tempfile.TemporaryDirectory() as data:
        cmd = [heist, "--headless", "--frames", str(frames), "--dt", str(dt), "--data-dir", data] + extra
        env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        found = {}
        for raw in proc.stderr:
            now = time.monotonic() - start
            m = LINE.match(raw.rstrip("\n"))
            if not m:
                continue
            for name, pattern in MARKS.items():
                if name not in found and pattern.search(m.group(2)):
                    found[name] = (now, int(m.group(1)) * dt)
        proc.wait()
        return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--heist", default="build/release/heist")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--dt", type=float, default=1.0 / 60.0)
    ap.add_argument("--frames", type=int, default=400)
    ap.add_argument("extra", nargs="*", help="further heist options (after --)")
    args = ap.parse_args()

    runs = [one_run(args.heist, args.dt, args.frames, args.extra) for _ in range(args.runs)]
    print(f"{args.heist}: {args.runs} headless runs, dt {args.dt:.4f} s")
    ok = True
    for name in MARKS:
        got = [r[name] for r in runs if name in r]
        if len(got) < len(runs):
            print(f"  {name:30s} missing in {len(runs) - len(got)} of {len(runs)} runs")
            ok = False
            if not got:
                continue
        wall = statistics.median(g[0] for g in got) * 1000.0
        game = statistics.median(g[1] for g in got)
        print(f"  {name:30s} wall {wall:8.1f} ms   game time {game:6.3f} s")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
