#!/usr/bin/env bash
# Runs a Windows program under the project's Wine prefix (CMake's
# cross-compiling emulator).   wine-run.sh BUILD_DIR PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh" "${1:?build folder}"
shift
ensure_wine_prefix
use_session_display
exec env LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 wine "$@"
