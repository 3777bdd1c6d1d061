#!/usr/bin/env bash
# Rewrites every packaged stage's winning script under tests/replays/, the
# list of stages the bot could not clear (tests/replays/BLOCKED), the stage
# table docs/stages.md and the ramp plot docs/stages.png, from a release
# build of heist_bot. The scripts play the game's MainScene from launch
# through the clear screen's next button. Extra arguments go to each
# search (e.g. --attempts 600); BOT_SECONDS caps the search per stage (180 s: the slowest stages take about two minutes).
#
# Engines share process-wide state, so the stages are searched by one
# process each, BOT_JOBS at a time (default: one per core), the biggest
# first so the last ones to finish are small; each writes its outcome to a
# scratch folder and a last run merges them in play order.
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset release >/dev/null
cmake --build --preset release --target heist_bot --parallel "${JOBS:-3}"
bot=build/release/heist_bot
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p tests/replays docs "$scratch/results" "$scratch/logs"
rm -f tests/replays/*.txt
start=$(date +%s)
# Play order is roughly size order: search from the back.
"$bot" --list | tac | xargs -P "${BOT_JOBS:-$(nproc)}" -I{} bash -c \
  '"$1" --scene MainScene --seconds "$2" --out tests/replays --results "$3/results" --data-dir "$3/data" \
     "$4" "${@:5}" > "$3/logs/$4.log" 2>&1; cat "$3/logs/$4.log"' \
  bash "$bot" "${BOT_SECONDS:-180}" "$scratch" {} "$@" || true
status=0
"$bot" --merge "$scratch/results" --blocked tests/replays/BLOCKED --table docs/stages.md --plot docs/stages.png ||
  status=$?
# 1 = some stage was not cleared: BLOCKED names it; anything else is a fault.
if [ "$status" -gt 1 ]; then exit "$status"; fi
echo "regen: $(ls tests/replays/*.txt 2>/dev/null | wc -l) scripts, $(grep -vc '^#' tests/replays/BLOCKED || true)" \
  "blocked, $(($(date +%s) - start)) s"
