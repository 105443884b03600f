#!/usr/bin/env bash
# How much CPU the window host uses while the program sits waiting for input:
# starts somarik-demo in a window on a virtual display (Xvfb), closes its
# About box with Enter (through xdotool, when it is installed) so that it sits
# at the menu bar, lets it settle, reads the process's CPU time (utime + stime
# from /proc/PID/stat) over a span of seconds and prints it as a percentage of
# one core.
#
#   bench/idle_cpu.sh [DEMO]        DEMO defaults to build/somarik-demo
#   SETTLE=3 SPAN=10 bench/idle_cpu.sh build/somarik-demo
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"

demo=${1:-build/somarik-demo}
settle=${SETTLE:-3}
span=${SPAN:-10}

for tool in Xvfb getconf awk; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "idle_cpu: $tool is missing (scripts/deps.sh installs xvfb)" >&2
    exit 2
  fi
done
if [ ! -x "$demo" ]; then
  echo "idle_cpu: $demo is not a built somarik-demo (build it first, or pass its path)" >&2
  exit 2
fi

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null; wait "$demo_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb idle_cpu "$work"
display=$DISPLAY

DISPLAY=$display SDL_VIDEODRIVER=x11 ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
  "$demo" >"$work/demo.out" 2>"$work/demo.err" &
demo_pid=$!
if command -v xdotool >/dev/null 2>&1; then
  # Wait for the window, then Enter closes the About box.
  if window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^SOMARIK Window System$' | head -1) &&
    [ -n "$window" ]; then
    DISPLAY=$display xdotool windowfocus --sync "$window" key Return
    where="at the menu bar"
  else
    echo "idle_cpu: the window did not appear" >&2
    exit 1
  fi
else
  where="at its About box (xdotool is missing)"
fi
sleep "$settle"
if ! kill -0 "$demo_pid" 2>/dev/null; then
  echo "idle_cpu: the demo ended before it could be measured:" >&2
  cat "$work/demo.err" >&2
  demo_pid=""
  exit 1
fi

# Fields 14 and 15 of /proc/PID/stat, counted after the command name in parentheses.
cpu_ticks() { sed 's/^.*) //' "/proc/$demo_pid/stat" | awk '{ print $12 + $13 }'; }
before=$(cpu_ticks)
sleep "$span"
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v d="$((after - before))" -v hz="$hz" -v s="$span" \
  -v where="$where" \
  'BEGIN { printf "idle CPU %s: %.2f%% of one core over %d s (%d ticks at %d Hz)\n", where, 100 * d / hz / s, s, d, hz }'
