#!/usr/bin/env bash
# A trial of the engine and of the console program on a copy of a real tree
# that nobody here made:
#   [TRIAL_NAME=NAME] [TRIAL_EXTRAS=1] scripts/real-tree-trial.sh SOURCE [BUILD_DIR]
# Copies SOURCE (links kept) to BUILD/trials/NAME/tree beside a folder
# outside/ that holds a sentinel file (NAME: the source's own name unless
# given). With TRIAL_EXTRAS=1 the copy also gets what real trees seldom
# hold (scripts/trial-extras.sh): file and folder links to inside, to
# outside and to the same path on another drive letter, and names that
# differ only in case. The oracle is cmd's "dir /x /a" under
# Wine of every real directory of the copy, taken before the save and after
# the save, the spoil and the restore of each run.
# 1. tree_trial.exe saves, spoils, loads, checks, restores and checks again,
#    holding each reported outcome against snapshots of BUILD/trials/NAME;
#    after its save, spoil and restore it waits while the oracle is taken and
#    held against the names its reports give every item (and each name that
#    is a short name must have no other alias); the backup file is held
#    against the oracle before it, and the restored tree's oracle against
#    that one, name for name and alias for alias.
# 2. tolvaanc.exe saves the restored tree into a second file (which must
#    hold the same entries), pass_driver.exe spoils it (its oracle must equal
#    the engine trial's spoiled one), tolvaanc checks and restores it; its
#    totals are held against the renames the disk shows (inodes that changed
#    their names) and its failure lines against the engine trial's; the
#    oracle after it must equal the one before.
# Last, the copy, the sentinel and whatever the copy's links point to
# outside must be as before. Results go to BUILD/trials/NAME.results, a
# summary row to BUILD/trials/summary.tsv. Exit code 0 only when nothing was
# found amiss. Not while ctest runs in the same build folder: they share its
# Wine session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_tree=$(cd "${1:?source tree}" && pwd -P)
build=${2:-"$root/build"}

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" --target tree_trial pass_driver tolvaanc >/dev/null
build=$(cd "$build" && pwd -P)
oracle_py="$root/tests/tools/tree_oracle.py"

started=$(date +%s)
name=${TRIAL_NAME:-$(basename "$source_tree")}
sandbox="$build/trials/$name"
out="$build/trials/$name.results"
# The session first: it makes the prefix, where the extras add a drive.
"$root/scripts/wine-session.sh" start "$build" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$build"; [[ ${TRIAL_EXTRAS:-0} != 1 ]] ||
    "$root/scripts/trial-extras.sh" remove "$sandbox" "$build/wine/prefix"' EXIT
rm -rf "$sandbox" "$out"
mkdir -p "$sandbox/outside" "$out"
cp -a "$source_tree" "$sandbox/tree"
echo "beside the tree" >"$sandbox/outside/Sentinel Beside The Tree.txt"
[[ ${TRIAL_EXTRAS:-0} != 1 ]] || "$root/scripts/trial-extras.sh" make "$sandbox" "$build/wine/prefix"
python3 "$oracle_py" state "$sandbox" >"$out/state.before"
python3 "$oracle_py" link-targets "$sandbox" >"$out/link-targets.before"

source "$root/scripts/wine-env.sh" "$build"
use_session_display
win() { wine_env winepath -w "$1" 2>/dev/null; }
wintree=$(win "$sandbox/tree")
winout=$(win "$out")

oracle() { wine_env python3 "$oracle_py" oracle "$sandbox/tree" "$wintree" "$winout" "$out/oracle.$1.txt"; }
# Each comparison writes its lines to $out/NAME.txt and adds its mismatches
# to oracle_faults (or console_faults).
oracle_faults=0 console_faults=0
compared() {
    local name=$1 counter=$2
    shift 2
    python3 "$oracle_py" "$@" >"$out/$name.txt" || true
    local found
    found=$(sed -n 's/^[a-z]* mismatches: //p' "$out/$name.txt" | sed -n 1p)
    printf -v "$counter" '%d' $((${!counter} + ${found:-1}))
}

oracle before
mkdir -p "$out/steps"
trial_rc=0
wine_env wine "$build/tests/tools/tree_trial.exe" "$wintree" "$winout\\tree.bkp" "$winout\\report.txt" \
    "$(win "$sandbox")" "$winout\\steps" &
trial_pid=$!
for stage in saved spoiled restored; do
    until [[ -e "$out/steps/$stage.ready" ]] || ! kill -0 "$trial_pid" 2>/dev/null; do sleep 0.2; done
    [[ -e "$out/steps/$stage.ready" ]] || break
    oracle "$stage"
    compared "oracle-$stage" oracle_faults expected "$sandbox/tree" "$out/oracle.$stage.txt" "$out/steps/$stage.expected"
    touch "$out/steps/$stage.go"
done
wait "$trial_pid" || trial_rc=$?
compared compare oracle_faults compare "$sandbox/tree" "$wintree" "$out/oracle.before.txt" "$out/tree.bkp" \
    "$out/report.txt"
compared oracle-restored-same oracle_faults same "$out/oracle.before.txt" "$out/oracle.restored.txt"

# The console program on the restored tree, with a spoil by the engine.
console() { wine_env wine "$build/console/tolvaanc.exe" "$@" </dev/null 2>>"$out/console.stderr"; }
console_rc=()
console save "$wintree" "$winout\\console.bkp" >"$out/console-save.txt" && console_rc+=(0) || console_rc+=($?)
oracle console-saved
compared oracle-console-saved-same oracle_faults same "$out/oracle.before.txt" "$out/oracle.console-saved.txt"
compared console-bkp console_faults compare "$sandbox/tree" "$wintree" "$out/oracle.before.txt" \
    "$out/console.bkp" "$out/report.txt"
wine_env wine "$build/tests/engine/pass_driver.exe" spoil "$winout\\console.bkp" >"$out/console-spoil.txt" || true
oracle console-spoiled
compared oracle-console-spoiled-same oracle_faults same "$out/oracle.spoiled.txt" "$out/oracle.console-spoiled.txt"
python3 "$oracle_py" names "$sandbox/tree" >"$out/names.console-spoiled"
console check "$winout\\console.bkp" >"$out/console-check.txt" && console_rc+=(0) || console_rc+=($?)
console restore "$winout\\console.bkp" >"$out/console-restore.txt" && console_rc+=(0) || console_rc+=($?)
python3 "$oracle_py" names "$sandbox/tree" >"$out/names.console-restored"
python3 "$oracle_py" renamed "$out/names.console-spoiled" "$out/names.console-restored" >"$out/console-renamed.txt"
oracle console-restored
compared oracle-console-restored-same oracle_faults same "$out/oracle.before.txt" "$out/oracle.console-restored.txt"
compared console-compare console_faults console "$wintree" "$out/report.txt" "$out/console-renamed.txt" \
    "$out/console-save.txt" "$out/console-check.txt" "$out/console-restore.txt"

python3 "$oracle_py" state "$sandbox" >"$out/state.after"
python3 "$oracle_py" link-targets "$sandbox" >"$out/link-targets.after"
disk_changes=$(diff "$out/state.before" "$out/state.after" | grep -c '^[<>]' || true)
target_changes=$(diff "$out/link-targets.before" "$out/link-targets.after" | grep -c '^[<>]' || true)
seconds=$(($(date +%s) - started))

# "key: value" lines of the report and of the comparison.
report="$out/report.txt"
value() { sed -n "s/^$1: //p" "${2:-$report}" | sed -n 1p; }
# "spoil file Renamed: 12" lines of one kind as "file Renamed 12, ...".
joined() {
    local list
    list=$(sed -n "s/^$1 \(.*\): \([0-9]*\)$/\1 \2/p" "$report" | paste -sd, - | sed 's/,/, /g')
    echo "${list:-none}"
}
trial_faults=$(value discrepancies)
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
$(value "oracle lines matched" "$compared") matched"
for stage in saved spoiled restored; do
    row "oracle $stage" "$(value "oracle items checked" "$out/oracle-$stage.txt") items checked, \
$(value "oracle mismatches" "$out/oracle-$stage.txt") mismatches"
done
for pass in spoil check-spoiled restore check-restored; do row "$pass" "$(joined "$pass")"; done
row "hidden links" "$(value "hidden links" | grep . || echo 0) (check on the spoiled tree: not found; restore: a link or in place)"
for step in save check restore; do row "console $step" "$(tr -d '\r' <"$out/console-$step.txt" | grep -v $'\t' | paste -sd'/' -)"; done
row "console codes" "save ${console_rc[0]:-?}, check ${console_rc[1]:-?}, restore ${console_rc[2]:-?}"
row discrepancies "trial ${trial_faults:-?}, oracle $oracle_faults, console $console_faults, disk $disk_changes, \
link targets $target_changes"
row "time" "${seconds} s ($timing)"
row results "$out"

# Sums of the report's "PASS KIND OUTCOME: N" lines whose outcome matches.
total() { sed -n "s|^$1 [a-z]* $2: \([0-9]*\)$|\1|p" "$report" | awk '{ sum += $1 } END { print sum + 0 }'; }
summary="$build/trials/summary.tsv"
[[ -f "$summary" ]] ||
    printf 'tree\titems\tsaved\tnot saved\tspoiled\trestored\tin place\tfailed\thidden links\toracle\ttrial\tconsole\tdisk\tseconds\n' \
        >"$summary"
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$((${dirs:-0} + ${files:-0}))" \
    "$(($(value "recorded dirs") + $(value "recorded files")))" "$(joined "not saved")" "$(total spoil Renamed)" \
    "$(total restore Renamed)" "$(total restore AlreadyInPlace)" \
    "$(total restore 'Failed/[A-Za-z]*') ($(joined restore | tr ',' '\n' | grep Failed | paste -sd, - | sed 's/^$/none/'))" \
    "$(value "hidden links" | grep . || echo 0)" "$oracle_faults" "${trial_faults:-?}" "$console_faults" \
    "$((disk_changes + target_changes))" "$seconds" >>"$summary"

[[ $trial_rc -eq 0 && $oracle_faults -eq 0 && $console_faults -eq 0 && $disk_changes -eq 0 && \
    $target_changes -eq 0 ]]
