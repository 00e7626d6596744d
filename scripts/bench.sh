#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine.   scripts/bench.sh [BUILD_DIR]
# Trees are made once in BUILD/bench-data; results go to standard output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --parallel --target bench_engine

data="$build/bench-data"
if [[ ! -f "$data/.ready" ]]; then
    rm -rf "$data"
    mkdir -p "$data/work"
    # ~100 000 items: 1 110 directories of 89 files each, three levels deep.
    python3 "$root/bench/make_tree.py" "$data/save-tree" --depth 3 --width 10 --files 89 >/dev/null
    # ~2 000 items for the renames (each costs about a millisecond under Wine).
    python3 "$root/bench/make_tree.py" "$data/rename-tree" --depth 2 --width 5 --files 60 >/dev/null
    touch "$data/.ready"
fi

"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$build"' EXIT
win() { "$root/scripts/wine-run.sh" "$build" winepath -w "$1" 2>/dev/null; }
"$root/scripts/wine-run.sh" "$build" "$build/bench/bench_engine.exe" \
    "$(win "$data/save-tree")" "$(win "$data/rename-tree")" "$(win "$data/work")"
