#!/usr/bin/env bash
# Screenshots of the program's windows for review (not compared by any test),
# each at 96, 144 and 192 DPI: the main window idle, with the keyboard on
# the Restore button, after a save, after a restore with failures, the list
# saved to a file (its file dialog and the box that says so), after a check
# with every kind of outcome, and the folder chooser and the About box; and
# the whole desktop of a 1366x768 screen at 144 DPI with the window on it.
#   scripts/screenshots.sh [BUILD_DIR]   PNGs in BUILD_DIR/screenshots
# Runs in a Wine prefix of its own (BUILD_DIR/screenshots-wine, made on
# first use), so the tests' prefix keeps 96 DPI; it may run while ctest does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-"$root/build"}" && cd "${1:-"$root/build"}" && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target tolvaan tolvaan_driver >/dev/null

out="$build/screenshots"
session="$build/screenshots-wine"
mkdir -p "$out" "$session"
rm -f "$out"/*.bmp "$out"/*.png
source "$root/scripts/wine-env.sh" "$session"
ensure_wine_prefix
trap '"$root/scripts/wine-session.sh" stop "$session"' EXIT

# The DPI and the virtual desktop's size are read when Wine starts: set
# with no Wine process running.
set_screen() {
    local dpi=$1 desktop=$2
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    wine_env env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    wine_env env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f \
        >/dev/null 2>&1
    timeout 30 wineserver -w >/dev/null 2>&1 || true
}

# DPI, virtual desktop, display: each desktop holds the window at its DPI
# (at 192 DPI the main window is about 1260x840).
for setting in "96 1024x768 1280x1024" "144 1536x1152 1536x1152" "192 2048x1536 2048x1536"; do
    read -r dpi desktop screen <<<"$setting"
    set_screen "$dpi" "$desktop"
    TOLVAAN_SCREEN=$screen "$root/scripts/wine-session.sh" start "$session" >/dev/null
    "$root/scripts/wine-run.sh" "$session" "$build/tests/e2e/tolvaan_driver.exe" screenshots \
        "$build/ui/tolvaan.exe" "$out" "$dpi"
    "$root/scripts/wine-session.sh" stop "$session"
done
# A common laptop screen at 144 DPI: the window must fit it whole.
set_screen 144 1366x768
TOLVAAN_SCREEN=1366x768 "$root/scripts/wine-session.sh" start "$session" >/dev/null
"$root/scripts/wine-run.sh" "$session" "$build/tests/e2e/tolvaan_driver.exe" fit "$build/ui/tolvaan.exe" \
    "$out/desktop-1366x768-144dpi.bmp"
"$root/scripts/wine-session.sh" stop "$session"
for bmp in "$out"/*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png"
    rm -f "$bmp"
done
ls "$out"/*.png
