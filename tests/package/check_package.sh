#!/usr/bin/env bash
# The release zip: exactly the two programs and the help page, the programs
# without debug sections but with everything they run on.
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
listed=$(cd "$work" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
[[ $listed == "./$name/tolvaan.exe ./$name/tolvaan.htm ./$name/tolvaanc.exe " ]] || fail "the zip holds: $listed"

objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'; }
same_but_debug() {
    local program=$1 built=$2 shipped
    shipped=$(sections "$work/$name/$program")
    ! grep -q '^\.debug' <<<"$shipped" || fail "the shipped $program keeps debug sections"
    [[ $shipped == "$(sections "$built" | grep -v '^\.debug')" ]] || fail "stripping $program lost other sections: $shipped"
    echo "ok: $program $(stat -c %s "$work/$name/$program") bytes shipped, $(stat -c %s "$built") built"
}
same_but_debug tolvaan.exe "$build/ui/tolvaan.exe"
same_but_debug tolvaanc.exe "$build/console/tolvaanc.exe"
# The console program stays a console program.
"$objdump" -p "$work/$name/tolvaanc.exe" | grep >/dev/null 'Subsystem.*Windows CUI' || fail "tolvaanc.exe is not a console program"
cmp -s "$work/$name/tolvaan.htm" "$build/res/help/tolvaan.htm" || fail "the help page differs from the built one"
