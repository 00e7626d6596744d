#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine.   scripts/bench.sh [BUILD_DIR]
# Trees are made once in BUILD/bench-data; results go to standard output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --parallel --target bench_engine bench_window

data="$build/bench-data"
mkdir -p "$data/work"
# make_tree NAME ARGS...: BUILD/bench-data/NAME, unless an earlier run made it.
make_tree() {
    local name=$1
    shift
    [[ -f "$data/$name.ready" ]] && return 0
    rm -rf "${data:?}/$name"
    python3 "$root/bench/make_tree.py" "$data/$name" "$@" >/dev/null
    touch "$data/$name.ready"
}
# 89 files in every directory: 1 110 directories three levels deep (~100 000
# items), 552 two levels deep (~50 000), 272 two levels deep (~25 000).
make_tree save-tree --depth 3 --width 10 --files 89
make_tree window-50k --depth 2 --width 23 --files 89
make_tree window-25k --depth 2 --width 16 --files 89
# ~410 000 (4 556 directories two levels deep): the window's scaling.
make_tree window-400k --depth 2 --width 67 --files 89
# ~2 000 items for the renames (each costs about a millisecond under Wine).
make_tree rename-tree --depth 2 --width 5 --files 60

"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$build"' EXIT
win() { "$root/scripts/wine-run.sh" "$build" winepath -w "$1" 2>/dev/null; }
"$root/scripts/wine-run.sh" "$build" "$build/bench/bench_engine.exe" \
    "$(win "$data/save-tree")" "$(win "$data/rename-tree")" "$(win "$data/work")"
echo
"$root/scripts/wine-run.sh" "$build" "$build/bench/bench_window.exe" "$(win "$data/work")" \
    "$(win "$data/window-25k")" "$(win "$data/window-50k")" "$(win "$data/save-tree")" \
    "$(win "$data/window-400k")"
