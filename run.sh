#!/usr/bin/env bash
# Installs what is missing, builds the Release program and runs it with the
# options given. Without options it opens the title menu where there is a
# display; without one it plays the demo: a new game of computer players
# only, hosted turn after turn in text-only mode until one of them wins or
# the turn cap is reached.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build/release" --target orv4
orv4="$here/build/release/orv4"
if [ $# -gt 0 ]; then
  exec "$orv4" "$@"
fi

# With a display the program opens its title menu.
if [ -n "${DISPLAY:-}" ]; then
  exec "$orv4"
fi
# The demo's working directory keeps its log.txt and superstats.txt; the
# game itself is the saved game "demo", which a new demo replaces: the
# program refuses to replace a saved game without a window, so it goes here.
demo="$here/build/release/demo"
save="${ORV4_SAVE:-${ORV4_CONF:+$ORV4_CONF/savedgames}}"
save="${save:-${XDG_DATA_HOME:-${HOME:-.}/.local/share}/orv4/savedgames}"
if [ -d "$save/demo" ]; then
  if [ -e "$save/demo/.hostlock" ] && command -v flock >/dev/null && ! flock -n "$save/demo/.hostlock" true; then
    echo "The demo is being played already (its game is $save/demo)."
    exit 1
  fi
  rm -rf -- "$save/demo"
fi
mkdir -p "$demo"
rm -f "$demo/superstats.txt"
cd "$demo"
exec "$orv4" --textonly --allai --era 1 --mapfile midsize.map --capitalvp --summervp --requiredvp 5 \
  --superhost --scoredump --statfile --endturn 300 demo </dev/null
