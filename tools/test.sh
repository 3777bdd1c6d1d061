#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test,
# then builds the fuzz targets and runs each once over its seed corpus (a
# long fuzzing run is tools/fuzz.sh). Headless machines render through
# SDL's offscreen driver (EGL on Mesa).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset debug
cmake --build --preset debug --parallel "$(nproc)"
ctest --preset debug --parallel "$(nproc)"

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"
for target in build/fuzz/tests/fuzz/fuzz_*; do
  name="${target##*/fuzz_}"
  log="build/fuzz/corpus-run-$name.log"
  if ! "$target" -runs=0 "build/fuzz/fuzz-corpus/$name" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $name fails on its seed corpus" >&2
    exit 1
  fi
  echo "fuzz: $name: $(tail -1 "$log")"
done
