#!/usr/bin/env bash
# Installs what is missing, builds Debug with the sanitizers and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/deps.sh"
build="$here/build/debug"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV4_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unset DISPLAY
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"

# A short bounded run of every fuzz target, from a separate clang build.
# ORV4_FUZZ_SECONDS sets the total time (0 skips it); where clang or its
# fuzzer runtime is missing the run is skipped with a note.
fuzzsecs="${ORV4_FUZZ_SECONDS:-25}"
if [ "$fuzzsecs" -gt 0 ] && compgen -G "$here/tests/fuzz/*_fuzz.cpp" >/dev/null; then
  fuzzbuild="$here/build/fuzz"
  mkdir -p "$fuzzbuild"
  if command -v clang++ >/dev/null 2>&1 &&
     CC=clang CXX=clang++ cmake -S "$here" -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
       -DORV4_SANITIZE=ON -DORV4_FUZZ=ON >"$fuzzbuild/build.log" 2>&1 &&
     cmake --build "$fuzzbuild" -j "$(nproc)" --target fuzz >>"$fuzzbuild/build.log" 2>&1; then
    targets=("$fuzzbuild"/fuzz/*_fuzz)
    each=$(( fuzzsecs / ${#targets[@]} ))
    [ "$each" -lt 1 ] && each=1
    mkdir -p "$fuzzbuild/artifacts"
    for t in "${targets[@]}"; do
      name="$(basename "$t" _fuzz)"
      work="$fuzzbuild/corpus/$name"
      mkdir -p "$work" "$here/tests/fuzz/corpus/$name"
      echo "fuzzing $name for ${each}s"
      "$t" -max_total_time="$each" -print_final_stats=0 -artifact_prefix="$fuzzbuild/artifacts/" \
        "$work" "$here/tests/fuzz/corpus/$name" >"$fuzzbuild/$name.log" 2>&1 ||
        { tail -n 40 "$fuzzbuild/$name.log"; echo "fuzz target $name failed"; exit 1; }
    done
  else
    echo "fuzz build not possible here (see $fuzzbuild/build.log); fuzz run skipped"
  fi
fi
