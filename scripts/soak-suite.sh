#!/usr/bin/env bash
# Proves the suite holds on a busy machine: runs `CI=true ./test.sh` N times in
# a row on every core and then M times on two cores (taskset -c 0,1), each time
# beside stress-ng loading every core of the machine. Stops at the first red
# run. Prints each run's time and, at the end, the slowest tests.
#   scripts/soak-suite.sh [N] [M]      (defaults: 10 and 3)
# Logs stay in a folder below ${TMPDIR:-/tmp}, named at the start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-10}
twoCoreRuns=${2:-3}

scripts/ensure-packages.sh
logs=$(mktemp -d "${TMPDIR:-/tmp}/twh-soak-XXXXXX")
echo "== soak: $runs run(s) on $(nproc) cores, $twoCoreRuns on two, beside stress-ng; logs in $logs"

stress-ng --cpu "$(nproc)" --timeout 0 --quiet &
stressPid=$!
trap 'kill "$stressPid" 2>/dev/null || true; wait "$stressPid" 2>/dev/null || true' EXIT INT TERM

soakRun() {   # soakRun LABEL [prefix command...]
    local label=$1; shift
    local log="$logs/$label.log" t0=$SECONDS
    if CI=true "$@" ./test.sh >"$log" 2>&1; then
        echo "$label: green in $((SECONDS - t0)) s ($(grep -E '^== .*: build' "$log" | tr '\n' ' '))"
    else
        echo "$label: RED after $((SECONDS - t0)) s; failures:"
        grep -E '\*\*\*(Failed|Timeout)|Exception' "$log" || tail -20 "$log"
        return 1
    fi
}

for i in $(seq 1 "$runs"); do soakRun "all-cores-$i" env; done
for i in $(seq 1 "$twoCoreRuns"); do soakRun "two-cores-$i" taskset -c 0,1; done

echo "== slowest tests over all runs (seconds, test, run):"
grep -H -E 'Test +#[0-9]+: .* (Passed|Failed)' "$logs"/*.log \
    | sed -E 's|^.*/([^/]+)\.log:.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$|\3 \2 \1|' \
    | sort -rn | head -15
