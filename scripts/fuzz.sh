#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it, in one process, for a while.
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#   scripts/fuzz.sh --build      builds every fuzz target and runs none
#   scripts/fuzz.sh --seeds      builds every fuzz target and runs each once over
#                                its seeds, without fuzzing (what CI does)
# NAME is the <Name> of tests/fuzz/<Name>Fuzzer.cpp (target twh_fuzz_<Name>).
# Seeds come from tests/fuzz/corpus/<Name>/ (only read), tokens from
# tests/fuzz/<Name>.dict when there is one. What the run makes stays in the
# build folder, never in tests/: new inputs in build-fuzz/corpus/<Name>/, crashing
# or hanging inputs in build-fuzz/findings/<Name>/. The exit status is libFuzzer's
# (non-zero on a find).
# Fuzzing for a while is a developer tool. CI runs --seeds: the targets keep
# compiling, and every seed (among them each input a run once found) goes through
# the framework's readers compiled with the sanitizers, which the sanitised suite
# compiles plain; a crash, hang, leak or sanitizer report on any seed fails it.
# It takes seconds. clang and its libFuzzer runtime are in scripts/packages.txt;
# they are installed here too when missing. TWH_JOBS caps the compile jobs as in
# build.sh.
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
seeds_only=""
if [ "$name" = "--build" ] || [ "$name" = "--seeds" ]; then
    [ $# -eq 1 ] || usageError "$name takes nothing more, not '${*:2}'"
    build_only=1
    [ "$name" = "--seeds" ] && seeds_only=1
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

# Leaks of the system libraries the suite also forgives (libvorbisfile keeps a
# few bytes of some chained or refused Ogg files) are not finds.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}

# Every target once over each of its seed files: libFuzzer runs the files it is
# given and stops, with a non-zero status on a find. All targets run, then the
# status tells whether any found something; a target without seeds is a fault
# too, as it would test nothing here.
runSeeds() {
    local target seedFolder log failed=""
    for target in $(fuzzTargets); do
        seedFolder="$root/tests/fuzz/corpus/$target"
        log="$build/seeds-$target.log"
        mkdir -p "$build/findings/$target"
        if ! compgen -G "$seedFolder/*" >/dev/null; then
            echo "fuzz target $target: no seeds in tests/fuzz/corpus/$target/" >&2
            failed+=" $target"
            continue
        fi
        if "$build/twh_fuzz_$target" -timeout=10 -artifact_prefix="$build/findings/$target/" \
            "$seedFolder"/* >"$log" 2>&1; then
            echo "fuzz target $target: $(find "$seedFolder" -maxdepth 1 -type f | wc -l) seeds, no find"
        else
            cat "$log" >&2
            echo "fuzz target $target: a find on its seeds (above; log $log)" >&2
            failed+=" $target"
        fi
    done
    [ -z "$failed" ] || { echo "fuzz targets with a find:$failed" >&2; return 1; }
}
if [ -n "$seeds_only" ]; then
    runSeeds
    exit
fi
[ -n "$build_only" ] && exit 0

work="$build/corpus/$name"
findings="$build/findings/$name"
mkdir -p "$work" "$findings"
options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/")
[ -f "$root/tests/fuzz/$name.dict" ] && options+=(-dict="$root/tests/fuzz/$name.dict")
seeds=()
[ -d "$root/tests/fuzz/corpus/$name" ] && seeds+=("$root/tests/fuzz/corpus/$name")

# New inputs go to the first folder given; the seed folder is only read.
cd "$build"
exec "$build/twh_fuzz_$name" "${options[@]}" "$@" "$work" "${seeds[@]}"
