#!/usr/bin/env bash
# Configures and builds one build folder with Ninja and ccache.
#   scripts/build.sh [BUILD_DIR] [extra cmake args...]
# TWH_JOBS caps the parallel compile jobs (default: one per core); TWH_TARGETS
# names the targets to build (default: everything).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

# ccache: our files hit across clones and folders; juce_core uses __DATE__/__TIME__.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086  # TWH_TARGETS is a word list
ninja -C "$build" -j "${TWH_JOBS:-$(nproc)}" ${TWH_TARGETS:-}
