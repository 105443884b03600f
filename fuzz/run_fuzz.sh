#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds, side by
# side, on its seed corpus (its scene scripts, encoded), the committed corpus
# under fuzz/corpus/ and the regressions under fuzz/regressions/, plus what
# earlier runs in BUILD found. Fails when a target finds a fault; the input
# that shows it is left in BUILD/fuzz-findings/ (keep it under
# fuzz/regressions/<program>/ once the fault is fixed).
#
#   fuzz/run_fuzz.sh [BUILD] [SECONDS]      defaults: build-fuzz 60
#
# JOBS (default: every core) bounds the build's parallel jobs.
set -euo pipefail

build=${1:-build-fuzz}
seconds=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

for tool in clang clang++ cmake; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "fuzz: $tool is missing (scripts/deps.sh installs clang and its fuzzer runtime)" >&2
    exit 2
  fi
done

mkdir -p "$build"
echo "fuzz: building the fuzz targets with clang in $build (a few minutes the first time; log: $build/fuzz-build.log)"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DSOMARIK_FUZZ=ON -DSOMARIK_SANITIZE=ON -DSOMARIK_TESTS=OFF -DSOMARIK_SDL=OFF \
  -DSOMARIK_BENCH=OFF >"$build/fuzz-configure.log" 2>&1 || { cat "$build/fuzz-configure.log" >&2; exit 1; }

targets=(demo)
if cmake --build "$build" --target help | grep 'somarik-fuzz-gallery' >/dev/null; then
  targets+=(gallery)  # built when the tree has the gallery
fi
build_targets=(somarik-fuzz-encode)
for t in "${targets[@]}"; do build_targets+=("somarik-fuzz-$t"); done
cmake --build "$build" -j"$jobs" --target "${build_targets[@]}" >"$build/fuzz-build.log" 2>&1 ||
  { cat "$build/fuzz-build.log" >&2; exit 1; }

scenes_of() {
  case "$1" in
    demo) echo "$src/tests/scenes" ;;
    gallery) echo "$src/tests/gallery/scenes" ;;
  esac
}

names=${targets[*]}
echo "fuzz: running ${names// / and } side by side for $seconds s (until $(date -d "+$seconds seconds" +%H:%M:%S))"
pids=()
for t in "${targets[@]}"; do
  seeds="$build/fuzz-seeds/$t"
  corpus="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings"
  mkdir -p "$seeds" "$corpus" "$findings"
  "$build/fuzz/somarik-fuzz-encode" "$seeds" "$(scenes_of "$t")"/*.script
  dirs=("$corpus" "$seeds")
  for d in "$src/fuzz/corpus/$t" "$src/fuzz/regressions/somarik-$t"; do
    [ -d "$d" ] && dirs+=("$d")
  done
  # One process a target, the targets side by side. Without length control
  # the inputs may grow to max_len at once: with it they stayed near 80 bytes,
  # too short to reach the deeper boxes and the file selector.
  "$build/fuzz/somarik-fuzz-$t" "${dirs[@]}" -max_total_time="$seconds" -timeout=20 -max_len=2048 -len_control=0 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/$t-" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log="$build/fuzz-$t.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    units=$(find "$build/fuzz-corpus/$t" -type f | wc -l)
    echo "fuzz $t: ${runs:-?} inputs in $seconds s (${rate:-?}/s), $cov, corpus $units inputs, peak RSS ${rss:-?} MB: no finding"
  else
    status=1
    echo "fuzz $t: FINDING (log: $log)" >&2
    grep -E '^(somarik-|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | head -20 >&2 || true
  fi
done
exit $status
