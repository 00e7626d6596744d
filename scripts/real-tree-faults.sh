#!/usr/bin/env bash
# Faults on a copy of a real tree that nobody here made:
#   [KILL_SEED=N] [TRIAL_NAME=NAME] [TRIAL_EXTRAS=1] scripts/real-tree-faults.sh SOURCE [BUILD_DIR] [KILLS]
# TRIAL_EXTRAS=1 adds links and case-only names to the copy, as for
# scripts/real-tree-trial.sh.
# 1. Kills: a spoil, and then a restore of the spoiled tree, are each killed
#    (kill -9 of the Windows program) KILLS times (default 20) at random
#    points; every kill is followed by one restore with the same backup file,
#    after which the copy must be exactly as it was saved (names, kinds, link
#    targets, contents).
# 2. A full disk: a tmpfs drive R: (a link in the prefix's dosdevices) holds
#    the complete backup file of a small tree and its .bak; a save of the
#    copy onto it, by the console program and by the engine, with no room
#    left and with room for half the file, must fail and leave both files
#    byte for byte as they were and no temporary file; a save with room for
#    the new file but not for a copy of the old one must succeed, with the
#    old file as the .bak. Needs a user allowed to mount (root); skipped
#    otherwise.
# Results go to BUILD/faults/NAME.results (NAME: TRIAL_NAME or the source's
# name), a row per fault run to BUILD/faults/summary.tsv. Exit code 0 only
# when nothing was found amiss. Not while ctest or another trial runs in the
# same build folder: they share its Wine session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_tree=$(cd "${1:?source tree}" && pwd -P)
build=${2:-"$root/build"}
kills=${3:-20}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target pass_driver tolvaanc >/dev/null
build=$(cd "$build" && pwd -P)

name=${TRIAL_NAME:-$(basename "$source_tree")}
work="$build/faults/$name"
out="$build/faults/$name.results"
disk="$build/faults/disk"
drive="$build/wine/prefix/dosdevices/r:"
cleanup() {
    if mountpoint -q "$disk" 2>/dev/null; then umount "$disk" || true; fi
    if [[ -L "$drive" ]]; then rm -f "$drive"; fi
    [[ ${TRIAL_EXTRAS:-0} != 1 ]] || "$root/scripts/trial-extras.sh" remove "$work" "$build/wine/prefix"
    "$root/scripts/wine-session.sh" stop "$build"
}
"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap cleanup EXIT
source "$root/scripts/wine-env.sh" "$build"
use_session_display
rm -rf "$work" "$out"
mkdir -p "$work" "$out"
cp -a "$source_tree" "$work/tree"
[[ ${TRIAL_EXTRAS:-0} != 1 ]] || "$root/scripts/trial-extras.sh" make "$work" "$build/wine/prefix"

driver() { wine_env wine "$build/tests/engine/pass_driver.exe" "$@" </dev/null; }
console() { wine_env wine "$build/console/tolvaanc.exe" "$@" </dev/null; }
win() { wine_env winepath -w "$1" 2>/dev/null; }
# Every item of the copy: kind, path, where a link leads; every file's MD5.
snapshot() {
    (cd "$work/tree" && find . -printf '%y %p -> %l\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0r md5sum)
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
summary="$build/faults/summary.tsv"
[[ -f "$summary" ]] || printf 'tree\tfault\truns\tresult\tdetail\n' >"$summary"
faults=0
result() {
    printf '%-10s %-34s %s\n' "$1" "$2" "$3"
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$1" "$2" "$3" "${4:-}" >>"$summary"
}

tree=$(win "$work/tree")
backup=$(win "$work/tree.bkp")
snapshot >"$out/before"
driver save "$tree" "$backup" >"$out/save.txt" || true
# How long a pass renames: from its "renaming" to its end.
timed_pass() {
    local started=0
    while IFS= read -r line; do [[ $started -ne 0 || $line != renaming* ]] || started=$(now_ms); done \
        < <(driver "$1" "$backup" || true)
    echo $(($(now_ms) - started))
}
spoil_ms=$(timed_pass spoil)
snapshot >"$out/spoiled"
restore_ms=$(timed_pass restore)
if ! snapshot | cmp -s - "$out/before"; then
    echo "a restore after a whole spoil differs from the saved tree"
    diff <(snapshot) "$out/before" | head -20
    exit 1
fi
echo "$name: $(tr -d '\r' <"$out/save.txt"); a whole spoil takes $spoil_ms ms, a restore $restore_ms ms"

seed=${KILL_SEED:-$(date +%s)}
RANDOM=$seed
echo "kill times from seed $seed"

# Kills `pass` (spoil or restore) at random points until `kills` of them
# fell inside it; before each, `prepare` puts the tree where the pass starts.
killed_runs() {
    local pass=$1 length_ms=$2 prepare=$3 hits=0 left=0 attempt delay_ms pid
    for ((attempt = 1; hits < kills && attempt <= 4 * kills; ++attempt)); do
        $prepare
        local at_start
        at_start=$(snapshot)
        rm -f "$work/pass.out"
        # wine-run.sh ends in an exec of Wine, which keeps the process id for
        # the Windows program: this id is the pass itself.
        "$root/scripts/wine-run.sh" "$build" "$build/tests/engine/pass_driver.exe" "$pass" "$backup" </dev/null \
            >"$work/pass.out" 2>&1 &
        pid=$!
        for _ in $(seq 200); do grep -q renaming "$work/pass.out" 2>/dev/null && break; sleep 0.05; done
        delay_ms=$((RANDOM % (length_ms > 0 ? length_ms : 1)))
        sleep "$(awk "BEGIN { print $delay_ms / 1000 }")"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        local after_kill
        after_kill=$(snapshot)
        # Killed before its first rename or after its last: no point inside.
        if [[ "$after_kill" == "$at_start" ]] || ! grep -q renaming "$work/pass.out"; then
            driver restore "$backup" >/dev/null || true
            continue
        fi
        hits=$((hits + 1))
        local temporaries
        temporaries=$(find "$work/tree" -name '~T??????.TMP' | wc -l)
        left=$((left + (temporaries > 0)))
        driver restore "$backup" >"$work/restore.log" || true
        if ! snapshot | cmp -s - "$out/before"; then
            faults=$((faults + 1))
            echo "$pass kill $hits after $delay_ms ms: the restored tree differs from the saved one"
            diff <(snapshot) "$out/before" | head -20 | tee -a "$out/kill-faults.txt"
            cp -a "$work/tree" "$out/tree-after-$pass-kill-$hits"
            driver restore "$backup" >/dev/null || true
        fi
    done
    result "kill" "$pass: $hits kills, $left between two renames" \
        "$([[ $hits -ge $kills ]] && echo "every name back" || echo "only $hits of $kills kills fell inside")" \
        "seed $seed"
    [[ $hits -ge $kills ]] || faults=$((faults + 1))
}
intact() { :; }
spoiled() { driver spoil "$backup" >/dev/null || true; }
killed_runs spoil "$spoil_ms" intact
killed_runs restore "$restore_ms" spoiled

# The full disk.
mkdir -p "$disk"
bkp_bytes=$(stat -c %s "$work/tree.bkp")
pages=$(((bkp_bytes + 4095) / 4096 + 24))
if ! mount -t tmpfs -o "size=$((pages * 4))k" tolvaan-trial-full "$disk" 2>/dev/null; then
    result "full disk" "no tmpfs could be mounted here" "skipped"
    exit $((faults > 0))
fi
ln -sfn "$disk" "$drive"
target='R:\trial.bkp'
mkdir -p "$work/small"
for n in 1 2 3; do echo "$n" >"$work/small/Small Long Named File $n.txt"; done
small=$(win "$work/small")
console save "$small" "$target" >/dev/null
echo "one more" >"$work/small/Small Long Named File 4.txt"
console save "$small" "$target" >/dev/null
beside() { (cd "$disk" && LC_ALL=C ls -A | grep -v '^filler' | while read -r f; do echo "$f $(md5sum <"$f")"; done); }
fill_leaving() {
    rm -f "$disk/filler"*
    local free
    free=$(($(stat -f -c '%a * %S' "$disk")))
    if ((free > $1)); then head -c $((free - $1)) /dev/zero >"$disk/filler" 2>/dev/null || true; fi
}
beside >"$out/disk.before"
for room in 0 $((bkp_bytes / 2)); do
    for program in console driver; do
        fill_leaving "$room"
        rc=0
        if [[ $program == console ]]; then
            console save "$tree" "$target" >"$out/full-$program-$room.txt" 2>&1 || rc=$?
        else
            driver save "$tree" "$target" >"$out/full-$program-$room.txt" 2>&1 || rc=$?
        fi
        if [[ $rc -ne 0 ]] && beside | cmp -s - "$out/disk.before"; then
            result "full disk" "$program, $room bytes free" "refused (code $rc), both files as they were"
        else
            faults=$((faults + 1))
            result "full disk" "$program, $room bytes free" "FAULT: code $rc; now: $(beside | paste -sd' ' -)"
        fi
    done
done
# Room for the new file, not for a copy of the old one: the old one is kept
# as the .bak by a link, and the new one is whole.
fill_leaving $((bkp_bytes + 8192))
old=$(md5sum <"$disk/trial.bkp")
rc=0
console save "$tree" "$target" >"$out/full-fits.txt" 2>&1 || rc=$?
check_rc=0
console check "$target" >/dev/null 2>&1 || check_rc=$?
if [[ $rc -le 1 && $(md5sum <"$disk/trial.bkp.bak") == "$old" && $check_rc -le 1 &&
    $(cd "$disk" && ls -A | grep -c '~') -eq 0 ]]; then
    result "full disk" "console, room for the file only" "saved (code $rc), the old file kept as .bak"
else
    faults=$((faults + 1))
    result "full disk" "console, room for the file only" "FAULT: code $rc, check $check_rc; now: $(beside | paste -sd' ' -)"
fi
exit $((faults > 0))
