#!/usr/bin/env python3
"""Makes the game's text font: a subset of a Japanese-capable font holding
every character the game can show from its own texts, plus ASCII and kana.

Texts are every string in the packaged JSON files (assets/**/*.json) and
every string literal of the game's C++ sources (game/**/*.cpp, *.h). Log
and developer texts are included too: a few extra glyphs cost less than a
scanner that guesses which literal reaches the screen. Characters beyond
the subset are drawn by the engine with the full system font.

usage: fontsubset.py --font FILE --font-number N --source-root DIR --out FONT
                     [--chars-out TXT] [--pyftsubset PROGRAM]
The subsetting is pyftsubset's (Debian package fonttools).
"""
import argparse
import json
import pathlib
import subprocess
import sys

# Always in: printable ASCII, CJK punctuation, kana (with the halfwidth and
# small forms), fullwidth ASCII and the two dots and dashes texts use.
ALWAYS = (
    [range(0x20, 0x7F), range(0x3000, 0x3040), range(0x3040, 0x30A0), range(0x30A0, 0x3100),
     range(0x31F0, 0x3200), range(0xFF01, 0xFF5F), range(0xFF61, 0xFFA0)]
)
EXTRA = "\u2026\u2015\u2014\u2013\u30fb\u00d7\u2606\u2605\u266a\u2192\u2190\u2191\u2193"


def json_strings(value):
    """Every string key and value in a parsed JSON document."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)


SIMPLE_ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "0": 0x00, "\\": 0x5C, "'": 0x27, '"': 0x22,
                  "?": 0x3F, "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B}


def unescape(body):
    """The text of a C++ (non-raw) literal body: escapes resolved, the
    UTF-8 bytes decoded (an invalid byte is dropped)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 >= len(body):
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            n = 4 if e == "u" else 8
            digits = body[i + 2:i + 2 + n]
            try:
                out += chr(int(digits, 16)).encode("utf-8")
            except ValueError:
                pass
            i += 2 + n
        elif e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            if j > i + 2:
                out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out.append(SIMPLE_ESCAPES.get(e, ord(e) if ord(e) < 128 else 0))
            i += 2
    return out.decode("utf-8", errors="ignore")


def cpp_literals(text):
    """Every string and character literal of a C++ source, comments skipped."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                         or text[i - 2:i] == "u8" or text[i - 1] in "uUL"):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            close = text.find(")" + delim + '"', open_paren)
            if open_paren < 0 or close < 0:
                return
            yield text[open_paren + 1:close]
            i = close + len(delim) + 2
        elif c in "\"'":
            # A digit separator (1'000) is no literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and text[i - 1] not in "uUL8":
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield unescape(text[i + 1:j])
            i = j + 1
        else:
            i += 1


def collect(source_root):
    root = pathlib.Path(source_root)
    chars = set()
    for r in ALWAYS:
        chars.update(chr(c) for c in r)
    chars.update(EXTRA)
    for path in sorted(root.glob("assets/**/*.json")):
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
            print(f"fontsubset: {path}: skipped: {e}", file=sys.stderr)
            continue
        for s in json_strings(doc):
            chars.update(s)
    for pattern in ("game/**/*.cpp", "game/**/*.h"):
        for path in sorted(root.glob(pattern)):
            try:
                source = path.read_text(encoding="utf-8")
            except (OSError, UnicodeDecodeError) as e:
                print(f"fontsubset: {path}: skipped: {e}", file=sys.stderr)
                continue
            for s in cpp_literals(source):
                chars.update(s)
    return sorted(c for c in chars if ord(c) >= 0x20 and c != "\x7f")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--font", required=True)
    ap.add_argument("--font-number", type=int, default=0)
    ap.add_argument("--source-root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--chars-out")
    ap.add_argument("--pyftsubset", default="pyftsubset")
    args = ap.parse_args()

    chars = collect(args.source_root)
    text = "".join(chars)
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)

    chars_file = pathlib.Path(args.chars_out) if args.chars_out else out.with_suffix(".chars.txt")
    chars_file.write_text(text, encoding="utf-8")
    tmp = out.with_name(out.name + ".tmp")
    # An argument list, no shell: no path here is ever parsed as a command.
    command = [args.pyftsubset, args.font, f"--font-number={args.font_number}",
               f"--text-file={chars_file}", f"--output-file={tmp}",
               "--no-hinting",            # the rasteriser's own hinting serves at these sizes
               "--name-IDs=*",            # keep the licence and family names
               "--notdef-outline",
               "--layout-features=*"]     # vertical forms, proportional kana
    result = subprocess.run(command, check=False)
    if result.returncode != 0:
        print(f"fontsubset: {args.pyftsubset} failed ({result.returncode})", file=sys.stderr)
        return 1
    tmp.replace(out)
    print(f"fontsubset: {len(chars)} characters -> {out} ({out.stat().st_size} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
