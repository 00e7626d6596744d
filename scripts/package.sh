#!/usr/bin/env bash
# Builds the portable release: a zip holding tolvaan.exe and the console
# program tolvaanc.exe, without their debug sections, with the help page
# beside them.
#   scripts/package.sh [BUILD_DIR]   -> BUILD_DIR/dist/tolvaan-VERSION.zip
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target tolvaan tolvaanc tolvaan_help_page

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
[[ -x "$strip" ]] || { echo "no strip tool for the target: '$strip'" >&2; exit 1; }
exe="$build/ui/tolvaan.exe"
console="$build/console/tolvaanc.exe"
page="$build/res/help/tolvaan.htm"
for file in "$exe" "$console" "$page"; do
    [[ -f "$file" ]] || { echo "missing: $file" >&2; exit 1; }
done

name="tolvaan-$version"
stage="$build/dist/$name"
rm -rf "$stage" "$build/dist/$name.zip"
mkdir -p "$stage"
"$strip" -o "$stage/tolvaan.exe" "$exe"
"$strip" -o "$stage/tolvaanc.exe" "$console"
cp "$page" "$stage/"
(cd "$build/dist" && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "$build/dist/$name.zip"
