#!/usr/bin/env bash
# Starts or stops the test session: an Xvfb display of our own and a
# persistent wineserver, so each test starts in 0.1 s instead of 3 s.
#   wine-session.sh start|stop BUILD_DIR
# TOLVAAN_SCREEN sets the display's size (default 1280x1024).
set -euo pipefail
action=${1:?start or stop}
source "$(dirname "$0")/wine-env.sh" "${2:?build folder}"
session="$WINE_STATE/session.display"

stop_session() {
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    if [[ -f "$session" ]]; then
        read -r _ pid <"$session" || true
        [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true
        rm -f "$session"
    fi
}

case "$action" in
start)
    stop_session
    ensure_wine_prefix
    start_xvfb "${TOLVAAN_SCREEN:-1280x1024}"
    echo "$DISPLAY $XVFB_PID" >"$session"
    # Everything Wine leaves running must not hold ctest's output pipes.
    wine_env wineserver -p </dev/null >/dev/null 2>&1
    wine_env wine cmd /c exit </dev/null >/dev/null 2>&1
    echo "wine session on $DISPLAY"
    ;;
stop)
    stop_session
    ;;
*)
    echo "usage: $0 start|stop BUILD_DIR" >&2
    exit 2
    ;;
esac
