#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, and only those that
# are missing. Runs apt-get directly as root, otherwise with sudo; waits for
# another package manager that holds apt's locks instead of failing.
#
#   scripts/deps.sh [GROUP...]     one group per make target (below); all
#                                  (the default) is every group
#   scripts/deps.sh --list GROUP   the group's own packages, one a line ("node"
#                                  for Debian's nodejs and npm), installing nothing
set -euo pipefail

# What each target needs on top of "run" (every target builds the system).
# A new target adds its line here and `deps-NAME` in the Makefile runs it.
# "node" stands for Debian's nodejs and npm, unless an npm is installed
# already (a node from elsewhere bundles npm and conflicts with Debian's).
declare -A group_packages=(
  # compiler and build; screenshots, the compressed font file; the window
  # host; 16x16 double-byte glyphs, read at run time
  [run]="g++ make cmake pkg-config libpng-dev zlib1g-dev libsdl2-dev xfonts-intl-japanese unifont"
  # GoogleTest; the benchmarks, compiled with the suite; the window host's
  # test in a virtual display (typing with xdotool, pasting with xclip, keys
  # mapped with xmodmap); the browser test (emscripten, Chromium, its driver
  # under node); the fuzz minute (libFuzzer and the sanitizers' runtime); the
  # check that the API reference builds (doxygen); ACLs set on the files a
  # save must keep them on (setfacl); the board build under QEMU (the Arm
  # cross compiler, picolibc, the C++ headers, the emulator)
  [test]="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool xclip x11-xserver-utils emscripten chromium node clang libclang-rt-14-dev doxygen acl gcc-arm-none-eabi picolibc-arm-none-eabi libstdc++-arm-none-eabi-dev qemu-system-arm"
  [web]="emscripten"                                   # make web, make serve
  [bench]="libbenchmark-dev xvfb xdotool"              # make bench
  [bench-web]="emscripten chromium node"               # make bench-web
  [fuzz]="clang libclang-rt-14-dev"                    # make fuzz
  [docs]="doxygen"                                     # the API reference
  # make board: the Arm cross compiler with picolibc and the C++ headers
  # (not libstdc++-arm-none-eabi-newlib: the board needs no C++ library), QEMU
  [board]="gcc-arm-none-eabi picolibc-arm-none-eabi libstdc++-arm-none-eabi-dev qemu-system-arm"
)
group_order=(run test web bench bench-web fuzz docs board)

# apt's locks: while another package manager holds one, apt-get fails.
lock_files=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

usage() {
  echo "usage: scripts/deps.sh [GROUP...]   (groups: ${group_order[*]}; all, the default)" >&2
  exit 2
}

# The packages the groups need, "node" resolved, each once.
wanted_packages() {
  local group entry p
  local -A seen=()
  for group in run "$@"; do
    for entry in ${group_packages[$group]}; do
      if [ "$entry" = node ]; then
        command -v npm >/dev/null 2>&1 && continue
        entry="nodejs npm"
      fi
      for p in $entry; do
        [ -n "${seen[$p]:-}" ] || { seen[$p]=1; echo "$p"; }
      done
    done
  done
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The process holding one of apt's locks, as "NAME (process PID)", or nothing.
lock_holder() {
  local file inode pid
  for file in "${lock_files[@]}"; do
    [ -e "$file" ] || continue
    inode=$(stat -c %i "$file")
    # /proc/locks: "1: POSIX ADVISORY WRITE PID MAJ:MIN:INODE START END"
    pid=$(awk -v inode="$inode" '{ split($6, id, ":"); if (id[3] == inode) { print $5; exit } }' /proc/locks)
    if [ -n "$pid" ]; then
      echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo "a package manager") (process $pid)"
      return
    fi
  done
}

wait_for_package_manager() {
  local holder said=""
  while holder=$(lock_holder) && [ -n "$holder" ]; do
    [ -n "$said" ] || echo "deps: waiting for another package manager to finish: $holder holds apt's lock"
    said=1
    sleep 2
  done
}

# Runs apt-get with the arguments once no other package manager holds its
# locks, again if another one took them in between.
apt() {
  local tries
  for tries in 1 2 3 4 5; do
    wait_for_package_manager
    # (env: sudo's env_reset would drop DEBIAN_FRONTEND given before it.)
    if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; then
      return 0
    fi
    [ -n "$(lock_holder)" ] || return 1
  done
  echo "deps: gave up after $tries tries: other package managers kept taking apt's lock" >&2
  return 1
}

# What installing the packages takes, from the package lists: "COUNT
# DOWNLOAD_MB DISK_MB", COUNT with the packages they pull in.
install_size() {
  local all
  all=$(apt-get -s install --no-install-recommends "$@" 2>/dev/null | awk '/^Inst / { print $2 }')
  [ -n "$all" ] || { echo "0 0 0"; return; }
  # shellcheck disable=SC2086
  apt-cache show --no-all-versions $all 2>/dev/null | awk -v count="$(wc -w <<<"$all")" '
    /^Size: / { download += $2 }
    /^Installed-Size: / { disk += $2 }
    END { printf "%d %d %d\n", count, download / 1e6 + 0.5, disk * 1024 / 1e6 + 0.5 }'
}

# "1.3 GB" or "160 MB".
size_text() { if [ "$1" -ge 1000 ]; then awk -v mb="$1" 'BEGIN { printf "%.1f GB", mb / 1000 }'; else echo "$1 MB"; fi; }

if [ "${1:-}" = --list ]; then
  [ $# -eq 2 ] && [ -n "${group_packages[$2]+set}" ] || usage
  tr ' ' '\n' <<<"${group_packages[$2]}"
  exit 0
fi

[ $# -gt 0 ] || set -- all
groups=()
for g in "$@"; do
  if [ "$g" = all ]; then
    groups+=("${group_order[@]}")
  elif [ -n "${group_packages[$g]+set}" ]; then
    groups+=("$g")
  else
    echo "deps: no such group: $g" >&2
    usage
  fi
done
what="make ${groups[*]}"
[ $# -eq 1 ] && [ "$1" = all ] && what="SOMARIK"

missing=()
find_missing() {
  missing=()
  while read -r p; do
    installed "$p" || missing+=("$p")
  done < <(wanted_packages "${groups[@]}")
}

find_missing
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: every package $what needs is installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "deps: $what needs these Debian packages, and this user is neither root nor has sudo:" >&2
  echo "deps: as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

failed() {
  echo "deps: the packages were not installed (see above); as root, run:" \
    "apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

start=$SECONDS
echo "deps: $what needs these Debian packages, not installed yet: ${missing[*]}"
echo "deps: reading Debian's package lists (apt-get update, up to a minute)${sudo:+; sudo may ask for your password}"
apt update -qq || failed
# Another package manager may have installed some of them while we waited.
find_missing
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: every package $what needs is installed now (another package manager installed them)"
  exit 0
fi
read -r count download disk < <(install_size "${missing[@]}")
# On a fast link unpacking dominates: about a minute, and one more a GB on disk.
minutes=$((1 + disk / 1000))
more=$((count > ${#missing[@]} ? count - ${#missing[@]} : 0))
case $more in
  0) with="" ;;
  1) with=" and 1 more package they need" ;;
  *) with=" and $more more packages they need" ;;
esac
echo "deps: installing them$with:" \
  "about $(size_text "$download") to download, $(size_text "$disk") on disk; roughly $minutes min on a fast link"
apt install -y -qq --no-install-recommends "${missing[@]}" || failed
echo "deps: done in $((SECONDS - start)) s"
