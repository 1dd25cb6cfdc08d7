#!/usr/bin/env bash
# How often the main window wakes up with nothing happening: the program runs on the offscreen
# platform with a home of its own, settles, and its threads' context switches are counted over
# a quiet stretch.
#
#   bench/idle-wakeups.sh [BUILD_DIR] [SECONDS]     (defaults: build/test, 10)
set -u

build=${1:-build/test}
seconds=${2:-10}
program="$build/program/quorvane"
if [ ! -x "$program" ]; then
    echo "No program at $program: build it first." >&2
    exit 1
fi

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    "$program" >"$home/out.log" 2>&1 &
pid=$!
mkdir -p "$home/run" && chmod 700 "$home/run"

# Context switches of every thread, and the processor time in clock ticks.
switches() {
    cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
ticks() { awk '{ print $14 + $15 }' /proc/"$pid"/stat 2>/dev/null; }

sleep 3 # start-up and the first paint are not idle
if ! kill -0 "$pid" 2>/dev/null; then
    echo "The program ended at start:" >&2
    cat "$home/out.log" >&2
    exit 1
fi
s0=$(switches)
t0=$(ticks)
sleep "$seconds"
s1=$(switches)
t1=$(ticks)
hz=$(getconf CLK_TCK)
awk -v s="$((s1 - s0))" -v t="$((t1 - t0))" -v hz="$hz" -v d="$seconds" 'BEGIN {
    printf "idle %d s: %d wake-ups, idle wake-ups per second %.2f, processor %.0f ms\n",
           d, s, s / d, t * 1000 / hz
}'
