#!/usr/bin/env bash
# Counts the instructions one 512-frame block of the full scene costs, under
# callgrind: a figure that does not move with the machine's load.
#   bench/callgrind-full-scene.sh [BUILD_DIR] [CASE]   (default: build FullSceneWithoutRadio;
#   CASE may also be FullSceneDecayingTails, FullSceneIdle or the yardstick StockJuceChain)
#   TWH_CALLGRIND_TOP=20 bench/callgrind-full-scene.sh   also lists the 20 costliest functions
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 2 "$@"
refuseOptionAsFolder "${1:-}"
build=${1:-$root/build}
case=${2:-FullSceneWithoutRadio}
case $case in
    FullSceneWithoutRadio|FullSceneDecayingTails|FullSceneIdle|StockJuceChain) ;;
    *) usageError "no case '$case'" ;;
esac

blocks=200   # the fixed-iteration cases of bench/engine/FullSceneBench.cpp
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind-common.sh
. "$root/bench/callgrind-common.sh"
total=$(countInstructions "$build/twh_engine_bench" "^$case/iterations:$blocks\$" '*renderMeasuredBlock*' "$out")
echo "$case: $((total / blocks)) instructions per block ($blocks blocks, $total in all)"
listCostliest "$out"
