#!/usr/bin/env bash
# Installs what is missing, builds, starts the test services (Xvfb, a JACK dummy
# server), runs the whole suite, stops what it started and exits with the
# suite's status.
#   ./test.sh                    normal build and suite (under CI=true also the fuzz
#                                targets over their seeds, then ASan+UBSan)
#   ./test.sh --sanitize         ASan+UBSan build in build-asan/ and the suite
#   ./test.sh --sanitize=thread  TSan build in build-tsan/ and the suite
# TWH_JOBS caps the compile jobs, TWH_TEST_JOBS the test processes at once.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
# shellcheck source=scripts/usage.sh
. scripts/usage.sh
answerHelp "$@"

mode=normal
for arg in "$@"; do
    case "$arg" in
        --sanitize|--sanitize=address) mode=address ;;
        --sanitize=thread) mode=thread ;;
        *) usageError "unknown argument '$arg'" ;;
    esac
done

scripts/ensure-packages.sh

# libjack keeps all of one user's JACK servers and clients in a shared registry
# and metadata store under /dev/shm: a server that another run (or its tests)
# ends can fail one of ours to open a client. Where the machine allows it, the
# suite gets a /dev/shm of its own, so no run sees another's JACK.
if [ -z "${TWH_OWN_SHM:-}" ] && unshare -m sh -c 'mount -t tmpfs tmpfs /dev/shm' 2>/dev/null; then
    export TWH_OWN_SHM=1
    # shellcheck disable=SC2016  # the inner shell expands them
    exec unshare -m sh -c 'mount -t tmpfs tmpfs /dev/shm && exec "$0" "$@"' "$root/test.sh" "$@"
fi

# shellcheck source=scripts/services.sh
. scripts/services.sh
# A signal ends the run once the command in hand returns (the EXIT trap then
# stops the services); a trap that only stopped them would let the script go
# on into the tests.
trap stop_test_services EXIT
trap 'exit 130' INT TERM

run_suite() {   # run_suite BUILD_DIR LABEL [cmake args...]
    local dir=$1 label=$2; shift 2
    local t0=$SECONDS
    echo "== build ($label)"
    scripts/build.sh "$dir" "$@"
    local t1=$SECONDS
    echo "== tests ($label)"
    # One process per test suite (cmake/TestProcesses.cmake). One more than the
    # cores: the window, server and timer tests spend part of their time waiting,
    # which left two cores idle a quarter of the time with one job per core.
    TWH_SERVICES_REQUIRED=1 TWH_TEST_PROCESSES=suite ctest --test-dir "$dir" -L suite-process \
        --output-on-failure -j "${TWH_TEST_JOBS:-$(($(nproc) + 1))}"
    echo "== $label: build $((t1 - t0)) s, tests $((SECONDS - t1)) s"
}

# Sanitizer runs: stop at the first error; ignore what the X, font and audio libraries keep.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:suppressions=$root/tests/support/asan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/support/tsan.supp}

start_test_services
echo "== services: DISPLAY=$DISPLAY (focus tests: $TWH_FOCUS_DISPLAY, window manager tests: $TWH_WM_DISPLAY), JACK server $JACK_DEFAULT_SERVER${TWH_OWN_SHM:+ (own /dev/shm)}"

# ---- fuzz targets (CI only): every libFuzzer target compiled with clang, so
# scripts/fuzz.sh never stops building, and run once over its seeds without
# fuzzing. The suites compile the framework's readers plain; here they carry the
# sanitizers, so a decoder fault that comes back on a seed (the seeds keep the
# inputs fuzzing has found) fails CI. Small: the targets link their own core library,
# not the whole program, and the seeds take seconds.
run_fuzz_seeds() {
    local t0=$SECONDS
    echo "== fuzz targets (clang): build, then each over its seeds"
    scripts/fuzz.sh --seeds
    echo "== fuzz targets: build and seeds $((SECONDS - t0)) s"
}

case "$mode" in
    normal)
        run_suite "$root/build" normal
        if [ "${CI:-}" = "true" ]; then
            run_fuzz_seeds
            run_suite "$root/build-asan" "address+undefined" -DTWH_SANITIZE=address -DCMAKE_BUILD_TYPE=Release
        fi ;;
    address) run_suite "$root/build-asan" "address+undefined" -DTWH_SANITIZE=address -DCMAKE_BUILD_TYPE=Release ;;
    thread)  run_suite "$root/build-tsan" thread -DTWH_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
esac
