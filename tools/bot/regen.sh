#!/usr/bin/env bash
# Rewrites every packaged stage's winning script under tests/replays/, the
# list of stages the bot could not clear (tests/replays/BLOCKED), the stage
# table docs/stages.md and the ramp plot docs/stages.png, from a release
# build of heist_bot. The scripts play the game's MainScene from launch
# through the clear screen's next button. Extra arguments go to heist_bot
# (e.g. --attempts 600); BOT_SECONDS caps the search per stage (90 s).
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset release >/dev/null
cmake --build --preset release --target heist_bot --parallel "${JOBS:-3}"
mkdir -p tests/replays docs
rm -f tests/replays/*.txt
status=0
build/release/heist_bot --scene MainScene --seconds "${BOT_SECONDS:-90}" --out tests/replays --blocked tests/replays/BLOCKED --table docs/stages.md \
  --plot docs/stages.png "$@" || status=$?
# 1 = some stage was not cleared: BLOCKED names it; anything else is a fault.
if [ "$status" -gt 1 ]; then exit "$status"; fi
echo "regen: $(ls tests/replays/*.txt 2>/dev/null | wc -l) scripts, $(grep -vc '^#' tests/replays/BLOCKED || true) blocked"
