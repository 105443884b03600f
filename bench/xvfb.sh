# Sourced by the benchmark scripts: start_xvfb NAME WORKDIR starts a virtual
# display on a free number, sets xvfb_pid and exports DISPLAY. The caller's
# cleanup kills xvfb_pid.
start_xvfb() {
  local name=$1 work=$2
  # Xvfb picks a free display number and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "$name: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
}
