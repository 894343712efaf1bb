#!/usr/bin/env bash
# Counts the instructions each first open of bench/FirstOpenBench.cpp costs the
# message thread (the click's turn and the frames it leads to), under
# callgrind: a figure that does not move with the machine's load.
#   bench/callgrind-first-opens.sh [BUILD_DIR] [CASE]   (default: build and every
#   case; CASE is a benchmark name without BM_, e.g. FirstOpenEqSection)
#   TWH_CALLGRIND_TOP=20 bench/callgrind-first-opens.sh build FirstOpenEqSection
#   also lists the 20 costliest functions of that case
# Needs an X display for the fonts and the menus' windows, as the benchmarks do (DISPLAY).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 2 "$@"
refuseOptionAsFolder "${1:-}"
build=${1:-$root/build}
cases=(FirstOpenMicDrawer SecondOpenMicDrawer FirstOpenMasterDrawer SecondOpenMasterDrawer FirstOpenSirenSection SecondOpenSirenSection
       FirstOpenPlaylistDrawer FirstOpenEqSection SecondOpenEqSection FirstOpenDelaySection FirstOpenCrossoverSection
       FirstOpenSettingsMenu SecondOpenSettingsMenu FirstOpenSessionMenu SecondOpenSessionMenu
       FirstOpenRadioMenu SecondOpenRadioMenu FirstOpenMidiLearn SecondOpenMidiLearn FirstOpenKeyAssign)
if [ -n "${2:-}" ]; then
    [[ " ${cases[*]} " == *" $2 "* ]] || usageError "no case '$2'"
    cases=("$2")
fi
opens=3   # the fixed-iteration cases: one open each
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind-common.sh
. "$root/bench/callgrind-common.sh"
for case in "${cases[@]}"; do
    total=$(countInstructions "$build/twh_bench" "^BM_$case/iterations:$opens\$" '*openingTurn*' "$out")
    echo "$case: $((total / opens)) instructions per open ($opens opens, $total in all)"
done
listCostliest "$out"
