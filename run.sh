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
# The program's whole output goes to output.txt; the screen shows a line a
# turn, read from that output and the scores page written after each turn,
# and what the program says once the game is over.
out="$demo/output.txt"
set +e
"$orv4" --textonly --allai --era 1 --mapfile midsize.map --capitalvp --summervp --requiredvp 5 \
  --superhost --scoredump --statfile --endturn 300 demo </dev/null 2>&1 |
  tee "$out" | awk -v scores="$save/demo/scores.html" '
    function season(t) {
      split("Early Spring,Spring,Late Spring,Early Summer,Summer,Late Summer,Early Fall,Fall,Late Fall,Early Winter,Winter,Late Winter", m, ",")
      return m[(t - 1) % 12 + 1] ", year " int((t - 1) / 12) + 1
    }
    # The nations that hold land and the leader, from the Provinces table.
    function standing(   line, on, cell, n, i, left, best, bestn) {
      n = 0; on = 0
      while ((getline line < scores) > 0) {
        if (line ~ /<h4>/) on = (line ~ /<h4>Provinces</)
        else if (on && line ~ /^<td>/) { gsub(/<\/?td>/, "", line); cell[n++] = line }
      }
      close(scores)
      left = 0; bestn = -1
      for (i = 2; i + 1 < n; i += 2) {
        if (cell[i] == "Independents" || cell[i + 1] + 0 <= 0) continue
        left++
        if (cell[i + 1] + 0 > bestn) { bestn = cell[i + 1] + 0; best = cell[i] }
      }
      return left == 0 ? "no nation holds land" : sprintf("%d nations left, %s leads with %d provinces", left, best, bestn)
    }
    function report() {
      if (turn > 0) printf "Turn %3d  %-22s %s, %d battles\n", turn, season(turn), standing(), battles
      fflush()
    }
    /^Turn nbr [0-9]+$/ { report(); turn = $3; battles = 0; next }
    /^Resolving battle \(turn 0\)$/ { battles++; next }
    /great ruler of|^Game ended at turn|^End statistics:|^Superhost statistics:/ { if (!over) report(); over = 1 }
    over { print; next }
    END { if (!over) report() }'
status=${PIPESTATUS[0]}
set -e
echo "The program's whole output: $out"
exit "$status"
