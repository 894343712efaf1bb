#!/usr/bin/env bash
# Measures what the whole program costs in each state a performer leaves it in,
# as a performer runs it: the full-control face at 1440 x 800 in 2 DECKS view.
# A measurement, never a test: it prints figures and passes no judgement.
#   scripts/measure-cpu.sh [SECONDS]        (default 20, per state)
# From a built tree (TWH_BUILD_DIR, default build/) and with nothing of the
# user's: its own Xvfb (no window manager: the window sits where the program puts
# it, at the centre of a 1920 x 1080 screen), its own `jackd -d dummy` at 48 kHz
# and 512 frames under a private server name, its own HOME. It makes two
# 10-minute tracks with ffmpeg (a tone with pink noise and tremolo, 220 Hz on
# deck 1 and 330 Hz on deck 2), writes them into a session with the cue split
# and deck 1 on cue (so starting one deck does not stop the other), starts the
# program, chooses FULL CONTROL, 2 DECKS and SESSION > Load Last Session by
# clicks, then leads it through its states by clicks and keys, measuring each
# over SECONDS, in this order:
#   idle        both decks loaded, nothing playing
#   one-deck    deck 1 playing
#   two-decks   both decks playing
#   learn       both playing, MIDI LEARN on
#   key-assign  both playing, KEY ASSIGN on
#   compact     the compact player (Ctrl+Shift+C), the decks still playing
# and prints one line per state:
#   state NAME: process X % message Y % audio Z % timer W % of one core; wakeups/s T; longest turn L ms; xruns N (control client M)
# X is the whole process, Y its main thread (the message thread), Z its
# real-time JACK thread, W the framework's timer thread ("JUCE Timer"), all from
# utime + stime in /proc. T is how often a second the timer thread woke
# (voluntary context switches: each is a sleep that ended); L the longest stretch
# the message thread stayed awake without sleeping, sampled every millisecond
# (scripts/measure-cpu-turns.c). N counts the cycles the server reported the
# program late, M those it reported its control client late: a trivial JACK
# client on the same server (scripts/measure-cpu-control.c), so a late machine
# shows in M as well and a late program in N alone.
# Between two-decks and learn, with both decks playing, it opens each drawer,
# section, menu and learn mode for the first time, closes it again, and prints
#   first-open NAME: longest turn L ms
# L being the longest message-thread turn in the two seconds after the click.
# The load average, every thread's share and wake-ups per state go to stderr.
# With TWH_MEASURE_SHOTS=FOLDER it also keeps a screenshot of each state and
# first open there, to see that every click landed where it should.
# Run it with a /dev/shm of its own, since libjack allows only a few servers in
# one, and pinned on a shared development machine:
#   unshare -m sh -c 'mount -t tmpfs tmpfs /dev/shm && exec taskset -c 2-7 scripts/measure-cpu.sh 20'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 1 "$@"
build=${TWH_BUILD_DIR:-$root/build}
program=$build/TarnWickHub
seconds=${1:-20}
settleSeconds=5
tone1Hz=220 tone2Hz=330

# Where the program's controls sit in its 1440 x 800 window (window coordinates).
fullControlChoice="643 602"
twoDecksButton="844 25"
sessionButton="1201 25"
loadLastSessionItem="1255 120"   # in the session menu that opens under SESSION
deck1Play="42 283"
deck2Play="753 283"
midiLearnButton="426 25"
keyAssignButton="512 25"
# What opens for the first time, with where to click and how it closes again:
# "NAME|X Y|CLOSE", CLOSE being "click" (the same place again), "X Y" (a click
# there) or a key. The sections first: a drawer would cover their corners.
firstOpens=(
    "eq|1413 640|1413 458"
    "siren|1413 684|1413 480"
    "delay|699 728|699 595"
    "xover|1413 772|1413 666"
    "settings-menu|341 25|Escape"
    "session-menu|1201 25|Escape"
    "radio-menu|1375 25|Escape"
    "mic-drawer|581 25|click"
    "line-drawer|633 25|click"
    "master-drawer|992 25|700 25"
    "learn|426 25|click"
    "key-assign|512 25|click"
    "playlist-drawer|917 25|700 25"
)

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
cc -O2 -o "$work/turns" "$root/scripts/measure-cpu-turns.c" || fail "the turn watcher did not build"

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
heard() {   # heard: what the control client hears, once it has heard a whole second
    local playing
    for _ in 1 2 3 4 5; do
        playing=$(tonesPlaying)
        [ "$playing" != "? ?" ] && break
        sleep 1
    done
    echo "$playing"
}
play() {   # play "PRESS1 PRESS2" "HEARD1 HEARD2" (yes/no each): presses PLAY until the decks are heard so
    local press=$1 want=$2 d1=$deck1Play d2=$deck2Play playing
    [ "${press%% *}" = yes ] || d1=""
    [ "${press##* }" = yes ] || d2=""
    for _ in 1 2 3; do
        click "$d1"
        sleep 0.3
        click "$d2"
        sleep 3
        playing=$(heard)
        [ "$playing" = "$want" ] && return 0
        # A deck not heard yet was clicked before its file was ready: press only that one again.
        [ "${playing%% *}" = "yes" ] && d1=""
        [ "${playing##* }" = "yes" ] && d2=""
        sleep 2
    done
    fail "the decks should play as '$want'; heard deck 1: ${playing%% *}, deck 2: ${playing##* }"
}

# ---- the measurement ----
ticksPerSecond=$(getconf CLK_TCK)
statFields() { local s; s=$(<"$1"); echo "${s##*) }"; }   # the fields after "(comm)", which may hold spaces
cpuTicks() { local f; read -ra f <<<"$(statFields "$1")"; echo $((f[11] + f[12])); }
policy() { local f; read -ra f <<<"$(statFields "$1")"; echo "${f[38]}"; }
sleepsOf() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "$1/status" 2>/dev/null || echo 0; }

# The audio thread: the program's only thread the JACK server runs in real time.
audioTid=""
for task in /proc/"$pid"/task/*; do
    p=$(policy "$task/stat")
    if [ "$p" = 1 ] || [ "$p" = 2 ]; then audioTid=${task##*/}; fi
done
[ -n "$audioTid" ] || fail "no real-time thread in the program (is jackd running in real-time mode?)"

lateCount() { grep -c "client = $1 was not finished" "$work/jackd.log" || true; }
snapshot() {   # snapshot FILE: "tid ticks sleeps name" per thread, then the process and the late counts
    {
        for task in /proc/"$pid"/task/*; do
            echo "${task##*/} $(cpuTicks "$task/stat") $(sleepsOf "$task") $(tr ' ' '_' <"$task/comm" 2>/dev/null)"
        done
        echo "process $(cpuTicks /proc/"$pid"/stat)"
        echo "late $(lateCount "$programClient") $(lateCount twh-measure-control)"
        echo "wall $(date +%s.%N)"
    } >"$1" 2>/dev/null
}

shots=${TWH_MEASURE_SHOTS:-}
shot() {   # shot NAME: the screen into $shots/NAME.png, when shots are kept
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    ffmpeg -hide_banner -loglevel error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" -frames:v 1 "$shots/$1.png" || true
}

measureState() {   # measureState NAME: one state line over SECONDS
    local name=$1 longest
    sleep "$settleSeconds"
    shot "$name"
    snapshot "$work/before"
    "$work/turns" "$pid" "$pid" $((seconds * 1000)) >"$work/turns.out" &
    local watcher=$!
    sleep "$seconds"
    snapshot "$work/after"
    wait "$watcher" || true
    longest=$(cat "$work/turns.out" 2>/dev/null || echo "?")
    echo "  $name, load average over the last minute: $(cut -d ' ' -f 1 /proc/loadavg) (on $(getconf _NPROCESSORS_ONLN) cores)" >&2
    awk -v name="$name" -v pid="$pid" -v audio="$audioTid" -v hz="$ticksPerSecond" -v longest="$longest" '
        function share(t) { return 100.0 * t / hz / secs }
        FNR == NR && $1 == "wall" { secs = -$2; next }
        $1 == "wall" { secs += $2; next }
        FNR == NR && $1 == "late" { programLate = -$2; controlLate = -$3; next }
        FNR == NR && $1 == "process" { before["process"] = $2; next }
        FNR == NR { before[$1] = $2; beforeSleeps[$1] = $3; next }
        $1 == "late" { programLate += $2; controlLate += $3; next }
        $1 == "process" { used["process"] = $2 - before["process"]; next }
        {
            used[$1] = $2 - ($1 in before ? before[$1] : 0); woke[$1] = $3 - ($1 in beforeSleeps ? beforeSleeps[$1] : 0)
            threadName[$1] = $4
            if ($4 == "JUCE_Timer") timer = $1
        }
        END {
            printf "state %s: process %.1f %% message %.1f %% audio %.1f %% timer %.1f %% of one core; wakeups/s %.0f; longest turn %s ms; xruns %d (control client %d)\n",
                   name, share(used["process"]), share(used[pid]), share(used[audio]), share(used[timer]), woke[timer] / secs,
                   longest, programLate, controlLate
            for (t in used) if (t != "process" && (used[t] > 0 || woke[t] > 0))
                printf "    thread %s (%s): %.1f %%, %.0f wakeups/s\n", t, threadName[t], share(used[t]), woke[t] / secs | "sort -t: -k2 -rn >&2"
        }' "$work/before" "$work/after"
}

firstOpen() {   # firstOpen "NAME|X Y|CLOSE": the longest turn after its first open
    local name where close
    IFS='|' read -r name where close <<<"$1"
    "$work/turns" "$pid" "$pid" 2000 >"$work/turns.out" &
    local watcher=$!
    click "$where"
    wait "$watcher" || true
    shot "first-open-$name"
    echo "first-open $name: longest turn $(cat "$work/turns.out" 2>/dev/null || echo "?") ms"
    if [ "$close" = click ]; then
        click "$where"
    elif [[ "$close" =~ ^[0-9]+\ [0-9]+$ ]]; then
        click "$close"
    else
        xdotool key "$close"
    fi
    sleep 1
}

checkHeard() {   # checkHeard WANT NAME: says on stderr when the decks did not play as wanted
    local playing
    playing=$(heard)
    # Silence reads as no level at all.
    [ "$playing" = "? ?" ] && [ "$1" = "no no" ] && return 0
    [ "$playing" = "$1" ] || echo "measure-cpu: in $2 deck 1 played: ${playing%% *}, deck 2: ${playing##* } (wanted: $1)" >&2
}

measureState idle
checkHeard "no no" idle
play "yes no" "yes no"
measureState one-deck
checkHeard "yes no" one-deck
play "no yes" "yes yes"
measureState two-decks
checkHeard "yes yes" two-decks
for item in "${firstOpens[@]}"; do
    firstOpen "$item"
done
click "$midiLearnButton"
measureState learn
click "$midiLearnButton"
sleep 1
click "$keyAssignButton"
measureState key-assign
click "$keyAssignButton"
sleep 1
# Ctrl+Shift+C, typed into the focused window: the compact player.
xdotool windowfocus --sync "$window"
xdotool key ctrl+shift+c
sleep 2
measureState compact
checkHeard "yes yes" compact
