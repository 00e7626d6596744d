#!/usr/bin/env bash
# Counts the wineserver requests that one Save and one Load of an empty
# directory make through the main window, from a server trace.
#   bench/round_trips.sh [BUILD_DIR] [TOP]   (TOP: the most frequent requests)
# Runs in the build folder's own Wine session (not while ctest runs there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
top=${2:-12}
cmake --build "$build" --target bench_window >/dev/null

source "$root/scripts/wine-env.sh" "$build"
"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$build"' EXIT
use_session_display
# A server of our own that traces every request of every client.
timeout 30 wineserver -k >/dev/null 2>&1 || true
trace="$build/bench-data/round-trips.trace"
mkdir -p "$build/bench-data/work"
wine_env env WINEDEBUG=+server wineserver -f -p -d1 </dev/null >/dev/null 2>"$trace" &
sleep 1
work=$(wine_env wine winepath -w "$build/bench-data/work" 2>/dev/null)
wine_env wine "$build/bench/bench_window.exe" --round-trips "$work" </dev/null >/dev/null 2>&1
timeout 30 wineserver -k >/dev/null 2>&1 || true
wait

# Requests ("ID: name( ... )") of the marking thread between its two marks.
for command in save load; do
    awk -v begin="TolvaanRoundTrips begin $command" -v end="TolvaanRoundTrips end $command" '
        index($0, begin) { thread = substr($0, 1, 4); counting = 1; next }
        counting && index($0, end) { counting = 0 }
        counting && substr($0, 1, 4) == thread && $0 !~ /\) = / && match($0, /^[0-9a-f]+: [a-z_]+\(/) {
            ++count[substr($0, 7, RLENGTH - 7)]; ++total
        }
        END {
            printf "%d\n", total
            for (name in count) printf "%d %s\n", count[name], name
        }' "$trace" >"$trace.$command"
    echo "$command of an empty directory: $(head -1 "$trace.$command") server requests"
    tail -n +2 "$trace.$command" | sort -rn | head -"$top" | awk '{ printf "  %5d %s\n", $1, $2 }'
done
