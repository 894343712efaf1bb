# shellcheck shell=bash
# Sourced by the callgrind scripts of bench/: runs one fixed-count benchmark case
# under callgrind and counts the instructions spent inside one function.
#   total=$(countInstructions PROGRAM FILTER FUNCTION FOLDER)
# FILTER picks the case (--benchmark_filter), FUNCTION (a callgrind
# --toggle-collect pattern) what is counted; the output and logs go to FOLDER.
#   listCostliest FOLDER   with TWH_CALLGRIND_TOP=N set, lists the N costliest
# functions of that run.

# The decoders pull in libhwy, whose start-up probes the timer with an
# instruction valgrind cannot run (RDTSCP): a library standing in for that one
# probe, built in FOLDER, for LD_PRELOAD; empty when PROGRAM does not use libhwy.
hwyStandIn() {
    ldd "$1" | grep -q libhwy || return 0
    printf '%s\n' '#include <cstdint>' \
        'namespace hwy { namespace platform { uint64_t TimerResolution() { return 1; } } }' >"$2/hwy.cpp"
    c++ -O2 -shared -fPIC -o "$2/hwy.so" "$2/hwy.cpp" && echo "$2/hwy.so"
    return 0
}

countInstructions() {
    local program=$1 filter=$2 function=$3 out=$4 preload total
    [ -x "$program" ] || { echo "no $program: build first (scripts/build.sh build)" >&2; return 2; }
    command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; return 2; }
    preload=$(hwyStandIn "$program" "$out")
    LD_PRELOAD=$preload valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        --collect-atstart=no --toggle-collect="$function" \
        "$program" --benchmark_filter="$filter" >"$out/bench.log" 2>"$out/valgrind.log" \
        || { cat "$out/valgrind.log" >&2; return 1; }
    total=$(awk '/^totals:/ { print $2 }' "$out/callgrind.out")
    [ -n "$total" ] || { echo "callgrind wrote no totals" >&2; return 1; }
    echo "$total"
}

listCostliest() {
    [ -n "${TWH_CALLGRIND_TOP:-}" ] || return 0
    callgrind_annotate --inclusive=yes "$1/callgrind.out" | sed -n "1,$((TWH_CALLGRIND_TOP + 25))p"
}
