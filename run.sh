#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: the test suite
# and the benchmarks are test.sh's) and starts Tarn Wick Hub.
#   ./run.sh           takes no arguments (the program's own: build/TarnWickHub --help)
# Quit the program with its window's close button, or Ctrl+C here.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
# shellcheck source=scripts/usage.sh
. scripts/usage.sh
takeArguments 0 "$@"

# The program draws its window on an X11 display (XWayland under Wayland). Asked
# before a first build of several minutes; the program asks again when it starts.
display_answers() {
    [ -n "${DISPLAY:-}" ] || return 1
    if command -v xdotool >/dev/null 2>&1; then
        xdotool getdisplaygeometry >/dev/null 2>&1
        return
    fi
    # Without the X tools (a first run installs them): a local display's socket.
    local number=${DISPLAY#*:}
    number=${number%%.*}
    case "$DISPLAY" in
        :*|unix:*) [ -S "/tmp/.X11-unix/X$number" ] ;;
        *) return 0 ;;
    esac
}
if ! display_answers; then
    echo "Tarn Wick Hub needs an X11 display (DISPLAY=${DISPLAY:-}): start it from an X session or XWayland" >&2
    exit 1
fi

scripts/ensure-packages.sh
TWH_TARGETS=TarnWickHub scripts/build.sh "$root/build"
exec "$root/build/TarnWickHub"
