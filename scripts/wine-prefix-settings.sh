#!/usr/bin/env bash
# One-time settings of a new prefix (WINEPREFIX set by the caller).
set -euo pipefail

reg="$WINEPREFIX/tolvaan-settings.reg"
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[-HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Explorer\Desktop\Namespace\{9D20AAE8-0625-44B0-9CA7-71889C2254D9}]
REG
env -u DISPLAY wine regedit /S "$reg" >/dev/null 2>&1

# Wine does not read its own font folder: copy the fonts into the prefix, or
# dialogs get other metrics and caption buttons draw as letters.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true

# Desktop and Documents link to $HOME; the shell desktop would list its files.
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
for name in Desktop Documents; do
    if [[ -L "$user_dir/$name" ]]; then
        rm -f "$user_dir/$name"
        mkdir -p "$user_dir/$name"
    fi
done
