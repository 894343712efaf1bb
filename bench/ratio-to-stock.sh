#!/usr/bin/env bash
# Measures the engine's whole-block cases and the stock-framework yardstick in one
# run, five repetitions each, interleaved so a change of load on a shared machine
# touches all of them alike, and prints each median block share with its ratio
# to the yardstick's.
#   bench/ratio-to-stock.sh [BUILD_DIR]      (default: build)
#   TWH_BENCH_REPETITIONS=9 bench/ratio-to-stock.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
takeArguments 1 "$@"
refuseOptionAsFolder "${1:-}"
build=${1:-$root/build}
bench="$build/twh_engine_bench"
[ -x "$bench" ] || { echo "no $bench: build first (scripts/build.sh build)" >&2; exit 2; }

cases='StockJuceChain|FullSceneWithoutRadio|FullSceneDecayingTails|FullSceneIdle|EngineRenderIdle'
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --benchmark_filter="^($cases)\$" --benchmark_repetitions="${TWH_BENCH_REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ {
            name = $1; gsub (/"/, "", name); sub (/_median$/, "", name)
            order[++n] = name; shares[name] = $NF
         }
         END {
            stock = shares["StockJuceChain"]
            printf "%-24s %12s %10s\n", "case (median)", "block share", "÷ stock"
            for (i = 1; i <= n; ++i)
                printf "%-24s %11.2f%% %10.3f\n", order[i], 100 * shares[order[i]], (stock > 0 ? shares[order[i]] / stock : 0)
         }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
