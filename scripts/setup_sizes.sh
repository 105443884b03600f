#!/usr/bin/env bash
# What each make target's set-up installs on a bare Debian machine, as the
# README quotes it: the packages, the download and the space on disk, worked
# out from this machine's package lists with apt-get's simulation, without
# installing anything and without root.
#
#   scripts/setup_sizes.sh [GROUP...]     the groups of scripts/deps.sh; run and test by default
#
# The bare machine is what debootstrap puts down for this release (the packages
# of priority required and important with what they need; Debian's
# debootstrap package lists them without installing anything: run as root, it
# is installed first). Each
# group is simulated on top of it and of the groups before it on the command
# line (test on top of run, as `make test` after `make run`), with
# --no-install-recommends as scripts/deps.sh installs. Needs current package
# lists (apt-get update) of the release the figures are for.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- run test

work=$(mktemp -d "${TMPDIR:-/tmp}/somarik-sizes-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The packages of one group of scripts/deps.sh, "node" as Debian's nodejs and npm.
group_packages() {
  bash "$here/deps.sh" --list "$1" | sed 's/^node$/nodejs npm/'
}

# The packages apt-get would install, one a line (none when all are there).
apt_sim() {
  local status=$1
  shift
  apt-get -s -o Dir::State::status="$status" -o Debug::NoLocking=1 install --no-install-recommends "$@" \
    >"$work/simulation" 2>&1 || { cat "$work/simulation" >&2; return 1; }
  awk '/^Inst / { print $2 }' "$work/simulation"
}

# A dpkg status file that holds the named packages as installed.
status_of() {
  awk -v list="$1" '
    BEGIN { while ((getline name < list) > 0) want[name] = 1 }
    /^Package: / { keep = ($2 in want); if (keep) { print; print "Status: install ok installed" }; next }
    /^$/ { if (keep) print ""; keep = 0; next }
    keep { print }' "$work/available"
}

# "COUNT DOWNLOAD_MB DISK_MB" of the packages listed in a file.
sizes_of() {
  local count
  count=$(wc -l <"$1")
  [ "$count" -gt 0 ] || { echo "0 0 0"; return; }
  # shellcheck disable=SC2046
  apt-cache -o Dir::State::status="$work/empty.status" show --no-all-versions $(cat "$1") 2>/dev/null | awk -v count="$count" '
    /^Size: / { download += $2 }
    /^Installed-Size: / { disk += $2 }
    END { printf "%d %d %d\n", count, download / 1e6 + 0.5, disk * 1024 / 1e6 + 0.5 }'
}

if ! command -v debootstrap >/dev/null 2>&1; then
  [ "$(id -u)" -eq 0 ] || { echo "setup_sizes: needs debootstrap (as root: apt-get install debootstrap)" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
PATH=$PATH:/usr/sbin:/sbin debootstrap --print-debs "$release" "$work/target" 2>"$work/debootstrap.log" |
  tr ' ' '\n' | sed '/^$/d' | sort -u >"$work/installed" ||
  { cat "$work/debootstrap.log" >&2; exit 1; }
# The package lists alone (not what this machine has installed, which may hold
# packages from elsewhere).
: >"$work/empty.status"
apt-cache -o Dir::State::status="$work/empty.status" dumpavail >"$work/available"
read -r count download disk < <(sizes_of "$work/installed")
echo "bare machine: $count packages ($download MB to download, $disk MB on disk)"

for group in "$@"; do
  status_of "$work/installed" >"$work/status"
  # shellcheck disable=SC2046
  apt_sim "$work/status" $(group_packages "$group") >"$work/new"
  read -r count download disk < <(sizes_of "$work/new")
  echo "make $group: $count packages more, $download MB to download, $disk MB on disk"
  cat "$work/new" >>"$work/installed"
  sort -u -o "$work/installed" "$work/installed"
done
