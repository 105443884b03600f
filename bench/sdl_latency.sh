#!/usr/bin/env bash
# Input-to-screen latency of the window host: runs somarik-latency (the
# demonstration with timestamps on SDL's event and present calls) in a window
# on a virtual display (Xvfb), plays the demonstration's typical path from
# tests/scenes/typical_keys.script as real X key presses (xdotool), one every
# DELAY milliseconds, and prints what the program measured: the time from the
# host taking each key press from SDL to the present that follows it, median
# and 99th percentile, against one display refresh.
#
#   bench/sdl_latency.sh [LATENCY_PROGRAM]   defaults to build-bench/bench/somarik-latency
#   DELAY=80 bench/sdl_latency.sh
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-build-bench/bench/somarik-latency}
delay=${DELAY:-60}
script=${SCRIPT:-$here/../tests/scenes/typical_keys.script}

for tool in Xvfb xdotool awk; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "sdl_latency: $tool is missing (scripts/deps.sh installs xvfb and xdotool)" >&2
    exit 2
  fi
done
if [ ! -x "$program" ]; then
  echo "sdl_latency: $program is not a built somarik-latency (make bench builds it)" >&2
  exit 2
fi

# The script's keys as X key names; shot lines are left out, wait lines
# become pauses (only `key`, `alt` and `wait` lines are played).
keys=()
while read -r word rest; do
  case "$word" in
    key)
      case "$rest" in
        Enter) keys+=(Return) ;;
        Esc) keys+=(Escape) ;;
        Backspace) keys+=(BackSpace) ;;
        Space) keys+=(space) ;;
        PgUp) keys+=(Prior) ;;
        PgDn) keys+=(Next) ;;
        Ins) keys+=(Insert) ;;
        Del) keys+=(Delete) ;;
        *) keys+=("$rest") ;;
      esac ;;
    alt) keys+=(Alt_L) ;;
    wait) keys+=("sleep:$rest") ;;
  esac
done <"$script"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb sdl_latency "$work"

SDL_VIDEODRIVER=x11 "$program" >"$work/out" 2>"$work/err" &
program_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^SOMARIK Window System$' | head -1) || true
if [ -z "$window" ]; then
  echo "sdl_latency: the window did not appear:" >&2
  cat "$work/err" >&2
  exit 1
fi
xdotool windowfocus --sync "$window"
sleep 1  # the About box is up and the host is waiting

for k in "${keys[@]}"; do
  case "$k" in
    sleep:*) sleep "$(awk -v ms="${k#sleep:}" 'BEGIN { print ms / 1000 }')" ;;
    *)
      xdotool key "$k"
      sleep "$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')" ;;
  esac
done

# The typical path ends with Quit confirmed: the program ends by itself.
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "sdl_latency: the program did not end after the script (it did not follow the keys?)" >&2
  exit 1
fi
wait "$program_pid" || true
program_pid=""
cat "$work/out"
