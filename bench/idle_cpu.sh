#!/bin/bash
# CPU the app spends on its main menu when nothing moves: starts the Release app under Xvfb with
# Mesa's no-op driver (GALLIUM_NOOP=1, so only the CPU's own share counts; GALLIUM_NOOP= to
# include software GL), lets the menu's intro settle, then reads the process's CPU time over a
# window of seconds. Usage: bench/idle_cpu.sh [build/storystage]  (after make build)
set -eu
APP=${1:-build/storystage}
SETTLE=${SETTLE:-6}
WINDOW=${WINDOW:-10}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
XDG_DATA_HOME="$DATA" GALLIUM_NOOP=${GALLIUM_NOOP-1} xvfb-run -a -s "-screen 0 1920x1080x24" "$APP" >/dev/null 2>&1 &
RUNNER=$!
sleep 1
PID=$(pgrep -n -f "^$APP\$")
sleep "$SETTLE"
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
HZ=$(getconf CLK_TCK)
T0=$(ticks); S0=$(date +%s.%N)
sleep "$WINDOW"
T1=$(ticks); S1=$(date +%s.%N)
kill "$PID"
wait "$RUNNER" 2>/dev/null || true
awk -v t0="$T0" -v t1="$T1" -v s0="$S0" -v s1="$S1" -v hz="$HZ" \
  'BEGIN { printf "idle main menu: %.1f %% of one core over %.1f s\n", (t1 - t0) / hz / (s1 - s0) * 100, s1 - s0 }'
