#!/usr/bin/env bash
# Proves the suite holds on a busy machine: runs `CI=true ./test.sh` N times in
# a row on every core and then M times on two cores (taskset -c 0,1, or TWH_SOAK_CORES), each time
# beside stress-ng loading every core of the machine. Goes on after a red run
# (its failures are printed) and exits non-zero if any run was red. Prints each
# run's time and, at the end, the count and the slowest tests.
#   scripts/soak-suite.sh [N] [M]      (defaults: 10 and 3)
# TWH_SOAK_CI=false runs the normal suite alone each time (no ASan+UBSan suite):
# more rounds in the same time.
# TWH_SOAK_TESTS=REGEX builds the normal tree once and then runs only the tests
# whose names match, with services of their own each round (ctest -R REGEX,
# TWH_SOAK_JOBS in parallel, default 3): a quick soak of one family of tests.
# TWH_SOAK_STRESS=0 leaves stress-ng out: the machine's own load only (or that
# of a stress-ng another soak already runs).
# TWH_SOAK_CORES=LIST names the two cores of the narrow runs (default 0,1), so
# soaks running side by side can each take a pair of their own.
# Logs stay in a folder below ${TMPDIR:-/tmp}, named at the start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/usage.sh
. scripts/usage.sh
takeArguments 2 "$@"
runs=${1:-10}
twoCoreRuns=${2:-3}
if ! isCount "$runs" || ! isCount "$twoCoreRuns"; then usageError "N and M must be whole numbers, not '$*'"; fi
ci=${TWH_SOAK_CI:-true}
tests=${TWH_SOAK_TESTS:-}
stress=${TWH_SOAK_STRESS:-1}
cores=${TWH_SOAK_CORES:-0,1}

scripts/ensure-packages.sh
logs=$(mktemp -d "${TMPDIR:-/tmp}/twh-soak-XXXXXX")
beside=$([ "$stress" = 0 ] && echo "without stress-ng" || echo "beside stress-ng")
echo "== soak (CI=$ci${tests:+, tests matching $tests}): $runs run(s) on $(nproc) cores, $twoCoreRuns on cores $cores, $beside; logs in $logs"

stressPid=""
if [ "$stress" != 0 ]; then
    stress-ng --cpu "$(nproc)" --timeout 0 --quiet &
    stressPid=$!
fi
# shellcheck disable=SC2317  # called by the trap
stopStress() { [ -z "$stressPid" ] || { kill "$stressPid" 2>/dev/null || true; wait "$stressPid" 2>/dev/null || true; }; }
trap stopStress EXIT
trap 'stop_test_services 2>/dev/null || true; exit 130' INT TERM

# One round of the chosen tests in the normal tree, with services of its own.
testsRound() {
    # shellcheck source=scripts/services.sh
    . scripts/services.sh
    start_test_services || return 1
    local rc=0
    TWH_SERVICES_REQUIRED=1 "$@" ctest --test-dir build --output-on-failure --timeout 600 \
        -j "${TWH_SOAK_JOBS:-3}" -R "$tests" || rc=$?
    stop_test_services
    return $rc
}

soakRun() {   # soakRun LABEL [prefix command...]
    local label=$1; shift
    local log="$logs/$label.log" t0=$SECONDS
    if { if [ -n "$tests" ]; then testsRound "$@"; else CI=$ci "$@" ./test.sh; fi; } >"$log" 2>&1; then
        echo "$label: green in $((SECONDS - t0)) s ($(grep -E '^== .*: build|^Total Test time' "$log" | tr '\n' ' '))"
    else
        echo "$label: RED after $((SECONDS - t0)) s; failures:"
        grep -E '\*\*\*(Failed|Timeout)|Exception' "$log" || tail -20 "$log"
        return 1
    fi
}

if [ -n "$tests" ]; then
    scripts/build.sh build >"$logs/build.log" 2>&1 || { echo "build failed: $logs/build.log"; exit 1; }
fi
red=0
for i in $(seq 1 "$runs"); do soakRun "all-cores-$i" env || red=$((red + 1)); done
for i in $(seq 1 "$twoCoreRuns"); do soakRun "two-cores-$i" taskset -c "$cores" || red=$((red + 1)); done
echo "== $((runs + twoCoreRuns - red)) green, $red red"

echo "== slowest tests over all runs (seconds, test, run):"
grep -H -E 'Test +#[0-9]+: .* (Passed|Failed)' "$logs"/*.log \
    | sed -E 's|^.*/([^/]+)\.log:.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$|\3 \2 \1|' \
    | sort -rn | head -15
exit $((red > 0))
