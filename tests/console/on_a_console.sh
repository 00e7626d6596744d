#!/usr/bin/env bash
# The console program on a console: run under script(1), so that its
# standard streams are a terminal and Wine gives it a console; what it
# writes through WriteConsoleW reaches the terminal as UTF-8 among escape
# sequences, which are stripped before the text is compared.
#   on_a_console.sh BUILD_DIR TOLVAANC_EXE
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?build folder}
exe=${2:?tolvaanc.exe}

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs the program with its arguments on a terminal wide enough for every
# line; prints what it showed, without escape sequences and CRs, then its
# exit code on a line of its own.
on_console() {
    local command="stty cols 250 rows 50; exec '$root/scripts/wine-run.sh' '$build' '$exe'" arg
    for arg in "$@"; do command+=" '$arg'"; done
    local shown code=0
    shown=$(timeout 120 script -qec "$command" /dev/null </dev/null) || code=$?
    sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b\][^\x07]*\x07//g' -e 's/\r//g' <<<"$shown"
    echo "exit $code"
}

expect() {
    local what=$1 shown=$2 line
    shift 2
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$shown" || fail "$what: no line '$line' in:"$'\n'"$shown"
    done
}

help=$(on_console /?)
expect "help" "$help" "exit 0" "Коды завершения:" "  3  команда остановлена клавишами Ctrl+C."

# A name outside the code page, given and shown back exactly (a folder
# that is not there, so that nothing is written).
dir='Z:\tmp\Łódź 中文 папка not there'
refused=$(on_console save "$dir" 'names.bkp')
expect "a name outside the code page" "$refused" "exit 2" "Указанный каталог не найден: '$dir'"

((failures == 0)) || exit 1
echo "ok: the help and a name outside the code page shown on a console"
