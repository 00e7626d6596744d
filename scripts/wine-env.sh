# Sourced by the scripts that run Wine: the project's own prefix, locale and
# display, all kept inside one build folder.
#   source scripts/wine-env.sh BUILD_DIR
# Defines: WINE_STATE (BUILD/wine), ensure_wine_locale, ensure_wine_prefix,
# start_xvfb, use_session_display.

WINE_BUILD_DIR=$(cd "${1:?build folder}" && pwd)
WINE_STATE="$WINE_BUILD_DIR/wine"
mkdir -p "$WINE_STATE"

export WINEPREFIX="$WINE_STATE/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono prompt; mshtml stays, or .htm files lose their association.
export WINEDLLOVERRIDES="mscoree="
# Wine takes its ANSI code page from the locale: ru_RU gives 1251. The locale
# must really exist, or Cyrillic file names cannot be created.
# (Set only for Wine itself through wine_env, so that this shell does not
# try the locale before it exists.)
export LOCPATH="$WINE_STATE/locale"

wine_env() {
    env LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$@"
}

WINE_SCRIPTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

ensure_wine_locale() {
    [[ -d "$LOCPATH/ru_RU.UTF-8" ]] && return 0
    mkdir -p "$LOCPATH"
    LC_ALL=C localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" >/dev/null 2>&1 ||
        [[ -d "$LOCPATH/ru_RU.UTF-8" ]]
}

# Creates the prefix on first use; several callers may race, so under a lock.
ensure_wine_prefix() {
    ensure_wine_locale
    [[ -f "$WINEPREFIX/.tolvaan-ready" ]] && return 0
    (
        flock 9
        [[ -f "$WINEPREFIX/.tolvaan-ready" ]] && exit 0
        rm -rf "$WINEPREFIX"
        wine_env env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
        env -u DISPLAY timeout 60 wineserver -w </dev/null >/dev/null 2>&1 || true
        wine_env "$WINE_SCRIPTS_DIR/wine-prefix-settings.sh" </dev/null
        env -u DISPLAY timeout 60 wineserver -w </dev/null >/dev/null 2>&1 || true
        touch "$WINEPREFIX/.tolvaan-ready"
    ) 9>"$WINE_STATE/prefix.lock"
}

# Starts an Xvfb display of our own, WIDTHxHEIGHT, in a session of its own,
# and exports it as DISPLAY; XVFB_PID is its process. -displayfd picks a free
# display number and prints it when the display is ready.
start_xvfb() {
    local size=$1 fdfile="$WINE_STATE/xvfb.fd"
    rm -f "$fdfile"
    setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fdfile" </dev/null >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [[ -s "$fdfile" ]] && break
        sleep 0.1
    done
    [[ -s "$fdfile" ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(tr -d '\n' <"$fdfile")"
}

# The display of the running test session (an Xvfb of our own), if any.
use_session_display() {
    local file="$WINE_STATE/session.display"
    [[ -f "$file" ]] || return 0
    local display pid
    read -r display pid <"$file"
    if kill -0 "$pid" 2>/dev/null; then
        export DISPLAY="$display"
    fi
}
