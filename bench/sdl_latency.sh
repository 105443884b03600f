#!/usr/bin/env bash
# Input-to-screen latency of the window host: runs somarik-latency (the
# demonstration with timestamps on SDL's event and present calls) in a window
# on a virtual display (Xvfb) twice, each time with real X key presses
# (xdotool), one every DELAY milliseconds, and prints what the program
# measured: the time from the host taking each key press from SDL to the end
# of the present that follows it, and how long the presents took, median and
# 99th percentile, with their budgets.
#   typical:  the demonstration's typical path, tests/scenes/typical_keys.script
#             (its Quit at the end ends the program);
#   one-menu: " What? " opened and closed MENUS times, then Quit: the present
#             of a one-menu change.
#
#   bench/sdl_latency.sh [LATENCY_PROGRAM]   defaults to build-bench/bench/somarik-latency
#   DELAY=80 MENUS=50 bench/sdl_latency.sh
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-build-bench/bench/somarik-latency}
delay=${DELAY:-60}
menus=${MENUS:-50}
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
typical_keys=()
while read -r word rest; do
  case "$word" in
    key)
      case "$rest" in
        Enter) typical_keys+=(Return) ;;
        Esc) typical_keys+=(Escape) ;;
        Backspace) typical_keys+=(BackSpace) ;;
        Space) typical_keys+=(space) ;;
        PgUp) typical_keys+=(Prior) ;;
        PgDn) typical_keys+=(Next) ;;
        Ins) typical_keys+=(Insert) ;;
        Del) typical_keys+=(Delete) ;;
        *) typical_keys+=("$rest") ;;
      esac ;;
    alt) typical_keys+=(Alt_L) ;;
    wait) typical_keys+=("sleep:$rest") ;;
  esac
done <"$script"

# The About box closed, " What? " opened and closed, then Quit from it, OK.
menu_keys=(Return Right)
for _ in $(seq "$menus"); do menu_keys+=(Down Escape); done
menu_keys+=(Down Up Return Return)

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb sdl_latency "$work"

# run NAME KEY...: the program in its window, the keys played, its report.
run() {
  local name=$1
  shift
  LATENCY_RUN=$name SDL_VIDEODRIVER=x11 "$program" >"$work/out" 2>"$work/err" &
  program_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^SOMARIK Window System$' | head -1) || true
  if [ -z "$window" ]; then
    echo "sdl_latency: the window did not appear:" >&2
    cat "$work/err" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"
  sleep 1  # the About box is up and the host is waiting
  for k in "$@"; do
    case "$k" in
      sleep:*) sleep "$(awk -v ms="${k#sleep:}" 'BEGIN { print ms / 1000 }')" ;;
      *)
        xdotool key "$k"
        sleep "$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')" ;;
    esac
  done
  # The keys end with Quit confirmed: the program ends by itself.
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "sdl_latency: the program did not end after the keys (it did not follow them?)" >&2
    exit 1
  fi
  wait "$program_pid" || true
  program_pid=""
  echo "== $name"
  cat "$work/out"
}

run typical "${typical_keys[@]}"
echo
run one-menu "${menu_keys[@]}"
