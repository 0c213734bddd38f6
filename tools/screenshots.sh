#!/usr/bin/env bash
# Makes the README's pictures anew from the build: the screen tests open the
# title menu, the god design, the province view on the mid-size map, a hosted
# battle in the battle view, the recruitment screen, the unit box, the
# research screen and the Random Map Creator at 1024x768 under their own
# virtual display, and the data tool turns each frame into docs/screens/<name>.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/release}"
"$here/tools/deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target test_screens datatool
unset DISPLAY
rm -f "$build"/screens/readme_*.tga
(cd "$build" && ./test_screens --gtest_filter='Readme*' >screenshots.log 2>&1) || {
  echo "The screens could not be shot; see $build/screenshots.log" >&2
  exit 1
}
mkdir -p "$here/docs/screens"
names="title goddesign provinceview battle recruitment unitbox research randommap"
for n in $names; do
  "$build/datatool" --png "$build/screens/readme_$n.tga" "$here/docs/screens/$n.png"
done
echo "Wrote $(echo $names | wc -w) pictures to docs/screens/"
