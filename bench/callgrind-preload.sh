# Sourced by the callgrind scripts of bench/: the decoders pull in libhwy, whose
# start-up probes the timer with an instruction valgrind cannot run (RDTSCP).
#   preload=$(hwyStandIn PROGRAM FOLDER)   a library standing in for that one
# probe, built in FOLDER, for LD_PRELOAD; empty when PROGRAM does not use libhwy.
hwyStandIn() {
    ldd "$1" | grep -q libhwy || return 0
    printf '%s\n' '#include <cstdint>' \
        'namespace hwy { namespace platform { uint64_t TimerResolution() { return 1; } } }' >"$2/hwy.cpp"
    c++ -O2 -shared -fPIC -o "$2/hwy.so" "$2/hwy.cpp" && echo "$2/hwy.so"
    return 0
}
