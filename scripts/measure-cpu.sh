#!/usr/bin/env bash
# Measures what the whole program costs with both decks playing, as a performer
# runs it: the full-control face at 1440 x 800 in 2 DECKS view, every meter
# moving. A measurement, never a test: it prints figures and passes no judgement.
#   scripts/measure-cpu.sh [SECONDS]        (default 60)
# From a built tree (TWH_BUILD_DIR, default build/) and with nothing of the
# user's: its own Xvfb (no window manager: the window sits where the program puts
# it, at the centre of a 1920 x 1080 screen), its own `jackd -d dummy` at 48 kHz
# and 512 frames under a private server name, its own HOME. It makes two
# 10-minute tracks with ffmpeg (a tone with pink noise and tremolo, 220 Hz on
# deck 1 and 330 Hz on deck 2), writes them into a session with the cue split
# and deck 1 on cue (so starting one deck does not stop the other), starts the
# program, chooses FULL CONTROL, 2 DECKS, SESSION > Load Last Session and both
# PLAY buttons by clicks, and checks that both tones come out of the program.
# Then, over SECONDS, it prints one line:
#   process X % message Y % audio Z % of one core; xruns N (control client M)
# X is the whole process, Y its main thread (the message thread), Z its
# real-time JACK thread, all from utime + stime in /proc. N counts the cycles the
# server reported the program late, M those it reported its control client late:
# a trivial JACK client on the same server, so a late machine shows in M as
# well and a late program in N alone. The load average and the busiest threads
# go to stderr.
# On the shared development machine run it pinned like everything else:
#   taskset -c 2-7 scripts/measure-cpu.sh 60
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 1 "$@"
build=${TWH_BUILD_DIR:-$root/build}
program=$build/TarnWickHub
seconds=${1:-60}
settleSeconds=5
tone1Hz=220 tone2Hz=330

# Where the program's controls sit in its 1440 x 800 window (window coordinates).
fullControlChoice="643 602"
twoDecksButton="844 25"
sessionButton="1201 25"
loadLastSessionItem="1255 120"   # in the session menu that opens under SESSION
deck1Play="42 283"
deck2Play="753 283"

fail() { echo "measure-cpu: $*" >&2; exit 1; }
isCount "$seconds" 1 || usageError "SECONDS must be a whole number above 0, not '$seconds'"
[ -x "$program" ] || fail "no program at $program (build it first)"
for tool in Xvfb jackd jack_lsp ffmpeg xdotool cc pkg-config; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/ensure-packages.sh installs it)"
done

work=$(mktemp -d /tmp/twh-measure-XXXXXX)
started=()
stopAll() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; --i)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stopAll EXIT
trap 'exit 130' INT TERM

waitFor() {   # waitFor SECONDS COMMAND...: true once COMMAND succeeds
    local limit=$1; shift
    for _ in $(seq 1 $((limit * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# ---- the tracks, the session and the control client ----
makeTrack() {   # makeTrack FILE TONE_HZ SEED
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "sine=frequency=$2:sample_rate=48000:duration=600" \
        -f lavfi -i "anoisesrc=color=pink:sample_rate=48000:amplitude=0.1:duration=600:seed=$3" \
        -filter_complex "[0:a][1:a]amix=inputs=2:normalize=0,tremolo=f=3:d=0.7,volume=0.7,pan=stereo|c0=c0|c1=c0" \
        -c:a flac "$1"
}
makeTrack "$work/deck1.flac" "$tone1Hz" 1 &
track1=$!
makeTrack "$work/deck2.flac" "$tone2Hz" 2 &
track2=$!
wait "$track1" || fail "ffmpeg could not make the tracks"
wait "$track2" || fail "ffmpeg could not make the tracks"

home=$work/home
mkdir -p "$home/Documents/Tarn Wick"
cat >"$home/Documents/Tarn Wick/last_session.twh" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<TarnWickHubSession version="1"><Decks><Deck index="0" path="$work/deck1.flac"/><Deck index="1" path="$work/deck2.flac"/></Decks><Cue mode="1" deck1="1"/></TarnWickHubSession>
EOF

# shellcheck disable=SC2046  # pkg-config prints a word list
cc -O2 -o "$work/control" "$root/scripts/measure-cpu-control.c" $(pkg-config --cflags --libs jack) -lm \
    || fail "the control client did not build"

# ---- the display and the JACK server ----
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
started+=($!)
waitFor 60 grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER="twh-measure-$$"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
started+=($!)
waitFor 60 jack_lsp >/dev/null 2>&1 || fail "jackd did not start: $(tail -n 3 "$work/jackd.log")"

# ---- the program ----
HOME=$home "$program" >"$work/program.log" 2>&1 &
pid=$!
started+=("$pid")
programWindow() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1; }
hasWindow() { [ -n "$(programWindow)" ]; }
waitFor 60 hasWindow || fail "the program showed no window"
window=$(programWindow)
click() {   # click "X Y": a left click at window coordinates; nothing for ""
    [ -n "$1" ] || return 0
    # shellcheck disable=SC2086  # "X Y" splits into two arguments
    xdotool mousemove --window "$window" $1 click 1
}
programPorts() { jack_lsp 2>/dev/null | grep -v -e '^system:' -e '^twh-measure-control:' || true; }
hasPorts() { [ -n "$(programPorts)" ]; }

sleep 2   # the welcome screen fades in
click "$fullControlChoice"
waitFor 30 hasPorts || fail "the program opened no JACK ports after FULL CONTROL"
sleep 1
click "$twoDecksButton"
sleep 1
click "$sessionButton"
sleep 1.5
click "$loadLastSessionItem"
sleep 3

# The master comes out in mono on the left in the split cue mode.
source=$(programPorts | head -n 1)
programClient=${source%%:*}
"$work/control" twh-measure-control "$source" "$tone1Hz" "$tone2Hz" >"$work/control.log" 2>"$work/control.err" &
started+=($!)

# Tone levels of the control client's latest complete second: "deck1 deck2".
tonesPlaying() {
    awk -v lastLine="$(tail -n 1 "$work/control.log" 2>/dev/null)" 'BEGIN {
        n = split (lastLine, f, " ")
        if (n < 5 || f[3] == -200) { print "? ?"; exit }
        print (f[3] > f[5] + 15 ? "yes" : "no"), (f[4] > f[5] + 15 ? "yes" : "no")
    }'
}
for _ in 1 2 3; do
    click "$deck1Play"
    sleep 0.3
    click "$deck2Play"
    sleep 3
    for _ in 1 2 3 4 5; do
        playing=$(tonesPlaying)
        [ "$playing" != "? ?" ] && break
        sleep 1
    done
    [ "$playing" = "yes yes" ] && break
    # A deck not heard yet was clicked before its file was ready: press only that one again.
    [ "${playing%% *}" = "yes" ] && deck1Play=""
    [ "${playing##* }" = "yes" ] && deck2Play=""
    sleep 2
done
[ "$playing" = "yes yes" ] || fail "both decks should play; heard deck 1: ${playing%% *}, deck 2: ${playing##* }"

# ---- the measurement ----
ticksPerSecond=$(getconf CLK_TCK)
statFields() { local s; s=$(<"$1"); echo "${s##*) }"; }   # the fields after "(comm)", which may hold spaces
cpuTicks() { local f; read -ra f <<<"$(statFields "$1")"; echo $((f[11] + f[12])); }
policy() { local f; read -ra f <<<"$(statFields "$1")"; echo "${f[38]}"; }

# The audio thread: the program's only thread the JACK server runs in real time.
audioTid=""
for task in /proc/"$pid"/task/*; do
    p=$(policy "$task/stat")
    if [ "$p" = 1 ] || [ "$p" = 2 ]; then audioTid=${task##*/}; fi
done
[ -n "$audioTid" ] || fail "no real-time thread in the program (is jackd running in real-time mode?)"

lateCount() { grep -c "client = $1 was not finished" "$work/jackd.log" || true; }
snapshot() {   # snapshot FILE: "tid ticks name" per thread, then the process and the late counts
    {
        for task in /proc/"$pid"/task/*; do
            echo "${task##*/} $(cpuTicks "$task/stat") $(tr ' ' '_' <"$task/comm" 2>/dev/null)"
        done
        echo "process $(cpuTicks /proc/"$pid"/stat)"
        echo "late $(lateCount "$programClient") $(lateCount twh-measure-control)"
    } >"$1" 2>/dev/null
}

sleep "$settleSeconds"
snapshot "$work/before"
sleep "$seconds"
snapshot "$work/after"
playing=$(tonesPlaying)
[ "$playing" = "yes yes" ] || echo "measure-cpu: a deck stopped during the measurement (deck 1: ${playing%% *}, deck 2: ${playing##* })" >&2

awk -v pid="$pid" -v audio="$audioTid" -v hz="$ticksPerSecond" -v secs="$seconds" '
    function share(t) { return 100.0 * t / hz / secs }
    FNR == NR && $1 == "late" { programLate = -$2; controlLate = -$3; next }
    FNR == NR { before[$1] = $2; next }
    $1 == "late" { programLate += $2; controlLate += $3; next }
    { used[$1] = $2 - ($1 in before ? before[$1] : 0); name[$1] = $3 }
    END {
        printf "process %.1f %% message %.1f %% audio %.1f %% of one core; xruns %d (control client %d)\n",
               share(used["process"]), share(used[pid]), share(used[audio]), programLate, controlLate
        for (t in used) if (t != "process" && used[t] > 0) printf "  thread %s (%s): %.1f %%\n", t, name[t], share(used[t]) | "sort -t: -k2 -rn >&2"
    }' "$work/before" "$work/after"
echo "  load average over the last minute: $(cut -d ' ' -f 1 /proc/loadavg) (on $(getconf _NPROCESSORS_ONLN) cores)" >&2
