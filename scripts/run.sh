#!/usr/bin/env bash
# Builds what is needed and starts tolvaan.exe under Wine.   scripts/run.sh
# With a DISPLAY the program is an ordinary window of that desktop. Without
# one it runs on a virtual display of its own; a screenshot of the window,
# once it has painted, is written, and the script runs until the window is
# closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target tolvaan tolvaan_driver >/dev/null

# A prefix of its own, apart from the tests' virtual desktop.
mkdir -p "$build/run"
source "$root/scripts/wine-env.sh" "$build/run"
ensure_wine_prefix
exe="$build/ui/tolvaan.exe"

# A virtual desktop or ordinary windows: the setting is read when the
# prefix's desktop starts, so it is changed with no Wine process running.
use_desktop() {
    local mode=$1 marker="$WINE_STATE/desktop-mode"
    [[ -f "$marker" && $(cat "$marker") == "$mode" ]] && return 0
    timeout 30 wineserver -w >/dev/null 2>&1 || true
    if [[ $mode == virtual ]]; then
        env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    else
        env -u DISPLAY wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
    fi
    timeout 30 wineserver -w >/dev/null 2>&1 || true
    echo "$mode" >"$marker"
}

if [[ -n "${DISPLAY:-}" ]]; then
    use_desktop ordinary
    wine_env wine "$exe"
    exit
fi
use_desktop virtual

start_xvfb 1280x1024
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT

wine_env wine "$exe" &
program=$!
shot="$build/run/screenshot.png"
if wine_env wine "$build/tests/e2e/tolvaan_driver.exe" wait-window "${shot%.png}.bmp"; then
    convert "${shot%.png}.bmp" "$shot"
    rm -f "${shot%.png}.bmp"
    echo "Tolvaan runs on the virtual display $DISPLAY; screenshot: $shot"
else
    echo "the window did not come up" >&2
fi
echo "waiting until the window is closed"
wait "$program"
