#!/usr/bin/env bash
# Installs what is missing, builds Debug with the sanitizers and runs every
# test, runs the fuzz targets a short while, then builds Release and runs
# every test there too, and checks that both builds host the same game.
# Options are passed on to ctest (-L foundation).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/deps.sh" || exit 1
jobs="$(nproc)"
failed=()
unset DISPLAY

# Builds past a test file that does not compile, so that the other folders'
# tests still run; the folder it belongs to shows as NOT_BUILT.
build() {  # dir, cmake options...
  local dir="$1"
  shift
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$dir" -j "$jobs" -- -k 0
}

# The builds needed later run beside the Debug build and tests, at the
# lowest priority: they take only the processor time left over (the tests
# wait on child programs, windows and peers). Each one's output is kept and
# shown when its turn comes; by then it runs at full speed, if still running.
declare -A bgpids=()
background() {  # name, command...
  local name="$1"
  shift
  mkdir -p "$here/build"
  (renice -n 19 -p "$BASHPID" >/dev/null 2>&1; "$@") >"$here/build/$name.log" 2>&1 &
  bgpids[$name]=$!
}
# Waits for it: its output, then its status.
waitfor() {  # name
  local rc=0
  wait "${bgpids[$1]}" || rc=$?
  cat "$here/build/$1.log"
  rm -f "$here/build/$1.log"
  return "$rc"
}

# One test more than there are cores: many tests wait on a child program, a
# window or a network peer, and would leave a core idle.
runtests() {  # dir, what, ctest options...
  local dir="$1" what="$2"
  shift 2
  (cd "$dir" && ctest --output-on-failure -j "$((jobs + 1))" "$@") || failed+=("$what tests")
}

# A short bounded run of every fuzz target, from a separate clang build.
# ORV4_FUZZ_SECONDS sets the total time (0 skips it); where clang or its
# fuzzer runtime is missing the run is skipped with a note. Its debug
# information is line tables only: enough for a finding's stack, and far
# cheaper to compile. It is built first, beside the Debug build and tests.
fuzzsecs="${ORV4_FUZZ_SECONDS:-25}"
fuzzbuild="$here/build/fuzz"
# 0 built, 1 not possible here, 2 no fuzz run wanted.
buildfuzz() {
  [ "$fuzzsecs" -gt 0 ] && compgen -G "$here/tests/fuzz/*_fuzz.cpp" >/dev/null || return 2
  mkdir -p "$fuzzbuild"
  command -v clang++ >/dev/null 2>&1 &&
    CC=clang CXX=clang++ cmake -S "$here" -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
      -DORV4_SANITIZE=ON -DORV4_FUZZ=ON >"$fuzzbuild/build.log" 2>&1 &&
    cmake --build "$fuzzbuild" -j "$jobs" --target fuzz >>"$fuzzbuild/build.log" 2>&1 || return 1
}
background fuzzbuild buildfuzz

debug="$here/build/debug"
release="$here/build/release"
# Line tables and function names are all the debug information its checks
# need for a finding's stack, and far cheaper to compile than the full one.
build "$debug" -DCMAKE_BUILD_TYPE=Debug -DORV4_SANITIZE=ON -DORV4_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 || failed+=("Debug build")
# The same suite without the sanitizers, as the program is shipped. The
# benchmarks are not run here: they are built by hand (bench/README.md).
background releasebuild build "$release" -DCMAKE_BUILD_TYPE=Release -DORV4_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
# Thread-local blocks are not searched for pointers: the GL's blocks were
# now and then read at stale bounds and the leak check stopped; the
# program's own thread-local variables hold no pointers.
export LSAN_OPTIONS=suppressions="$here/tests/support/display/lsan.supp":use_tls=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runtests "$debug" "Debug" "$@"

fuzz() {
  local built=0
  waitfor fuzzbuild || built=$?
  [ "$built" -eq 2 ] && return 0
  if [ "$built" -ne 0 ]; then
    echo "fuzz build not possible here (see $fuzzbuild/build.log); fuzz run skipped"
    return 0
  fi
  local targets=("$fuzzbuild"/fuzz/*_fuzz)
  local each=$(( fuzzsecs / ${#targets[@]} ))
  [ "$each" -lt 1 ] && each=1
  mkdir -p "$fuzzbuild/artifacts"
  # The targets run side by side, as many at once as there are cores. A
  # target first runs every seed, however long that takes (a hosted turn
  # each, for some), so the next one starts as soon as any one ends.
  local -A names=()
  local bad=0 running=0
  waitone() {
    local pid
    wait -n -p pid "${!names[@]}" ||
      { tail -n 40 "$fuzzbuild/${names[$pid]}.log"; echo "fuzz target ${names[$pid]} failed"; bad=1; }
    unset "names[$pid]"
    running=$((running - 1))
  }
  for t in "${targets[@]}"; do
    local name work
    name="$(basename "$t" _fuzz)"
    work="$fuzzbuild/corpus/$name"
    mkdir -p "$work" "$here/tests/fuzz/corpus/$name"
    [ "$running" -ge "$jobs" ] && waitone
    echo "fuzzing $name for ${each}s"
    "$t" -max_total_time="$each" -print_final_stats=0 -artifact_prefix="$fuzzbuild/artifacts/" \
      "$work" "$here/tests/fuzz/corpus/$name" >"$fuzzbuild/$name.log" 2>&1 &
    names[$!]="$name"
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    waitone
  done
  return "$bad"
}
fuzz || failed+=("fuzz run")

unset ASAN_OPTIONS UBSAN_OPTIONS
waitfor releasebuild || failed+=("Release build")
runtests "$release" "Release" "$@"

# The installed program plays from its prefix, away from the source and
# the build trees: cmake --install of the Release build into a fresh
# directory, then a short all-computer game there.
installcheck() {
  local dir
  dir="$(mktemp -d "${TMPDIR:-/tmp}/orv4install.XXXXXX")" || return 1
  if cmake --install "$release" --prefix "$dir/usr" >"$dir/install.log" 2>&1 &&
     (cd "$dir" && env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u ORV4_DATA -u ORV4_MAPS -u ORV4_MODS \
        -u ORV4_SAVE -u ORV4_CONF -u ORV4_LOCALMAPS -u TMP -u TEMP HOME="$dir/home" TMPDIR="$dir" \
        "$dir/usr/bin/orv4" --textonly --allai --era 1 --mapfile small.map --superhost --endturn 3 g \
        >stdout 2>stderr) &&
     [ -f "$dir/home/.local/share/orv4/savedgames/g/vuzizuzu" ]; then
    rm -rf "$dir"
    echo "the installed program plays"
    return 0
  fi
  tail -n 20 "$dir/install.log" "$dir/stderr" 2>/dev/null
  echo "the installed program did not play: $dir"
  return 1
}
installcheck || failed+=("installed program")

# The same game from both builds: an all-computer game on the small map,
# hosted 25 turns on a fixed clock by the Debug program with the sanitizers
# and by the Release program, must leave byte-identical files.
samebuilds() {
  local dir="$here/build/samebuilds" b pids=() bad=0
  rm -rf "$dir"
  for b in debug release; do
    mkdir -p "$dir/$b/run" "$dir/$b/tmp"
    (cd "$dir/$b/run" &&
      env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u ORV4_DATA -u ORV4_MAPS -u ORV4_MODS -u TMP -u TEMP \
        HOME="$dir/$b" ORV4_CONF="$dir/$b/conf" ORV4_SAVE="$dir/$b/save" ORV4_LOCALMAPS="$dir/$b/maps" \
        TMPDIR="$dir/$b/tmp" ORV4_CLOCK=1700000000 \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$here/build/$b/orv4" --textonly --allai --era 1 --mapfile small.map --comptrn --superhost \
        --endturn 26 g >stdout 2>stderr) &
    pids+=($!)
  done
  for b in 0 1; do
    wait "${pids[$b]}" || bad=1
  done
  if [ "$bad" -ne 0 ] || [ ! -f "$dir/debug/save/g/vuzizuzu" ]; then
    tail -n 20 "$dir"/*/run/stderr
    return 1
  fi
  diff -rq "$dir/debug/save/g" "$dir/release/save/g" ||
    { echo "the Debug and Release builds hosted different games: $dir"; return 1; }
  echo "the Debug and Release builds host the same game"
}
samebuilds || failed+=("Debug against Release game")

# A small game's files against their recorded checksums: a change meant to
# keep the results keeps them to the byte (tools/samegame.sh says how a
# change of the rules records them anew).
"$here/tools/samegame.sh" "$release/orv4" || failed+=("recorded game files")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all builds and tests passed"
