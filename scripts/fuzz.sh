#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it, in one process, for a while.
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#   scripts/fuzz.sh --build      builds every fuzz target and runs none (what CI does)
# NAME is the <Name> of tests/fuzz/<Name>Fuzzer.cpp (target twh_fuzz_<Name>).
# Seeds come from tests/fuzz/corpus/<Name>/ (only read), tokens from
# tests/fuzz/<Name>.dict when there is one. What the run makes stays in the
# build folder, never in tests/: new inputs in build-fuzz/corpus/<Name>/, crashing
# or hanging inputs in build-fuzz/findings/<Name>/. The exit status is libFuzzer's
# (non-zero on a find).
# Running a fuzzer is a developer tool; CI only builds the targets, so they never
# stop compiling. clang and its libFuzzer runtime are in scripts/packages.txt; they
# are installed here too when missing. TWH_JOBS caps the compile jobs as in build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
fuzzTargets() {
    local source names=()
    for source in "$root"/tests/fuzz/*Fuzzer.cpp; do
        source=${source##*/}
        names+=("${source%Fuzzer.cpp}")
    done
    echo "${names[*]}"
}
usageMore() { echo "NAME is one of: $(fuzzTargets)"; }
answerHelp "$@"
[ $# -ge 1 ] || usageError "name a fuzz target and the seconds to run it"
name=$1
build_only=""
if [ "$name" = "--build" ]; then
    [ $# -eq 1 ] || usageError "--build takes nothing more, not '${*:2}'"
    build_only=1
else
    source_file="$root/tests/fuzz/${name}Fuzzer.cpp"
    [ -f "$source_file" ] || usageError "no fuzz target '$name'"
    seconds=${2:-}
    isCount "$seconds" 1 || usageError "SECONDS must be a whole number above 0, not '$seconds'"
    shift 2
fi

# clang with libFuzzer's runtime: compile and link an empty target to be sure.
can_fuzz() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local probe
    probe=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput (const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
    clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
    local ok=$?
    rm -rf "$probe"
    return $ok
}
if ! can_fuzz; then
    echo "Installing clang and its libFuzzer runtime"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
    can_fuzz || { echo "clang cannot build a libFuzzer target here" >&2; exit 1; }
fi

build="$root/build-fuzz"
target="twh_fuzz_$name"
[ -n "$build_only" ] && target=twh_fuzz_all
CC=clang CXX=clang++ TWH_TARGETS="$target" "$root/scripts/build.sh" "$build" \
    -DTWH_FUZZ=ON -DTWH_SANITIZE=address -DCMAKE_BUILD_TYPE=RelWithDebInfo
[ -n "$build_only" ] && exit 0

work="$build/corpus/$name"
findings="$build/findings/$name"
mkdir -p "$work" "$findings"
options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/")
[ -f "$root/tests/fuzz/$name.dict" ] && options+=(-dict="$root/tests/fuzz/$name.dict")
seeds=()
[ -d "$root/tests/fuzz/corpus/$name" ] && seeds+=("$root/tests/fuzz/corpus/$name")

# Leaks of the system libraries the suite also forgives (libvorbisfile keeps a
# few bytes of some chained or refused Ogg files) are not finds.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}

# New inputs go to the first folder given; the seed folder is only read.
cd "$build"
exec "$build/twh_fuzz_$name" "${options[@]}" "$@" "$work" "${seeds[@]}"
