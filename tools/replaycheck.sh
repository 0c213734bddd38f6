#!/usr/bin/env bash
# Hosts an all-computer game turn by turn, with turn files for the computer
# players too, and after every turn fights each battle kept in the turn files
# again from its replay record (tools/replaycheck.cpp), comparing every
# checksum slot with the hosted battle's. Prints a line per turn and the
# totals; exits 1 when a battle went otherwise. Not part of CI: the 40 turns
# on the mid-size map take minutes.
#
#   tools/replaycheck.sh [-t turns] [-m map] [-e era] [-c clock] [-b build dir] [-k]
#
# Defaults: 40 turns, midsize.map, era 1, clock 1700000000, build/release.
# -k keeps the game (in a temporary save directory) for a look.
set -euo pipefail

turns=40 map=midsize.map era=1 clock=1700000000 build="" keep=0
while getopts "t:m:e:c:b:kh" o; do
  case "$o" in
    t) turns=$OPTARG ;;
    m) map=$OPTARG ;;
    e) era=$OPTARG ;;
    c) clock=$OPTARG ;;
    b) build=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$build" ] || build="$root/build/release"
build=$(cd "$build" && pwd)
for p in orv4 replaycheck; do
  [ -x "$build/$p" ] || { echo "replaycheck: no $p in $build (build it, or give -b)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/replaycheck.XXXXXX")
cleanup() { [ "$keep" = 1 ] && echo "game kept in $work" >&2 || rm -rf "$work"; }
trap cleanup EXIT
export ORV4_SAVE="$work/save" ORV4_CONF="$work/conf" ORV4_MAPS="$root/maps" ORV4_DATA="$root/data"
# A home and temporary folder of its own: runs beside other programs of the
# game on the machine went otherwise when they shared them.
mkdir -p "$work/tmp"
export HOME="$work" TMPDIR="$work/tmp"
export ORV4_CLOCK="$clock"
cd "$work"

# The first call makes the game; the later ones host the game that is there.
host() {
  local make=()
  [ "$1" = 1 ] && make=(--allai --era "$era" --mapfile "$map")
  "$build/orv4" --textonly "${make[@]}" --comptrn --superhost --endturn "$1" g \
    >"host$1.out" 2>"host$1.err" </dev/null ||
    { echo "replaycheck: hosting to turn $1 failed: $(tail -1 "host$1.err")" >&2; exit 1; }
}

host 1
battles=0 equal=0 differ=0 bad=0
for ((t = 2; t <= turns + 1; t++)); do
  host "$t"
  line=$("$build/replaycheck" g "$t") || bad=1
  echo "$line" | grep -v '^turn [0-9]*: [0-9]* battles' || true
  set -- $(echo "$line" | sed -n 's/^turn [0-9]*: \([0-9]*\) battles, \([0-9]*\) slots equal, \([0-9]*\) differ$/\1 \2 \3/p')
  [ $# = 3 ] || { echo "replaycheck: no result for turn $t" >&2; exit 1; }
  printf "turn %3d: %3d battles, %5d slots equal, %d differ\n" "$t" "$1" "$2" "$3"
  battles=$((battles + $1)) equal=$((equal + $2)) differ=$((differ + $3))
  if grep -q "ascended\|^Game Over!$" "host$t.out"; then
    echo "the game ended at turn $t"
    break
  fi
done
echo "total: $battles battles replayed, $equal checksum slots equal, $differ differ"
exit "$bad"
