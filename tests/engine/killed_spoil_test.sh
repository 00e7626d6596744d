#!/usr/bin/env bash
# Kills a spoil of a tree of 3 000 items at random points (kill -9 of the
# Wine program, at once, between any two system calls), each time followed by
# one restore with the same backup file: the tree must come back exactly as
# it was saved, names and contents. At least KILLS kills, and more until one
# has fallen between an item's two renames. Runs inside the test session.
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
run save "$tree" "$backup" | tr -d '\r'

# How long a whole spoil takes, so that the kills fall inside one.
start=$(date +%s%N)
run spoil "$backup" >/dev/null
spoil_ms=$((($(date +%s%N) - start) / 1000000))
snapshot >"$work/spoiled"
run restore "$backup" >"$work/restore.log" || { cat "$work/restore.log"; exit 1; }
snapshot | cmp -s - "$work/before" || { echo "a restore after a whole spoil differs"; exit 1; }
echo "a whole spoil takes $spoil_ms ms"

seed=${KILL_SEED:-$(date +%s)}
RANDOM=$seed
echo "kill times from seed $seed"
hits=0 leftBehind=0
for ((attempt = 1; (hits < kills || leftBehind == 0) && attempt <= 4 * kills; ++attempt)); do
    rm -f "$work/spoil.out"
    # The script ends in an exec of Wine, which keeps the process id for the
    # Windows program: this id is the spoil itself.
    "$root/scripts/wine-run.sh" "$build" "$driver" spoil "$backup" >"$work/spoil.out" 2>&1 &
    pid=$!
    # Wait until it starts renaming, then kill it somewhere in the spoil.
    for _ in $(seq 200); do grep -q renaming "$work/spoil.out" 2>/dev/null && break; sleep 0.05; done
    delay_ms=$((RANDOM % spoil_ms))
    sleep "$(awk "BEGIN { print $delay_ms / 1000 }")"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    now=$(snapshot)
    if [[ "$now" == "$(cat "$work/before")" || "$now" == "$(cat "$work/spoiled")" ]]; then
        # Killed before its first rename or after its last: no point of a spoil.
        [[ "$now" == "$(cat "$work/spoiled")" ]] && run restore "$backup" >/dev/null
        continue
    fi
    hits=$((hits + 1))
    left=$(find "$work/tree" -name '~T*.TMP' | wc -l)
    leftBehind=$((leftBehind + (left > 0)))
    if ! run restore "$backup" >"$work/restore.log"; then
        echo "kill $hits after $delay_ms ms: the restore failed"
        tr -d '\r' <"$work/restore.log" | head -20
        exit 1
    fi
    if ! snapshot | cmp -s - "$work/before"; then
        echo "kill $hits after $delay_ms ms: the restored tree differs from the saved one"
        diff <(snapshot) "$work/before" | head -20
        exit 1
    fi
    echo "kill $hits after $delay_ms ms: $left under a temporary name, restored"
done
if ((hits < kills || leftBehind == 0)); then
    echo "only $hits of $kills kills fell inside a spoil, $leftBehind between an item's two renames"
    exit 1
fi
echo "$leftBehind of $hits kills left an item under a temporary name"
