#!/usr/bin/env bash
# Takes the README's pictures of the program's two faces from the real program:
# docs/pictures/full-control.png (the full-control window in 2 DECKS view, deck 1
# playing) and docs/pictures/compact-player.png (the compact player on the same
# deck), each a window capture reduced to 256 colours so it stays small.
#   scripts/take-pictures.sh [OUTPUT_DIR]      (default: docs/pictures)
# From a built tree (TWH_BUILD_DIR, default build/) and with nothing of the
# user's: its own Xvfb, its own `jackd -d dummy` and its own HOME, with two
# generated tracks loaded through a last session. Run it again after a change to
# a face and commit the pictures it writes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 1 "$@"
refuseOptionAsFolder "${1:-}"
output=$(mkdir -p "${1:-$root/docs/pictures}" && cd "${1:-$root/docs/pictures}" && pwd)
program=${TWH_BUILD_DIR:-$root/build}/TarnWickHub

fail() { echo "take-pictures: $*" >&2; exit 1; }
[ -x "$program" ] || fail "no program at $program (build it first: TWH_TARGETS=TarnWickHub scripts/build.sh)"
for tool in Xvfb jackd ffmpeg xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/ensure-packages.sh installs it)"
done

# Where the program's controls sit in its 1440 x 800 window (window coordinates).
fullControlChoice="643 602"
twoDecksButton="844 25"
sessionButton="1201 25"
loadLastSessionItem="1255 120"   # in the session menu that opens under SESSION
deck1Play="42 283"

# shellcheck source=scripts/services.sh
. "$root/scripts/services.sh"
TWH_SERVICE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/twh-pictures-XXXXXX")
pid=""
stopAll() {
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    stop_test_services
}
trap stopAll EXIT
trap 'exit 130' INT TERM
work=$TWH_SERVICE_DIR

# ---- two tracks in the last session: a tone with pink noise each ----
home=$work/home
tracks="$work/Sound System"   # the compact player shows the tracks' folder
mkdir -p "$home/Documents/Tarn Wick" "$tracks"
for deck in 1 2; do
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "sine=frequency=$((110 * (deck + 1))):sample_rate=48000:duration=240" \
        -f lavfi -i "anoisesrc=color=pink:sample_rate=48000:amplitude=0.1:duration=240:seed=$deck" \
        -filter_complex "[0:a][1:a]amix=inputs=2:normalize=0,tremolo=f=$((deck + 1)):d=0.7,volume=0.7,pan=stereo|c0=c0|c1=c0" \
        -c:a flac "$tracks/Deck $deck Tone.flac" || fail "ffmpeg could not make the tracks"
done
cat >"$home/Documents/Tarn Wick/last_session.twh" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<TarnWickHubSession version="1"><Decks><Deck index="0" path="$tracks/Deck 1 Tone.flac"/><Deck index="1" path="$tracks/Deck 2 Tone.flac"/></Decks></TarnWickHubSession>
XML

start_xvfb DISPLAY || fail "Xvfb did not start"
start_jack || fail "jackd did not start"

HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share "$program" >"$work/program.log" 2>&1 &
pid=$!
programWindow() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1; }
for _ in $(seq 1 600); do [ -n "$(programWindow)" ] && break; sleep 0.1; done
[ -n "$(programWindow)" ] || fail "the program showed no window"
# The window is asked for each time: the program makes its window anew when it
# changes face.
click() {   # click "X Y": a left click at window coordinates
    # shellcheck disable=SC2086  # "X Y" splits into two arguments
    xdotool mousemove --window "$(programWindow)" $1 click 1
    sleep 1.5
}
capture() {   # capture FILE: the program's window as it shows, in 256 colours
    local X Y WIDTH HEIGHT
    # shellcheck disable=SC2034  # SCREEN and WINDOW come with the geometry
    local SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$(programWindow)")"
    # The pointer away from every control, so no button shows it hovering.
    xdotool mousemove 0 0
    sleep 0.5
    ffmpeg -hide_banner -loglevel error -y -f x11grab -draw_mouse 0 -video_size "${WIDTH}x$HEIGHT" -i "$DISPLAY+$X,$Y" -frames:v 1 \
        -vf "split[a][b];[a]palettegen=max_colors=256:stats_mode=single[p];[b][p]paletteuse=dither=none" "$1" \
        || fail "could not capture the window"
    echo "$1: ${WIDTH} x $HEIGHT, $(($(stat -c %s "$1") / 1024)) KiB"
}

sleep 2   # the welcome screen fades in
click "$fullControlChoice"
click "$twoDecksButton"
click "$sessionButton"
click "$loadLastSessionItem"
sleep 3   # both tracks load and their waveforms are drawn
click "$deck1Play"
sleep 4
capture "$output/full-control.png"

# Ctrl+Shift+C, typed into the focused window: the compact player.
xdotool windowfocus --sync "$(programWindow)"
xdotool key ctrl+shift+c
sleep 4
capture "$output/compact-player.png"
