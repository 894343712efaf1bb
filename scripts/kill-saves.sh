#!/usr/bin/env bash
# Kills the program's saves with SIGKILL at random moments and checks what each
# kill leaves: every file whole (it parses, with the counts one save wrote), a
# session never beside a companion of an older save, a recent list of existing
# sessions, and no temporary file anywhere. A save cut between the session's two
# replaces leaves the old session beside the new companion: the program's own
# load is then asked whether it would take that companion, and every one it
# takes is counted as a mixed pair accepted (a fault: the count must be 0).
#   scripts/kill-saves.sh [KILLS_PER_KIND] [BUILD_DIR]
#   TWH_SAVE_KINDS="mapping recent" scripts/kill-saves.sh    only those kinds
# KILLS_PER_KIND defaults to 100, for each of the session (with its companion
# and the recent list), playlist, mapping and recent-list saves. The saves are
# made by twh_save_loop (tests/tools/SaveLoop.cpp) through the program's own
# code, in a HOME of their own. Long-running: a developer tool, not part of the
# suite. Prefix it with taskset like every run on the shared machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 2 "$@"
kills=${1:-100}
build=${2:-$root/build}
isCount "$kills" 1 || usageError "KILLS_PER_KIND must be a whole number above 0, not '$kills'"
tool="$build/twh_save_loop"
[ -x "$tool" ] || { echo "no $tool: build first (TWH_TARGETS=twh_save_loop scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# What one kill left in HOME: exit status 1 with the reason on a fault; prints
# "cut" when a session save was cut between its two replaces (the companion is
# then one save newer, which a load of that session leaves out by its time).
check() {
    python3 - "$1" "$2" <<'PY'
import os, sys, xml.etree.ElementTree as ET
kind, home = sys.argv[1], sys.argv[2]
fault = lambda why: (print("FAULT (%s): %s" % (kind, why)), sys.exit(1))
found = {}
for folder, dirs, files in os.walk(home):
    for name in files:
        if name.endswith(".tmp") or "_temp" in name:
            fault("temporary file left: " + os.path.join(folder, name))
        found[name] = os.path.join(folder, name)

def parse(name, root):
    if name not in found:
        return None
    try:
        tree = ET.parse(found[name]).getroot()
    except ET.ParseError as e:
        fault("%s does not parse: %s" % (name, e))
    if tree.tag != root:
        fault("%s has root %s" % (name, tree.tag))
    return tree

def check_recent():
    if "recent_sessions.txt" not in found:
        return
    data = open(found["recent_sessions.txt"], "rb").read().decode("utf-8")
    lines = data.split("\r\n") if data else []
    if len(lines) > 8 or any(not os.path.isfile(l) for l in lines) or data.endswith("\r\n"):
        fault("recent list not whole: %r" % data[:200])

if kind == "session":
    session = parse("set.twh", "TarnWickHubSession")
    companion = parse("set_midi.xml", "TarnWickHubMidi")
    if session is not None:
        generation = int(session.get("generation"))
        tracks = len(session.find("Playlist"))
        if tracks != 2500 + generation % 2500:
            fault("session of generation %d holds %d tracks" % (generation, tracks))
        if companion is None:
            fault("session without its companion")
        other = int(companion.get("generation"))
        if other == generation + 1:
            print("cut")
        elif other != generation:
            fault("companion of generation %d beside session %d" % (other, generation))
    check_recent()
elif kind == "playlist":
    playlist = parse("set.twhpl", "TarnWickHubPlaylist")
    if playlist is not None:
        tempi = {t.get("bpm") for t in playlist}
        if not 2500 <= len(playlist) < 5000 or len(tempi) != 1:
            fault("playlist of %d tracks and tempi %s" % (len(playlist), sorted(tempi)[:3]))
elif kind == "mapping":
    mapping = parse("midi_mappings.xml", "TarnWickHubMidi")
    if mapping is not None and not 2176 <= len(mapping.find("MidiMappings")) < 4352:
        fault("mapping file of %d mappings" % len(mapping.find("MidiMappings")))
else:
    check_recent()
PY
}

total=0
for kind in ${TWH_SAVE_KINDS:-session playlist mapping recent}; do
    home="$work/$kind"
    mkdir -p "$home"
    cuts=0
    mixed=0
    for ((i = 1; i <= kills; i++)); do
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" "$tool" "$kind" > "$home/out" 2>/dev/null &
        pid=$!
        until grep -q saving "$home/out" 2>/dev/null; do
            kill -0 "$pid" 2>/dev/null || { echo "twh_save_loop $kind ended by itself" >&2; exit 1; }
            sleep 0.01
        done
        sleep "0.$(printf '%03d' $((RANDOM % 300)))"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
        rm -f "$home/out"
        result=$(check "$kind" "$home") || { echo "$result after kill $i" >&2; exit 1; }
        if [ "$result" = "cut" ]; then
            cuts=$((cuts + 1))
            session=$(find "$home" -name set.twh -print -quit)
            taken=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
                "$tool" companion "$session" 2>/dev/null)
            [ "$taken" = "taken" ] && mixed=$((mixed + 1))
        fi
    done
    total=$((total + kills))
    total_mixed=$((${total_mixed:-0} + mixed))
    echo "$kind: $kills kills, every file whole, no temporary left; $cuts cut between the session's two replaces," \
         "$mixed of them taken as a pair by a load"
done
if [ "${total_mixed:-0}" -gt 0 ]; then
    echo "$total kills: ${total_mixed} mixed pairs accepted" >&2
    exit 1
fi
echo "$total kills: no fault"
