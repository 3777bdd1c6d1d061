#!/usr/bin/env bash
# Soak run (not a test): every replay under tests/replays/ played by the
# heist binary of the sanitize preset (address and undefined-behaviour
# sanitizers), each checked for its clear; prints each run's wall time and
# the total. Exits 1 when a replay fails or a sanitizer reports.
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target heist --parallel "${JOBS:-3}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
failed=0
ms() { echo $(( $(date +%s%N) / 1000000 )); }
start=$(ms)
for script in tests/replays/*.txt; do
  read -r _ _ _ id _ scene _ _ _ _ frame _ _ lead _ < "$script"
  tail_frames=600
  [ "$scene" = "PlayCheck" ] && tail_frames=5
  frames=$((lead + frame + tail_frames))
  rm -rf "${data:?}/$id" && mkdir -p "$data/$id"
  t0=$(ms)
  if ! out=$(build/sanitize/heist --headless --scene "$scene" --stage "$id" --input "$script" \
      --frames "$frames" --data-dir "$data/$id" 2>&1); then
    echo "soak: $id: heist failed"; echo "$out" | tail -20; failed=1; continue
  fi
  t1=$(ms)
  if echo "$out" | grep -q "runtime error\|ERROR: AddressSanitizer\|LeakSanitizer"; then
    echo "soak: $id: sanitizer report"; echo "$out" | grep -A5 "runtime error\|Sanitizer" | head -20; failed=1
  elif [ "$scene" = "PlayCheck" ] && ! echo "$out" | grep -q "PlayCheck: all treasures taken"; then
    echo "soak: $id: not cleared"; failed=1
  elif [ "$scene" != "PlayCheck" ] && [ "$(cat "$data/$id/laststageindex" 2>/dev/null)" != "1" ]; then
    echo "soak: $id: the next stage did not start"; failed=1
  fi
  echo "soak: $id: $frames frames in $((t1 - t0)) ms"
done
echo "soak: all replays in $(( $(ms) - start )) ms wall time"
exit "$failed"
