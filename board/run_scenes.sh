#!/usr/bin/env bash
# Builds the board programs (the demonstration and the gallery, with the
# double-byte font image in flash) and runs every scene script of each under
# QEMU on the emulated MPS2 board, then the same script on the headless host:
# every screenshot (the `shot` lines and the final screen) must be the same
# file byte for byte. Prints the programs' flash and RAM use, the peak heap
# and stack of the runs and the time each scene takes in QEMU.
#
#   board/run_scenes.sh SOURCE_DIR WORK_DIR DEMO GALLERY FEED_TOOL FONT_TOOL
# Exit status 77 (a skip) when arm-none-eabi-gcc or qemu-system-arm is missing.
set -euo pipefail
export LC_ALL=C

[ $# -eq 6 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR DEMO GALLERY FEED_TOOL FONT_TOOL" >&2; exit 2; }
for tool in arm-none-eabi-gcc arm-none-eabi-size qemu-system-arm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "board: skipped: $tool is not installed (scripts/deps.sh test installs the board's packages:" \
         "gcc-arm-none-eabi picolibc-arm-none-eabi libstdc++-arm-none-eabi-dev qemu-system-arm)"
    exit 77
  fi
done
for needed in /usr/lib/picolibc/arm-none-eabi/include:picolibc-arm-none-eabi \
              /usr/include/newlib/c++:libstdc++-arm-none-eabi-dev; do
  if [ ! -e "${needed%%:*}" ]; then
    echo "board: skipped: ${needed##*:} is not installed (scripts/deps.sh test installs it)"
    exit 77
  fi
done
source_dir=$(realpath "$1") demo=$(realpath "$3") gallery=$(realpath "$4")
feed_tool=$(realpath "$5") font_tool=$(realpath "$6")
mkdir -p "$2"
work=$(realpath "$2")

font="$work/dbcs_font.bin"
"$font_tool" "$font"

# The board build, in the work folder (its own CMake project, cross-compiled).
board_build="$work/build"
cmake -S "$source_dir/board" -B "$board_build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/arm-none-eabi.cmake" \
      -DSOMARIK_BOARD_FONT="$font" -DSOMARIK_BOARD_DRIVE="$source_dir/board/drive" >"$work/configure.log" \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$board_build" -j"${JOBS:-4}" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
for program in somarik-demo:256:128 somarik-gallery:320:192; do
  IFS=: read -r name flash_kb ram_kb <<<"$program"
  cmake -DELF="$board_build/$name.elf" -DFLASH_KB="$flash_kb" -DRAM_KB="$ram_kb" -P "$source_dir/board/report_size.cmake"
done

failures=0
exceptions="$source_dir/board/scene_exceptions.txt"

# same_shot PROGRAM SCENE HEADLESS_SHOT BOARD_SHOT: the same bytes, but for the
# rows scene_exceptions.txt lets differ.
same_shot() {
  local stem rows header first last
  stem=$(basename "$3" .pbm)
  rows=$(awk -v p="$1" -v s="$2" -v n="$stem" '$1 == p && $2 == s && $3 == n { print $4, $5 }' "$exceptions")
  if [ -z "$rows" ]; then
    cmp -s "$3" "$4"
    return
  fi
  read -r first last <<<"$rows"
  [ "$(stat -c %s "$3")" -eq "$(stat -c %s "$4")" ] || return 1
  header=$(head -n 2 "$3" | wc -c)  # "P4", then "WIDTH HEIGHT"
  local row_bytes=$(( ($(sed -n 2p "$3" | cut -d' ' -f1) + 7) / 8 ))
  cmp -s -n $((header + first * row_bytes)) "$3" "$4" && cmp -s -i $((header + (last + 1) * row_bytes)) "$3" "$4"
}
peak_heap=() peak_stack=()

# run_scene PROGRAM_NAME HOST_PROGRAM SCRIPT [HOST OPTIONS...]
run_scene() {
  local name=$1 host=$2 script=$3
  shift 3
  local scene out_board out_host feed start end status_board status_host
  scene=$(basename "$script" .script)
  out_board="$work/$name/$scene/board" out_host="$work/$name/$scene/headless"
  rm -rf "$out_board" "$out_host"
  mkdir -p "$out_board" "$out_host"
  # QEMU runs in the scene's folder and the board is given names relative to
  # it: its command line is split at spaces, whatever the build folder's path.
  feed="$work/$name/$scene/input.feed"
  "$feed_tool" "$script" "$feed" board

  start=$(date +%s%N)
  status_board=0
  (cd "$work/$name/$scene" && timeout 300 qemu-system-arm -M mps2-an385 -nographic -monitor none -serial none \
    -semihosting-config "enable=on,target=native,arg=$name,arg=input.feed,arg=board/final.pbm" \
    -kernel "$board_build/$name.elf") >"$out_board/console.txt" 2>&1 || status_board=$?
  end=$(date +%s%N)

  # The same script on the headless host, its shots turned into PBM files in its own folder.
  sed -E "s#^shot +(.*)\.[A-Za-z]+ *\$#shot $out_host/\1.pbm#" "$script" >"$out_host/input.script"
  status_host=0
  "$host" --headless --script "$out_host/input.script" --screenshot "$out_host/final.pbm" "$@" \
    >"$out_host/console.txt" 2>&1 || status_host=$?

  local verdict=ok shots shot
  shots=$(find "$out_host" -name '*.pbm' | wc -l)
  if [ "$status_board" -ne "$status_host" ]; then
    verdict="exit status $status_board on the board, $status_host headless"
  elif [ "$(find "$out_board" -name '*.pbm' | wc -l)" -ne "$shots" ]; then
    verdict="the board wrote $(find "$out_board" -name '*.pbm' | wc -l) screenshots, the headless host $shots"
  else
    for shot in "$out_host"/*.pbm; do
      if ! same_shot "$name" "$scene" "$shot" "$out_board/$(basename "$shot")"; then
        verdict="$(basename "$shot") differs"
        break
      fi
    done
  fi
  local figures
  figures=$(grep -E "^board: peak" "$out_board/console.txt" || echo "board: no figures")
  printf '%s %-16s %2d shots, %5d ms in QEMU: %s; %s\n' "$name" "$scene" "$shots" $(((end - start) / 1000000)) \
    "$verdict" "${figures#board: }"
  if [ "$verdict" != ok ]; then
    failures=$((failures + 1))
    sed 's/^/  board: /' "$out_board/console.txt"
  fi
}

for script in "$source_dir"/tests/scenes/*.script; do
  run_scene somarik-demo "$demo" "$script"
done
for script in "$source_dir"/tests/gallery/scenes/*.script; do
  run_scene somarik-gallery "$gallery" "$script" --drive "C=$source_dir/board/drive"
done

if [ "$failures" -ne 0 ]; then
  echo "board: $failures scene(s) differ from the headless host"
  exit 1
fi
echo "board: every scene's screenshots are the headless host's, byte for byte (but the rows board/scene_exceptions.txt names)"
