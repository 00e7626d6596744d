#!/usr/bin/env bash
# The release zip: exactly the program and its help page, the program
# without debug sections but with everything it runs on.
#   check_package.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build folder}" && pwd)

zip=$("$root/scripts/package.sh" "$build" | tail -n 1)
name=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")

fail() { echo "FAILED: $*" >&2; exit 1; }
listed=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
[[ $listed == "./$name/tolvaan.exe ./$name/tolvaan.htm " ]] || fail "the zip holds: $listed"

objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'; }
shipped=$(sections "$work/$name/tolvaan.exe")
built=$(sections "$build/ui/tolvaan.exe")
! grep -q '^\.debug' <<<"$shipped" || fail "the shipped program keeps debug sections"
[[ $shipped == "$(grep -v '^\.debug' <<<"$built")" ]] || fail "stripping lost other sections: $shipped"
cmp -s "$work/$name/tolvaan.htm" "$build/res/help/tolvaan.htm" || fail "the help page differs from the built one"
echo "ok: $(stat -c %s "$work/$name/tolvaan.exe") bytes shipped, $(stat -c %s "$build/ui/tolvaan.exe") built"
