#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it, in one process, for a while.
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
# NAME is the <Name> of tests/fuzz/<Name>Fuzzer.cpp (target twh_fuzz_<Name>).
# Seeds come from tests/fuzz/corpus/<Name>/ (only read), tokens from
# tests/fuzz/<Name>.dict when there is one. What the run makes stays in the
# build folder, never in tests/: new inputs in build-fuzz/corpus/<Name>/, crashing
# or hanging inputs in build-fuzz/findings/<Name>/. The exit status is libFuzzer's
# (non-zero on a find).
# Fuzzing is a developer tool, not CI: clang is installed here when missing, not
# through scripts/packages.txt. TWH_JOBS caps the compile jobs as in build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]}
seconds=${2:?usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]}
shift 2
source_file="$root/tests/fuzz/${name}Fuzzer.cpp"
[ -f "$source_file" ] || { echo "no fuzz target $source_file" >&2; exit 2; }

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
CC=clang CXX=clang++ TWH_TARGETS="twh_fuzz_$name" "$root/scripts/build.sh" "$build" \
    -DTWH_FUZZ=ON -DTWH_SANITIZE=address -DCMAKE_BUILD_TYPE=RelWithDebInfo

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
