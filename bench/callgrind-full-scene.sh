#!/usr/bin/env bash
# Counts the instructions one 512-frame block of the full scene costs, under
# callgrind: a figure that does not move with the machine's load.
#   bench/callgrind-full-scene.sh [BUILD_DIR] [CASE]   (default: build FullSceneWithoutRadio;
#   CASE may also be FullSceneDecayingTails, FullSceneIdle or the yardstick StockJuceChain)
#   TWH_CALLGRIND_TOP=20 bench/callgrind-full-scene.sh   also lists the 20 costliest functions
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
case=${2:-FullSceneWithoutRadio}
bench="$build/twh_engine_bench"
[ -x "$bench" ] || { echo "no $bench: build first (scripts/build.sh build)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

blocks=200   # the fixed-iteration cases of bench/engine/FullSceneBench.cpp
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind-preload.sh
. "$root/bench/callgrind-preload.sh"
preload=$(hwyStandIn "$bench" "$out")

LD_PRELOAD=$preload valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --collect-atstart=no --toggle-collect='*renderMeasuredBlock*' \
    "$bench" --benchmark_filter="^$case/iterations:$blocks\$" >"$out/bench.log" 2>"$out/valgrind.log" \
    || { cat "$out/valgrind.log" >&2; exit 1; }

total=$(awk '/^totals:/ { print $2 }' "$out/callgrind.out")
[ -n "$total" ] || { echo "callgrind wrote no totals" >&2; exit 1; }
echo "$case: $((total / blocks)) instructions per block ($blocks blocks, $total in all)"

if [ -n "${TWH_CALLGRIND_TOP:-}" ]; then
    callgrind_annotate --inclusive=yes "$out/callgrind.out" | sed -n "1,$((TWH_CALLGRIND_TOP + 25))p"
fi
