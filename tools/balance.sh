#!/usr/bin/env bash
# Plays all-computer games with every nation of one era on the mid-size map,
# each under its own clock, and prints for each game the winner, the turn the
# game ended and the provinces each nation held at the end; then how often
# each nation won and how many games ran into the turn cap. Not part of CI:
# a game takes minutes.
#
#   tools/balance.sh [-n games] [-e era] [-t turn cap] [-c first clock] [-b orv4] [-k]
#
# -k keeps the game directories (in a temporary save directory) for a look.
set -euo pipefail

games=20 era=1 cap=150 clock=1000 bin="" keep=0
while getopts "n:e:t:c:b:kh" o; do
  case "$o" in
    n) games=$OPTARG ;;
    e) era=$OPTARG ;;
    t) cap=$OPTARG ;;
    c) clock=$OPTARG ;;
    b) bin=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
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

declare -A wins
capped=0
for ((g = 0; g < games; g++)); do
  name="bal${era}_$g"
  export ORV4_CLOCK=$((clock + g))
  # The game is made and hosted turn after turn until someone wins or the cap
  # is reached; either way the host leaves its result in endstats.txt.
  (cd "$save" && "$bin" --textonly --allai --era "$era" --mapfile midsize.map --comptrn --superhost --endturn "$cap" \
    --scoredump "$name" >/dev/null 2>"$save/$name.err") ||
    { echo "game $g: failed: $(tail -1 "$save/$name.err")" >&2; continue; }
  stats="$save/$name/endstats.txt"
  [ -f "$stats" ] || { echo "game $g: no result written" >&2; continue; }
  turn=$(sed -n 's/^Result of .* at turn \([0-9]*\)$/\1/p' "$stats")
  winner=$(sed -n 's/^Winner: \(.*\) (prov.*/\1/p' "$stats")
  if [ "$turn" -lt "$cap" ]; then
    wins["$winner"]=$((${wins["$winner"]:-0} + 1))
    printf "game %2d clock %d: %s won at turn %d\n" "$g" "$ORV4_CLOCK" "$winner" "$turn"
  else
    capped=$((capped + 1))
    printf "game %2d clock %d: turn cap %d reached, %s leads\n" "$g" "$ORV4_CLOCK" "$cap" "$winner"
  fi
  if [ -f "$save/$name/scores.html" ]; then
    provinces "$save/$name/scores.html" | grep -v "^Special Monsters" | sort -t$'\t' -k2,2nr | awk -F'\t' '{ printf "    %-28s %4d\n", $1, $2 }'
  fi
done

echo
echo "wins of $games games (era $era, cap $cap turns):"
for n in "${!wins[@]}"; do printf "%3d  %s\n" "${wins[$n]}" "$n"; done | sort -rn
echo "games that reached the turn cap: $capped"
