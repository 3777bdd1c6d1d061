#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60), at most
# FUZZ_PARALLEL at once (default: half the cores, at most 6), then reports
# per target its executions and findings. FUZZ_RUNS=N runs each target for
# N executions instead of a time; FUZZ_TARGETS="a b" picks targets. The corpus grows in build/fuzz/fuzz-work/
# (seeded from build/fuzz/fuzz-corpus/); findings land in
# build/fuzz/findings/<target>/ and are replayed with
#   build/fuzz/tests/fuzz/fuzz_<target> <file>
# Exit status 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac
cores="$(nproc)"
parallel="${FUZZ_PARALLEL:-$(( cores / 2 > 6 ? 6 : (cores / 2 < 1 ? 1 : cores / 2) ))}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$parallel"

build=build/fuzz
targets="${FUZZ_TARGETS:-$(cd "$build/tests/fuzz" && ls fuzz_* | sed -n 's/^fuzz_\([a-z_]*\)$/\1/p')}"
mkdir -p "$build/fuzz-work" "$build/findings" "$build/fuzz-logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t="$1" limit
  mkdir -p "$build/fuzz-work/$t" "$build/findings/$t"
  if [ -n "${FUZZ_RUNS:-}" ]; then limit="-runs=$FUZZ_RUNS"; else limit="-max_total_time=$seconds"; fi
  # A finding ends a libFuzzer run; the report counts what it left.
  "$build/tests/fuzz/fuzz_$t" "$limit" -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t/" "$build/fuzz-work/$t" "$build/fuzz-corpus/$t" \
    >"$build/fuzz-logs/$t.log" 2>&1 || true
}

running=0
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-18s %12s %9s\n' target executions findings
for t in $targets; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$t.log" | tail -1)
  found=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-18s %12s %9s\n' "$t" "${execs:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    status=1
    find "$build/findings/$t" -type f | sed 's/^/    /'
  fi
done
echo "fuzz: logs in $build/fuzz-logs/"
exit "$status"
