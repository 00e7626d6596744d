#!/usr/bin/env bash
# What real trees seldom hold, added to a trial's copy of one:
#   trial-extras.sh make|remove SANDBOX WINEPREFIX
# In SANDBOX/tree and in its first folder: a long-named folder and file, file
# and folder links to them, to SANDBOX/outside, and to the same path on
# another drive letter (Q:, a link in the prefix's dosdevices to
# SANDBOX/q-drive), and two files and two folders whose names differ only in
# case. "remove" takes the drive letter away again.
set -euo pipefail
action=${1:?make or remove}
sandbox=$(cd "${2:?sandbox}" && pwd -P)
prefix=${3:?Wine prefix}
drive="$prefix/dosdevices/q:"

# The folder that Q: shows at the path `folder` has on Z:.
twin_of() { printf '%s/q-drive%s' "$sandbox" "$1"; }

extras_in() {
    local folder=$1 twin
    twin=$(twin_of "$folder")
    mkdir -p "$folder/Extra Real Folder Long" "$sandbox/outside/Extra Outside Folder Long" \
        "$twin/Extra Twin Folder Long"
    echo inside >"$folder/Extra Real Folder Long/Extra Inside Long File.txt"
    echo real >"$folder/Extra Real File Long.txt"
    echo outside >"$sandbox/outside/Extra Outside Folder Long/Extra Deep Outside File.txt"
    echo outside >"$sandbox/outside/Extra Outside Target Long.txt"
    echo twin >"$twin/Extra Twin Long File.txt"
    echo twin >"$twin/Extra Twin Folder Long/Extra Twin Inner File.txt"
    ln -s "Extra Real File Long.txt" "$folder/Extra Inside File Link.txt"
    ln -s "Extra Real Folder Long" "$folder/Extra Inside Folder Link"
    ln -s "$sandbox/outside/Extra Outside Target Long.txt" "$folder/Extra Outside File Link.txt"
    ln -s "$sandbox/outside/Extra Outside Folder Long" "$folder/Extra Outside Folder Link"
    ln -s "$twin/Extra Twin Long File.txt" "$folder/Extra Twin Long File.txt"
    ln -s "$twin/Extra Twin Folder Long" "$folder/Extra Twin Folder Long"
    echo upper >"$folder/Extra Case Long Name.txt"
    echo lower >"$folder/extra case long name.txt"
    local name
    for name in "Extra Case Folder Long" "extra case folder long"; do
        mkdir -p "$folder/$name"
        echo "$name" >"$folder/$name/Inner Long Name.txt"
    done
}

case "$action" in
make)
    extras_in "$sandbox/tree"
    # sed reads to the end: head would leave sort writing into a closed pipe,
    # and pipefail would end the trial on a tree of many folders.
    first=$(find "$sandbox/tree" -mindepth 1 -maxdepth 1 -type d ! -name 'Extra *' ! -name 'extra *' | sort | sed -n 1p)
    [[ -z "$first" ]] || extras_in "$first"
    ln -sfn "$sandbox/q-drive" "$drive"
    ;;
remove)
    if [[ -L "$drive" && $(readlink "$drive") == "$sandbox/q-drive" ]]; then rm -f "$drive"; fi
    ;;
*)
    echo "usage: $0 make|remove SANDBOX WINEPREFIX" >&2
    exit 2
    ;;
esac
