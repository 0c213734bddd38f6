#!/usr/bin/env bash
# Installs what is missing, builds the Release program and runs it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ ! -f "$here/startup/sdlmain.cpp" ]; then
  cmake --build "$here/build/release"
  echo "the program entry is not built yet: nothing to run"
  exit 0
fi
cmake --build "$here/build/release" --target orv4
exec "$here/build/release/orv4" "$@"
