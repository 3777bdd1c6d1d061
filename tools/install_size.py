#!/usr/bin/env python3
"""Sums the files an install of the game needs and compares the total with
the 10 MB goal: the heist binary (as built, and stripped as an install
ships it), the packaged assets, the generated sounds, the default remote
folder and the text font. The system font the engine falls back to is the
platform's, not the install's; its size is shown for comparison.

usage: tools/install_size.py [BUILD_DIR]   (default build/release)
exit status 1 when the stripped install is over --max-mb (default 10)
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SYSTEM_FONT = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
MB = 1000 * 1000


def tree_size(path):
    if path.is_file():
        return path.stat().st_size
    if not path.is_dir():
        return 0
    # Build stamps and temporaries are no part of an install.
    return sum(p.stat().st_size for p in path.rglob("*")
               if p.is_file() and not p.name.startswith(".") and not p.name.endswith(".tmp"))


def stripped_size(binary):
    strip = shutil.which("strip")
    if not strip or not binary.is_file():
        return None
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp) / "heist"
        shutil.copyfile(binary, copy)
        if subprocess.run([strip, "--strip-all", str(copy)], check=False).returncode != 0:
            return None
        return copy.stat().st_size


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build_dir", nargs="?", default=str(ROOT / "build" / "release"))
    ap.add_argument("--max-mb", type=float, default=10.0)
    args = ap.parse_args()
    build = pathlib.Path(args.build_dir)
    binary = build / "heist"
    if not binary.is_file():
        print(f"install_size: {binary}: no such file (build that preset first)", file=sys.stderr)
        return 2
    font = build / "fonts" / "HeistText.otf"
    parts = [
        ("binary (stripped)", stripped_size(binary) or binary.stat().st_size),
        ("assets/", tree_size(ROOT / "assets")),
        ("sounds (<build>/sound)", tree_size(build / "sound")),
        ("remote folder (<build>/remote)", tree_size(build / "remote")),
        ("text font (<build>/fonts/HeistText.otf)", tree_size(font)),
    ]
    total = sum(size for _, size in parts)
    for name, size in parts:
        print(f"{name:42s} {size / MB:8.3f} MB  {100.0 * size / total:5.1f} %")
    print(f"{'install total':42s} {total / MB:8.3f} MB  (goal <= {args.max_mb:g} MB)")
    print(f"{'binary as built (unstripped)':42s} {binary.stat().st_size / MB:8.3f} MB")
    if SYSTEM_FONT.is_file():
        full = total - tree_size(font) + SYSTEM_FONT.stat().st_size
        print(f"{'same install with the whole CJK font':42s} {full / MB:8.3f} MB  "
              f"(font {100.0 * SYSTEM_FONT.stat().st_size / full:.0f} %)")
    if not font.is_file():
        print("install_size: no text font was built (tools/fontsubset)", file=sys.stderr)
    return 0 if total <= args.max_mb * MB else 1


if __name__ == "__main__":
    sys.exit(main())
