#!/usr/bin/env bash
# Screenshots of the main window for review (not compared by any test):
# idle, after a save, after a restore with failures.
#   scripts/screenshots.sh [BUILD_DIR]   PNGs in BUILD_DIR/screenshots
# Uses the test session of BUILD_DIR: do not run it while ctest runs there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target tolvaan tolvaan_driver >/dev/null

out="$build/screenshots"
mkdir -p "$out"
rm -f "$out"/*.bmp "$out"/*.png
"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$build"' EXIT
"$root/scripts/wine-run.sh" "$build" "$build/tests/e2e/tolvaan_driver.exe" screenshots \
    "$build/ui/tolvaan.exe" "$out"
for bmp in "$out"/*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png"
    rm -f "$bmp"
done
ls "$out"/*.png
