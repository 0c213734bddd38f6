#!/usr/bin/env bash
# Plays all-computer games with every nation of one era on the mid-size map,
# each under its own clock, and prints for each game the winner, the turn the
# game ended and the provinces each nation held at the end; then how often
# each nation won and how many games ran into the turn cap. Not part of CI:
# a game takes minutes.
#
#   tools/balance.sh [-n games] [-e era] [-t turn cap] [-c first clock] [-b orv4]
#                    [-v "victory options"] [-j games at once] [-k]
#
# -v gives the new games' victory conditions, for example the demo's
# "--capitalvp --summervp --requiredvp 5"; without it they are the thrones.
# -j plays that many games at once (default 1). -k keeps the game directories
# (in a temporary save directory) for a look.
set -euo pipefail

games=20 era=1 cap=150 clock=1000 bin="" keep=0 victory="" jobs=1
while getopts "n:e:t:c:b:v:j:kh" o; do
  case "$o" in
    n) games=$OPTARG ;;
    e) era=$OPTARG ;;
    t) cap=$OPTARG ;;
    c) clock=$OPTARG ;;
    b) bin=$OPTARG ;;
    v) victory=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$bin" ] || bin="$root/build/release/orv4"
[ -x "$bin" ] || { echo "balance: no program at $bin (build it, or give -b)" >&2; exit 1; }
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
case "$era" in 1|2|3) ;; *) echo "balance: era is 1, 2 or 3" >&2; exit 2 ;; esac

save=$(mktemp -d "${TMPDIR:-/tmp}/balance.XXXXXX")
cleanup() { [ "$keep" = 1 ] && echo "games kept in $save" >&2 || rm -rf "$save"; }
trap cleanup EXIT
export ORV4_SAVE="$save" ORV4_MAPS="$root/maps" ORV4_DATA="$root/data"

# The "Provinces" table of a score page as "nation<TAB>count" lines.
provinces() {
  awk '/<h4>/ { on = ($0 ~ /<h4>Provinces</) }
       on && /<td>/ { gsub(/<\/?td>/, ""); cell[n++] = $0 }
       END { for (i = 2; i + 1 < n; i += 2) printf "%s\t%s\n", cell[i], cell[i + 1] }' "$1"
}

# One game, made and hosted turn after turn until someone wins or the cap is
# reached. The host tells a victory on its output, with the winner's name in
# the ascension; at the cap it leaves endstats.txt, whose "Winner" leads on
# score.
play() {
  local g=$1 name="bal${era}_$1"
  # Each game is hosted in a working directory of its own, so that the logs of
  # games played at once stay apart.
  mkdir -p "$save/run$g"
  # shellcheck disable=SC2086
  (cd "$save/run$g" && ORV4_CLOCK=$((clock + g)) "$bin" --textonly --allai --era "$era" --mapfile midsize.map \
    $victory --comptrn --superhost --endturn "$cap" --scoredump "$name" >"$save/$name.out" 2>"$save/$name.err") ||
    echo "failed: $(tail -1 "$save/$name.err")" >"$save/$name.fail"
}

for ((g = 0; g < games; g++)); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  play "$g" &
done
wait

declare -A wins
capped=0
for ((g = 0; g < games; g++)); do
  name="bal${era}_$g"
  [ -f "$save/$name.fail" ] && { echo "game $g: $(cat "$save/$name.fail")" >&2; continue; }
  stats="$save/$name/endstats.txt"
  turn=$(sed -n 's/^Turn nbr \([0-9]*\)$/\1/p' "$save/$name.out" | tail -1)
  if [ -f "$stats" ]; then
    capped=$((capped + 1))
    winner=$(sed -n 's/^Winner: \(.*\) (prov.*/\1/p' "$stats")
    printf "game %2d clock %d: turn cap %d reached, %s leads\n" "$g" "$((clock + g))" "$cap" "$winner"
  elif grep -q "ascended\|^Game Over!$" "$save/$name.out"; then
    winner=$(sed -n 's/.*, great ruler of \(.*\), ha[sd] .*/\1/p' "$save/$name.out" | head -1)
    [ -n "$winner" ] || winner="(a nation whose god has no body)"
    wins["$winner"]=$((${wins["$winner"]:-0} + 1))
    printf "game %2d clock %d: %s won at turn %d\n" "$g" "$((clock + g))" "$winner" "$turn"
  else
    echo "game $g: no result written" >&2
    continue
  fi
  if [ -f "$save/$name/scores.html" ]; then
    provinces "$save/$name/scores.html" | grep -v "^Special Monsters" | sort -t$'\t' -k2,2nr | awk -F'\t' '{ printf "    %-28s %4d\n", $1, $2 }'
  fi
done

echo
echo "wins of $games games (era $era, cap $cap turns):"
for n in "${!wins[@]}"; do printf "%3d  %s\n" "${wins[$n]}" "$n"; done | sort -rn
echo "games that reached the turn cap: $capped"
