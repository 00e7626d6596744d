#!/usr/bin/env bash
# A trial of the engine on a copy of a real tree that nobody here made:
#   scripts/real-tree-trial.sh SOURCE [BUILD_DIR]
# Copies SOURCE (links kept) to BUILD/trials/NAME/tree beside a folder
# outside/ that holds a sentinel file; lists every real directory of the copy
# with cmd's "dir /x /a" under Wine (the oracle); runs tree_trial.exe (save,
# spoil, load, check, restore and check again, each held against snapshots
# of BUILD/trials/NAME);
# compares the backup file with the oracle; and checks that the copy, the
# sentinel and whatever the copy's links point to outside are as before.
# Results go to BUILD/trials/NAME.results, a summary row to
# BUILD/trials/summary.tsv. Exit code 0 only when nothing was found amiss.
# Not while ctest runs in the same build folder: they share its Wine session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_tree=$(cd "${1:?source tree}" && pwd -P)
build=${2:-"$root/build"}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target tree_trial >/dev/null
build=$(cd "$build" && pwd -P)
oracle_py="$root/tests/tools/tree_oracle.py"

started=$(date +%s)
name=$(basename "$source_tree")
sandbox="$build/trials/$name"
out="$build/trials/$name.results"
rm -rf "$sandbox" "$out"
mkdir -p "$sandbox/outside" "$out"
cp -a "$source_tree" "$sandbox/tree"
echo "beside the tree" >"$sandbox/outside/Sentinel Beside The Tree.txt"
python3 "$oracle_py" state "$sandbox" >"$out/state.before"
python3 "$oracle_py" link-targets "$sandbox" >"$out/link-targets.before"

"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$build"' EXIT
source "$root/scripts/wine-env.sh" "$build"
use_session_display
win() { wine_env winepath -w "$1" 2>/dev/null; }
wintree=$(win "$sandbox/tree")
winout=$(win "$out")

wine_env python3 "$oracle_py" oracle "$sandbox/tree" "$wintree" "$winout" "$out/oracle.txt"
trial_rc=0
wine_env wine "$build/tests/tools/tree_trial.exe" "$wintree" "$winout\\tree.bkp" "$winout\\report.txt" \
    "$(win "$sandbox")" || trial_rc=$?
oracle_rc=0
python3 "$oracle_py" compare "$sandbox/tree" "$wintree" "$out/oracle.txt" "$out/tree.bkp" "$out/report.txt" \
    >"$out/compare.txt" || oracle_rc=$?

python3 "$oracle_py" state "$sandbox" >"$out/state.after"
python3 "$oracle_py" link-targets "$sandbox" >"$out/link-targets.after"
disk_changes=$(diff "$out/state.before" "$out/state.after" | grep -c '^[<>]' || true)
target_changes=$(diff "$out/link-targets.before" "$out/link-targets.after" | grep -c '^[<>]' || true)
seconds=$(($(date +%s) - started))

# "key: value" lines of the report and of the comparison.
report="$out/report.txt"
value() { sed -n "s/^$1: //p" "${2:-$report}" | head -1; }
# "spoil file Renamed: 12" lines of one kind as "file Renamed 12, ...".
joined() {
    local list
    list=$(sed -n "s/^$1 \(.*\): \([0-9]*\)$/\1 \2/p" "$report" | paste -sd, - | sed 's/,/, /g')
    echo "${list:-none}"
}
trial_faults=$(value discrepancies)
oracle_faults=$(value "oracle mismatches" "$out/compare.txt")
dirs=$(value "items dirs")
files=$(value "items files")
timing=$(sed -n 's/^time \([a-z-]*\): \(.*\) s$/\1 \2/p' "$report" | paste -sd, - | sed 's/,/, /g')
row() { printf '%-16s %s\n' "$1" "$2"; }
row tree "$name ($source_tree)"
row items "$((${dirs:-0} + ${files:-0})) (${dirs:-?} dirs, ${files:-?} files)"
row recorded "$(value "recorded dirs") dirs, $(value "recorded files") files"
row "not saved" "$(joined "not saved")"
compared="$out/compare.txt"
row oracle "$(value "oracle items" "$compared") items, $(value "oracle lines expected" "$compared") lines expected, \
$(value "oracle lines matched" "$compared") matched, ${oracle_faults:-?} mismatches"
for pass in spoil check-spoiled restore check-restored; do row "$pass" "$(joined "$pass")"; done
row discrepancies "trial ${trial_faults:-?}, oracle ${oracle_faults:-?}, disk $disk_changes, \
link targets $target_changes"
row "time" "${seconds} s ($timing)"
row results "$out"

summary="$build/trials/summary.tsv"
[[ -f "$summary" ]] || printf 'tree\titems\trecorded\ttrial\toracle\tdisk\tseconds\n' >"$summary"
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$((${dirs:-0} + ${files:-0}))" \
    "$(($(value "recorded dirs") + $(value "recorded files")))" "${trial_faults:-?}" "${oracle_faults:-?}" \
    "$((disk_changes + target_changes))" "$seconds" >>"$summary"

[[ $trial_rc -eq 0 && $oracle_rc -eq 0 && $disk_changes -eq 0 && $target_changes -eq 0 ]]
