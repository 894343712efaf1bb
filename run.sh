#!/usr/bin/env bash
# Installs what is missing, builds and starts Tarn Wick Hub.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to open the window on (DISPLAY is not set)." >&2
    exit 1
fi

scripts/ensure-packages.sh
scripts/build.sh "$root/build"
exec "$root/build/TarnWickHub" "$@"
