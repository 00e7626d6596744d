#!/usr/bin/env bash
# Kills a spoil of a tree of 3 000 items at random points (kill -9 of the
# Wine program, at once, between any two system calls), each time followed by
# one restore with the same backup file: the tree must come back exactly as
# it was saved, names and contents. KILLS kills, and more until one has
# fallen between an item's two renames. Runs inside the test session.
#   killed_spoil_test.sh BUILD_DIR DRIVER_EXE [KILLS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
driver=${2:?driver}
kills=${3:-20}
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$build/tests/engine/killed-spoil"
rm -rf "$work"
mkdir -p "$work/tree"
trap 'rm -rf "$work"' EXIT

run() { "$root/scripts/wine-run.sh" "$build" "$driver" "$@"; }
windows() { printf 'Z:%s' "${1//\//\\}"; }

# 5 folders with 5 folders each, 100 files in every one of the 30: 3 030 items,
# every name long, every alias apart by its first four characters.
python3 - "$work/tree" <<'PY'
import os, sys
top = sys.argv[1]
def fill(folder):
    for n in range(100):
        with open(os.path.join(folder, f"{n:04d} long document name.txt"), "w") as f:
            f.write(f"{folder}/{n}\n")
for a in range(5):
    outer = os.path.join(top, f"{a:02d} outer folder long name")
    os.mkdir(outer)
    fill(outer)
    for b in range(5):
        inner = os.path.join(outer, f"{a}{b}{b} inner folder long name")
        os.mkdir(inner)
        fill(inner)
PY
snapshot() { (cd "$work/tree" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort); }
snapshot >"$work/before"

tree=$(windows "$work/tree")
backup=$(windows "$work/tree.bkp")
run save "$tree" "$backup" >"$work/save.out"
tr -d '\r' <"$work/save.out"

run spoil "$backup" >/dev/null
snapshot >"$work/spoiled"
run restore "$backup" >"$work/restore.log" || { cat "$work/restore.log"; exit 1; }
snapshot | cmp -s - "$work/before" || { echo "a restore after a whole spoil differs"; exit 1; }

# The driver says when it has reported a given number of entries and waits
# for its kill some reports later: every kill falls inside the spoil, at a
# point chosen by the number of renames done, not by the clock.
entries=$(tr -d '\r' <"$work/save.out" | sed -n 's/^saved \([0-9]*\) directories, \([0-9]*\) files$/\1 \2/p' |
    awk '{ print $1 + $2 }')
wait_after=100
((entries > wait_after + 1)) || { echo "too few entries saved: $entries"; exit 1; }
mkfifo "$work/spoil.out"

seed=${KILL_SEED:-$(date +%s)}
RANDOM=$seed
echo "kill points from seed $seed"
hits=0 leftBehind=0
for ((attempt = 1; (hits < kills || leftBehind == 0) && attempt <= 4 * kills; ++attempt)); do
    after=$((1 + (RANDOM * 32768 + RANDOM) % (entries - wait_after - 1)))
    # The script ends in an exec of Wine, which keeps the process id for the
    # Windows program: this id is the spoil itself.
    "$root/scripts/wine-run.sh" "$build" "$driver" spoil "$backup" "$after" "$wait_after" >"$work/spoil.out" 2>&1 &
    pid=$!
    exec 3<"$work/spoil.out"
    started=0 reached=0
    while IFS= read -r -t 600 line <&3; do
        [[ $line == renaming* ]] && started=${EPOCHREALTIME/./}
        [[ $line == reported* ]] && { reached=1; break; }
    done
    if ((reached && started)); then
        # A pause of up to three entries at this spoil's own pace: the kill
        # falls anywhere in an entry's renames, not only where it starts.
        entry_us=$(((${EPOCHREALTIME/./} - started) / after))
        pause_us=$(((RANDOM * 32768 + RANDOM) % (3 * entry_us + 1)))
        read -r -t "$(printf '%d.%06d' $((pause_us / 1000000)) $((pause_us % 1000000)))" <&3 || true
    fi
    kill -9 "$pid" 2>/dev/null || true
    exec 3<&-
    wait "$pid" 2>/dev/null || true
    ((reached)) || { echo "the spoil ended or hung before $after reports"; exit 1; }
    now=$(snapshot)
    if [[ "$now" == "$(cat "$work/before")" || "$now" == "$(cat "$work/spoiled")" ]]; then
        echo "kill after $after reports: nothing or everything renamed"
        exit 1
    fi
    hits=$((hits + 1))
    left=$(find "$work/tree" -name '~T*.TMP' | wc -l)
    spoiled=$(find "$work/tree" -name '*~*' | wc -l)
    leftBehind=$((leftBehind + (left > 0)))
    if ! run restore "$backup" >"$work/restore.log"; then
        echo "kill $hits after $after reports: the restore failed"
        tr -d '\r' <"$work/restore.log" | head -20
        exit 1
    fi
    if ! snapshot | cmp -s - "$work/before"; then
        echo "kill $hits after $after reports: the restored tree differs from the saved one"
        diff <(snapshot) "$work/before" | head -20
        exit 1
    fi
    echo "kill $hits after $after reports: $spoiled renamed, $left of them under a temporary name, restored"
done
if ((hits < kills || leftBehind == 0)); then
    echo "$leftBehind of $hits kills fell between an item's two renames"
    exit 1
fi
echo "$leftBehind of $hits kills left an item under a temporary name"
