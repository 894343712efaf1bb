#!/usr/bin/env bash
# Sourced by test.sh: starts the services the tests need and stops them again.
#   start_test_services   -> starts Xvfb (DISPLAY), a second Xvfb for the tests
#                            that must hold the keyboard focus (TWH_FOCUS_DISPLAY),
#                            a third one with openbox managing its windows
#                            (TWH_WM_DISPLAY) and a JACK dummy server
#   stop_test_services    -> stops what start_test_services started (by PID)
#   . scripts/services.sh; start_test_services; ...; stop_test_services

# Run rather than sourced, it only says how to use it.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    # shellcheck source=scripts/usage.sh
    . "$(dirname "$0")/usage.sh"
    answerHelp "$@"
    usageError "is sourced, not run"
fi

TWH_SERVICE_PIDS=()
TWH_SERVICE_DIR=""

# Waits for a server to answer: up to a minute, since a loaded machine can take
# many seconds to start one, but no longer once its process has ended.
wait_for_service() {   # wait_for_service PID COMMAND...: true once COMMAND succeeds
    local pid=$1; shift
    for _ in $(seq 1 600); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

service_failed() {   # service_failed WHAT LOG: says so with the end of the server's log
    echo "$1 did not start; the end of its log:" >&2
    tail -n 20 "$2" >&2 || true
    return 1
}

start_xvfb() {   # start_xvfb VARIABLE: starts a display and exports its name in VARIABLE
    # Xvfb picks a free display itself and names it once it accepts clients:
    # picking one here could race another run starting at the same moment.
    local named="$TWH_SERVICE_DIR/display-$1" log="$TWH_SERVICE_DIR/xvfb-$1.log"
    : >"$named"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$named" >"$log" 2>&1 &
    TWH_SERVICE_PIDS+=($!)
    wait_for_service "$!" grep -q '^[0-9]' "$named" || service_failed Xvfb "$log" || return 1
    export "$1=:$(head -n 1 "$named")"
}

wm_answers() {   # wm_answers DISPLAY: a window manager has announced itself on the display
    xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# The tests of what a window manager does to our windows (frames, title bars,
# the close button) run on a display of their own, one at a time
# (cmake/TestTurns.cmake): the other window tests keep their bare displays,
# where no manager moves, frames or focuses anything behind their backs.
start_window_manager() {   # start_window_manager VARIABLE: a managed display, its name in VARIABLE
    start_xvfb "$1" || return 1
    local display=${!1} log="$TWH_SERVICE_DIR/openbox.log" pid
    # A loaded machine has been seen to start openbox on a display it then could
    # not open: the manager is asked again, and without one the run stops here
    # rather than failing every test that needs it.
    for _ in 1 2 3; do
        # Its own HOME: openbox keeps a session and a log there.
        DISPLAY="$display" HOME="$TWH_SERVICE_DIR" XDG_CONFIG_HOME="$TWH_SERVICE_DIR" XDG_CACHE_HOME="$TWH_SERVICE_DIR" \
            openbox --sm-disable >"$log" 2>&1 </dev/null &
        pid=$!
        if wait_for_service "$pid" wm_answers "$display"; then
            TWH_SERVICE_PIDS+=("$pid")
            # The tests hold the manager back (SIGSTOP) to play a slow one.
            export TWH_WM_PID=$pid
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        sleep 1
    done
    service_failed openbox "$log"
}

jack_answers() { jack_lsp -s "$JACK_DEFAULT_SERVER" >/dev/null 2>&1; }

start_jack() {
    export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
    # A private server name keeps parallel runs (and a developer's own JACK) apart.
    export JACK_DEFAULT_SERVER="twh-test-$$"
    local log="$TWH_SERVICE_DIR/jackd.log" pid
    # libjack keeps at most eight servers on a machine: other runs' servers (and
    # the private ones their tests start) come and go, so a full table is waited out.
    for _ in $(seq 1 30); do
        jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$log" 2>&1 &
        pid=$!
        if wait_for_service "$pid" jack_answers; then
            TWH_SERVICE_PIDS+=("$pid")
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        grep -q "Too many servers already active" "$log" || break
        sleep 10
    done
    service_failed jackd "$log"
}

start_test_services() {
    TWH_SERVICE_DIR=$(mktemp -d /tmp/twh-services-XXXXXX)
    start_xvfb DISPLAY && start_xvfb TWH_FOCUS_DISPLAY && start_window_manager TWH_WM_DISPLAY && start_jack
}

stop_test_services() {
    local pid
    for pid in "${TWH_SERVICE_PIDS[@]}"; do
        # A manager a crashed test left held back takes its TERM only once let go.
        kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null || true
    done
    for pid in "${TWH_SERVICE_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    TWH_SERVICE_PIDS=()
    [ -n "$TWH_SERVICE_DIR" ] && rm -rf "$TWH_SERVICE_DIR"
    TWH_SERVICE_DIR=""
}
