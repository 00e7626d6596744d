#!/usr/bin/env bash
# Builds the backup-file reader for the host with libFuzzer and runs it.
#   scripts/fuzz.sh SECONDS [BUILD_DIR]
# Crashes land in BUILD/fuzz/crashes; the committed seeds are never changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?seconds to run}
out=${2:-"$root/build"}/fuzz
mkdir -p "$out/corpus" "$out/crashes"

clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" -I"$root/tests/fuzz" \
    "$root/tests/fuzz/load_fuzzer.cpp" "$root/tests/fuzz/memory_file_system.cpp" \
    "$root/engine/name_backup.cpp" "$root/engine/backup_reader.cpp" "$root/engine/backup_file.cpp" \
    -o "$out/load_fuzzer"

"$out/load_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/" "$out/corpus" "$root/tests/fuzz/corpus"
