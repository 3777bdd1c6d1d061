#!/usr/bin/env python3
"""Start-up timing of the heist binary: from process start to the first
frame, to start-up's ready line (the first stage started), to the splash's
fade-out (the first playable frame) and to the splash's unload, as medians
of several runs, in two modes:

  headless   --headless: a fixed frame delta, frames as fast as they go,
             nothing rendered
  offscreen  the window driver on SDL's offscreen video driver: every frame
             rendered and paced to the game's frame rate, as on a device

Wall-clock times are taken when each log line's bytes arrive on stderr (the
log is unbuffered there). Headless runs also give game times, the line's frame
number times --dt, which is what the splash's timings count in; the window
driver's frames take the time they take, so it has wall times only.

  python3 bench/startup_timing.py [--heist build/release/heist] [--runs 5]
                                  [--mode headless|offscreen|both]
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
    "splash gone": re.compile(r"scene unloaded: NUVSplash"),
}
# A window driver that cannot open its window hands the run to the headless
# driver: such a run measured no rendering and is left out of the figures.
NO_WINDOW = re.compile(r"window: (video is not available|no OpenGL ES 3.0 or GL 3.3 context)")
LINE = re.compile(r"^[A-Z] \[(\d+)\] (.*)$")

# The goals: the first frame within 400 ms of process start; playable within
# the splash's minimum (0.5 s fade-in and 2.0 s display) plus 0.3 s.
FIRST_FRAME_GOAL_MS = 400.0
PLAYABLE_GOAL_MS = (0.5 + 2.0 + 0.3) * 1000.0


def one_run(heist, mode, dt, frames, extra):
    with tempfile.TemporaryDirectory() as data:
        cmd = [heist, "--frames", str(frames), "--data-dir", data]
        if mode == "headless":
            cmd += ["--headless", "--dt", str(dt)]
        cmd += extra
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        env["SDL_VIDEODRIVER"] = "offscreen" if mode == "offscreen" else env.get("SDL_VIDEODRIVER", "offscreen")
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, bufsize=0)
        found = {}
        no_window = False
        pending = b""
        # Raw reads: a line is timed when its bytes arrive, not when a text
        # reader's read-ahead gets round to handing it over (that read-ahead
        # put marks hundreds of milliseconds late).
        while True:
            chunk = os.read(proc.stderr.fileno(), 65536)
            if not chunk:
                break
            now = time.monotonic() - start
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                m = LINE.match(raw.decode("utf-8", "replace"))
                if not m:
                    continue
                if NO_WINDOW.search(m.group(2)):
                    no_window = True
                for name, pattern in MARKS.items():
                    if name not in found and pattern.search(m.group(2)):
                        found[name] = (now, int(m.group(1)) * dt)
        proc.wait()
        return None if no_window and mode == "offscreen" else found


def report(heist, mode, runs, dt):
    kept = [r for r in runs if r is not None]
    print(f"{heist}: {mode}, {len(kept)} of {len(runs)} runs, dt {dt:.4f} s")
    if len(kept) < len(runs):
        print(f"  {len(runs) - len(kept)} runs could not open the offscreen window and ran headless")
    ok = bool(kept)
    medians = {}
    for name in MARKS:
        got = [r[name] for r in kept if name in r]
        if len(got) < len(kept):
            print(f"  {name:30s} missing in {len(kept) - len(got)} of {len(kept)} runs")
            ok = False
            if not got:
                continue
        wall = statistics.median(g[0] for g in got) * 1000.0
        game = statistics.median(g[1] for g in got)
        medians[name] = wall
        game_text = f"   game time {game:6.3f} s" if mode == "headless" else ""
        print(f"  {name:30s} wall {wall:8.1f} ms{game_text}")
    for name, goal in (("first frame", FIRST_FRAME_GOAL_MS), ("playable (splash fades out)", PLAYABLE_GOAL_MS)):
        if name in medians:
            verdict = "met" if medians[name] <= goal else "MISSED"
            print(f"  goal {name}: wall <= {goal:.0f} ms: {verdict}")
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--heist", default="build/release/heist")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--mode", choices=["headless", "offscreen", "both"], default="both")
    ap.add_argument("--dt", type=float, default=1.0 / 60.0)
    ap.add_argument("--frames", type=int, default=400)
    ap.add_argument("extra", nargs="*", help="further heist options (after --)")
    args = ap.parse_args()

    modes = ["headless", "offscreen"] if args.mode == "both" else [args.mode]
    ok = True
    for mode in modes:
        runs = [one_run(args.heist, mode, args.dt, args.frames, args.extra) for _ in range(args.runs)]
        ok = report(args.heist, mode, runs, args.dt) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
