#!/usr/bin/env bash
# Installs what is missing, builds a release and launches the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
exec ./build/release/heist "$@"
