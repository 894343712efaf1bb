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

# The decoders pull in libhwy, whose start-up probes the timer with an instruction
# valgrind cannot run (RDTSCP): a stand-in for that one probe lets the program start.
preload=
if ldd "$bench" | grep -q libhwy; then
    printf '%s\n' '#include <cstdint>' \
        'namespace hwy { namespace platform { uint64_t TimerResolution() { return 1; } } }' >"$out/hwy.cpp"
    c++ -O2 -shared -fPIC -o "$out/hwy.so" "$out/hwy.cpp" && preload="$out/hwy.so"
fi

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
