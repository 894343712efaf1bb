#!/usr/bin/env bash
# Sourced by test.sh: starts the services the tests need and stops them again.
#   start_test_services   -> starts Xvfb (DISPLAY), a second Xvfb for the tests
#                            that must hold the keyboard focus (TWH_FOCUS_DISPLAY)
#                            and a JACK dummy server
#   stop_test_services    -> stops what start_test_services started (by PID)

TWH_SERVICE_PIDS=()
TWH_SERVICE_DIR=""

start_xvfb() {   # start_xvfb VARIABLE: starts a display and exports its name in VARIABLE
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$TWH_SERVICE_DIR/xvfb-$n.log" 2>&1 &
    TWH_SERVICE_PIDS+=($!)
    export "$1=:$n"
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.1
    done
    echo "Xvfb did not start; see $TWH_SERVICE_DIR/xvfb-$n.log" >&2
    return 1
}

start_jack() {
    export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
    # A private server name keeps parallel runs (and a developer's own JACK) apart.
    export JACK_DEFAULT_SERVER="twh-test-$$"
    jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$TWH_SERVICE_DIR/jackd.log" 2>&1 &
    TWH_SERVICE_PIDS+=($!)
    for _ in $(seq 1 100); do
        jack_lsp -s "$JACK_DEFAULT_SERVER" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "jackd did not start; see $TWH_SERVICE_DIR/jackd.log" >&2
    return 1
}

start_test_services() {
    TWH_SERVICE_DIR=$(mktemp -d /tmp/twh-services-XXXXXX)
    start_xvfb DISPLAY && start_xvfb TWH_FOCUS_DISPLAY && start_jack
}

stop_test_services() {
    local pid
    for pid in "${TWH_SERVICE_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${TWH_SERVICE_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    TWH_SERVICE_PIDS=()
    [ -n "$TWH_SERVICE_DIR" ] && rm -rf "$TWH_SERVICE_DIR"
    TWH_SERVICE_DIR=""
}
