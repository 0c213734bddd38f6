#!/usr/bin/env bash
# Hosts a small all-computer game with battles and replays on a fixed clock
# and compares the checksums of every file it leaves (master and turn files,
# replays) with the stored ones in tests/wholegame/samegame.sums, so that a
# change meant to keep the game's results keeps them to the byte.
#
#   tools/samegame.sh ORV4 [check]   compares; fails on any difference
#   tools/samegame.sh ORV4 record    writes the stored checksums anew
#
# ORV4 is the program to run (build/release/orv4). A change that is meant to
# change the results records the checksums anew with the second form, from
# the build of the changed tree, and commits the file with the change.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
orv4="$(realpath "${1:?usage: samegame.sh ORV4 [check|record]}")" || exit 1
mode="${2:-check}"
sums="$here/tests/wholegame/samegame.sums"
dir="$(mktemp -d "${TMPDIR:-/tmp}/samegame.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/run" "$dir/tmp"
(cd "$dir/run" &&
  env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u ORV4_DATA -u ORV4_MAPS -u ORV4_MODS -u TMP -u TEMP \
    HOME="$dir" ORV4_CONF="$dir/conf" ORV4_SAVE="$dir/save" ORV4_LOCALMAPS="$dir/maps" TMPDIR="$dir/tmp" \
    ORV4_CLOCK=1700000000 "$orv4" --textonly --allai --era 1 --mapfile small.map --comptrn --superhost \
    --endturn 20 g >stdout 2>stderr) || { tail -n 20 "$dir/run/stderr"; exit 1; }
(cd "$dir/save/g" && find . -type f | LC_ALL=C sort | xargs sha256sum) >"$dir/sums" || exit 1
if [ "$mode" = record ]; then
  cp "$dir/sums" "$sums" && echo "recorded $(wc -l <"$sums") checksums in $sums"
  exit
fi
if ! diff -u "$sums" "$dir/sums"; then
  echo "the game's files differ from the recorded ones ($sums)"
  exit 1
fi
echo "the game's $(wc -l <"$sums") files are the recorded ones"
