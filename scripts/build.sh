#!/usr/bin/env bash
# Configures and builds one build folder with Ninja and ccache.
#   scripts/build.sh [BUILD_DIR] [extra cmake args (-DNAME=VALUE)...]
# BUILD_DIR defaults to build/ of the checkout. It is configured when it is new
# or given other cmake args than last time (ninja configures again by itself
# when a CMake file changes).
# TWH_JOBS caps the parallel compile jobs (default: one per core); TWH_TARGETS
# names the targets to build (default: everything), e.g.
#   TWH_TARGETS=twh_tests TWH_JOBS=2 scripts/build.sh build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
answerHelp "$@"
refuseOptionAsFolder "${1:-}"
build=${1:-$root/build}
shift || true

# ccache: our files hit across clones and folders; juce_core uses __DATE__/__TIME__;
# every batch of our files includes the precompiled header its target made just
# before (cmake/CompileTime.cmake), which ccache takes as it is.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

# A configured folder is configured again only when other cmake args are given
# than last time: ninja runs cmake again by itself when a CMakeLists.txt, a cmake
# file or a globbed folder changes, and a configure costs most of a second.
configured="$build/.twh-configured-with"
arguments=$(printf '%s\n' "$@")
if ! [ -f "$build/build.ninja" ] || ! [ -f "$configured" ] || [ "$(cat "$configured")" != "$arguments" ]; then
    rm -f "$configured"
    cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
    printf '%s\n' "$arguments" >"$configured"
fi
# shellcheck disable=SC2086  # TWH_TARGETS is a word list
ninja -C "$build" -j "${TWH_JOBS:-$(nproc)}" ${TWH_TARGETS:-}
