#!/bin/bash
# What the app spends on a still screen: starts the Release app under Xvfb with Mesa's no-op
# driver (GALLIUM_NOOP=1, so only the CPU's own share counts; GALLIUM_NOOP= to include software
# GL) and SDL's dummy sound device (SDL_AUDIODRIVER=dummy: a device to keep quiet, as a phone
# has; SDL_AUDIODRIVER= for the machine's own), lets each screen settle, then reads over a
# window of seconds the CPU of all the process's threads and their wake-ups (context switches:
# each sleep of a thread that woke). The main menu first; then, when xdotool is installed, the
# libraries of characters and backgrounds and the story list, opened by a click on the main
# menu's buttons as a user would and left with the back key.
#   Usage: bench/idle_cpu.sh [build/storystage]    (after make build)
set -eu
APP=$(realpath "${1:-build/storystage}")
SETTLE=${SETTLE:-6}
WINDOW=${WINDOW:-10}
if [ -z "${IDLE_CPU_DISPLAY:-}" ]; then
  # Once more inside a virtual screen of its own, so that clicks reach the app's window.
  exec xvfb-run -a -s "-screen 0 1920x1080x24" env IDLE_CPU_DISPLAY=1 bash "$0" "$APP"
fi

DATA=$(mktemp -d)
PID=
trap 'kill "$PID" 2>/dev/null || true; rm -rf "$DATA"' EXIT
XDG_DATA_HOME="$DATA" GALLIUM_NOOP=${GALLIUM_NOOP-1} SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy} "$APP" >/dev/null 2>&1 &
PID=$!

# CPU nanoseconds and context switches of every thread alive now, one line per thread.
threads() {
  for t in /proc/"$PID"/task/*; do
    echo "$(basename "$t") $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)" \
      "$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$t/status" 2>/dev/null)"
  done
}

measure() {
  local name=$1 before after s0 s1
  sleep "$SETTLE"
  before=$(threads); s0=$(date +%s.%N)
  sleep "$WINDOW"
  after=$(threads); s1=$(date +%s.%N)
  # A thread that began within the window counts from nothing; one that ended takes its
  # last share with it (sounds rest after a few seconds of silence, within SETTLE).
  awk -v name="$name" -v main="$PID" -v s0="$s0" -v s1="$s1" -v before="$before" '
    BEGIN { n = split(before, lines, "\n"); for (i = 1; i <= n; i++) { split(lines[i], f, " "); cpu[f[1]] = f[2]; sw[f[1]] = f[3] } }
    { dcpu += $2 - cpu[$1]; dsw += $3 - sw[$1]; if ($1 == main) msw = $3 - sw[$1]; threads++ }
    END { printf "%-20s %.3f %% of one core (all %d threads) over %.1f s, %d wake-ups (main thread %d)\n",
                 name ":", dcpu / 1e9 / (s1 - s0) * 100, threads, s1 - s0, dsw, msw }' <<<"$after"
}

sleep 1
measure "main menu"
if ! command -v xdotool >/dev/null; then
  echo "(xdotool is not installed: only the main menu was measured)"
  exit 0
fi
WIN=$(xdotool search --sync --pid "$PID" --name "Story Stage" | head -n1)
read -r W H < <(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
# The main menu's big buttons stand in a row at 62 % of the height; x as a share of the width.
for screen in "characters 0.387" "backgrounds 0.612" "story list 0.837"; do
  name=${screen% *}
  x=${screen##* }
  xdotool mousemove --window "$WIN" "$(awk -v w="$W" -v x="$x" 'BEGIN { printf "%d", w * x }')" \
    "$(awk -v h="$H" 'BEGIN { printf "%d", h * 0.62 }')" click 1
  measure "$name"
  xdotool key --window "$WIN" Escape
  sleep 2
done
