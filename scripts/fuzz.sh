#!/usr/bin/env bash
# Builds the fuzzer of backup files and rename passes for the host (clang,
# libFuzzer, address and undefined-behaviour sanitizers) and runs it.
#   scripts/fuzz.sh SECONDS [BUILD_DIR]
# Crashes land in BUILD/fuzz/crashes; the committed seeds are never changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?seconds to run}
out=${2:-"$root/build"}/fuzz
mkdir -p "$out/corpus" "$out/crashes"

# The fuzzer is a CMake project of its own; the engine's source list is shared.
env -u CMAKE_TOOLCHAIN_FILE cmake -S "$root/tests/fuzz" -B "$out/build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out/build"

"$out/build/backup_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$root/tests/fuzz/tree.dict" -artifact_prefix="$out/crashes/" "$out/corpus" "$root/tests/fuzz/corpus"
