#!/usr/bin/env bash
# Counts the instructions one 60 Hz frame of the full-control face costs the
# message thread with both decks playing (the timers that fall due and the areas
# they repaint, painted through the component tree), under callgrind: a figure
# that does not move with the machine's load, for changes too small to time.
#   bench/callgrind-playing-decks.sh [BUILD_DIR] [CASE]   (default: build MidTrack;
#   CASE Start counts the tracks' first seconds, where the view stands still;
#   CASE Learn counts mid-track frames in MIDI LEARN with nothing mapped yet,
#   CASE Keys the same in KEY ASSIGN)
#   TWH_CALLGRIND_TOP=20 bench/callgrind-playing-decks.sh   also lists the 20 costliest functions
# Needs an X display for the fonts, as the benchmarks do (DISPLAY).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 2 "$@"
refuseOptionAsFolder "${1:-}"
build=${1:-$root/build}
case=${2:-MidTrack}
case $case in
    MidTrack) name=BM_MainTwoDecksPlayingMidTrack33ms ;;
    Start) name=BM_MainTwoDecksPlaying33ms ;;
    Learn) name=BM_MainTwoDecksPlayingInMidiLearn33ms ;;
    Keys) name=BM_MainTwoDecksPlayingInKeyAssign33ms ;;
    *) usageError "CASE is MidTrack, Start, Learn or Keys, not '$case'" ;;
esac
ticks=60   # the fixed-iteration case of bench/MainComponentBench.cpp: two frames each
frames=$((ticks * 2))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# shellcheck source=bench/callgrind-common.sh
. "$root/bench/callgrind-common.sh"
total=$(countInstructions "$build/twh_bench" "^$name/iterations:$ticks\$" '*playingDecksFrame*' "$out")
echo "two decks playing ($case): $((total / frames)) instructions per 60 Hz frame ($frames frames, $total in all)"
listCostliest "$out"
