#!/usr/bin/env bash
# Configures and builds one build folder with Ninja and ccache.
#   scripts/build.sh [BUILD_DIR] [extra cmake args...]
# TWH_JOBS caps the parallel compile jobs (default: one per core); TWH_TARGETS
# names the targets to build (default: everything).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

# ccache: our files hit across clones and folders; juce_core uses __DATE__/__TIME__;
# every batch of our files includes the precompiled header its target made just
# before (cmake/CompileTime.cmake), which ccache takes as it is.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086  # TWH_TARGETS is a word list
ninja -C "$build" -j "${TWH_JOBS:-$(nproc)}" ${TWH_TARGETS:-}
