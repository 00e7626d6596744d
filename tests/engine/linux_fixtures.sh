#!/usr/bin/env bash
# Makes the trees that only the Linux side can make: symbolic links, names
# holding control characters or characters outside the code page, a
# case-only pair, two more drive letters, and a small full disk (a tmpfs,
# where mounting is allowed).
#   linux_fixtures.sh make|remove DIR WINEPREFIX
# The engine tests reach DIR through Wine's Z: drive, and the two drives as
# S: and T:.
set -euo pipefail
action=${1:?make or remove}
dir=${2:?fixture folder}
prefix=${3:?Wine prefix}
drives=("s:" "t:")

remove() {
    if mountpoint -q "$dir/full" 2>/dev/null; then umount "$dir/full" || true; fi
    local letter
    for letter in "${drives[@]}"; do
        if [[ -L "$prefix/dosdevices/$letter" ]]; then rm -f "$prefix/dosdevices/$letter"; fi
    done
    rm -rf "$dir"
}

make_links() {
    local top=$1
    mkdir -p "$top/tree/Real Folder" "$top/outside/Outside Folder"
    echo inside >"$top/tree/Real Folder/Inside Real Folder.txt"
    echo real >"$top/tree/Real File Name.txt"
    echo deep >"$top/outside/Outside Folder/Deep Outside File.txt"
    echo outside >"$top/outside/Outside File.txt"
    ln -s "../outside/Outside Folder" "$top/tree/Linked Folder"
    ln -s "Real Folder" "$top/tree/Inner Folder Link"
    ln -s "../outside/Outside File.txt" "$top/tree/Linked File.txt"
    ln -s "Real File Name.txt" "$top/tree/inner link name.txt"
    ln -s . "$top/tree/Looping Link"
}

make_names() {
    local top=$1 tree=$1/tree
    mkdir -p "$tree" "$top/outside long folder"
    echo escaped >"$top/outside long folder/Escaped Target File.txt"
    echo plain >"$tree/Plain Long Name.txt"
    local name
    for name in 'café au lait.txt' 'Łódź city.txt' '＂quoted＂ long.txt' 'slash／name long.txt' \
        'colon：name long.txt' '文件 long name.txt' '😀 smile long.txt' $'tab\tname long.txt' \
        $'line\nFile\tForged Name.txt\tFORGED.TXT\tC:\\ long.txt' "$(printf 'L%.0s' {1..255})"; do
        echo x >"$tree/$name"
    done
    mkdir -p "$tree/Ünïcödé dir long"
    echo hidden >"$tree/Ünïcödé dir long/Inside Unicode Dir.txt"
    # Best-fitted, these would read "up\..\..\outside long folder" and "up\..\..".
    mkdir -p "$tree/up＼..＼..＼outside long folder" "$tree/up＼..＼.."
    echo inside >"$tree/up＼..＼..＼outside long folder/Inside Escaping Folder.txt"
}

# Names a save keeps in UTF-8 lines beside ANSI ones: Kazakh, Georgian, an
# emoji, Polish, a Chinese folder holding Cyrillic items, names and a folder
# that end in a dot or a space; and what it cannot keep: a device name, a
# link, a folder named as a device with what it holds, and a folder whose
# name holds a control character (which Wine cannot open).
make_saved_names() {
    local top=$1 tree=$1/tree
    mkdir -p "$tree" "$top/outside/Outside Long Folder"
    echo outside >"$top/outside/Outside Long Folder/Outside Long File.txt"
    local name
    for name in 'Plain Long Name.txt' 'Обычное длинное имя.txt' 'Қазақ тілі.txt' 'ქართული ფაილი.txt' \
        '😀 smile long.txt' 'Łódź city.txt' 'Ends in a dot.' 'Ends in a space ' 'nul.txt'; do
        echo "$name" >"$tree/$name"
    done
    mkdir -p "$tree/中文目录/Вложенная папка"
    echo report >"$tree/中文目录/Отчёт за год.txt"
    echo nested >"$tree/中文目录/Вложенная папка/Годовой отчёт.txt"
    mkdir -p "$tree/Folder with a dot."
    echo dot >"$tree/Folder with a dot./Inside Dot Folder.txt"
    mkdir -p "$tree/aux/Deeper Long Folder"
    echo device >"$tree/aux/Inside Device Folder.txt"
    echo deeper >"$tree/aux/Deeper Long Folder/Deep Inside File.txt"
    ln -s "Deeper Long Folder" "$tree/aux/Link Below Device"
    mkdir -p "$tree/"$'Bell\a long folder'
    echo bell >"$tree/"$'Bell\a long folder/Inside Bell Folder.txt'
    ln -s "../outside/Outside Long Folder" "$tree/Linked Long Folder"
}

make_case_pair() {
    mkdir -p "$1/tree"
    echo lower >"$1/tree/readme.html"
    echo upper >"$1/tree/README.html"
}

# Two folders whose names differ only in case, twice (Latin and Cyrillic),
# each holding a file of one name.
make_case_folders() {
    local name
    for name in 'Case Folder Long' 'case folder long' 'Папка Ёжика' 'папка ёжика'; do
        mkdir -p "$1/tree/$name"
        echo "$name" >"$1/tree/$name/Inner Long Name.txt"
    done
}

# Two drive letters, S: and T:, each a folder of its own; in S:\rp\Tree a
# link to the file at the same path on T:, and a long name in T:'s root.
make_drives() {
    mkdir -p "$1/s-drive/rp/Tree" "$1/t-drive/rp/Tree" "$1/t-drive/Elsewhere"
    local top
    top=$(cd "$1" && pwd)
    echo plain >"$top/s-drive/rp/Tree/Plain Long File.txt"
    echo twin >"$top/t-drive/rp/Tree/Twin Long File.txt"
    echo elsewhere >"$top/t-drive/Elsewhere/Inside Elsewhere Long.txt"
    ln -s "$top/t-drive/rp/Tree/Twin Long File.txt" "$top/s-drive/rp/Tree/Twin Long File.txt"
    ln -sfn "$top/s-drive" "$prefix/dosdevices/s:"
    ln -sfn "$top/t-drive" "$prefix/dosdevices/t:"
}

# A 64 KiB disk: the backup file fills it.
make_full_disk() {
    mkdir -p "$1"
    if mount -t tmpfs -o size=64k tolvaan-full "$1" 2>/dev/null; then
        touch "$1/.mounted"
    fi
}

case "$action" in
make)
    remove
    mkdir -p "$dir"
    for n in 1 2 3; do make_links "$dir/links-$n"; done
    make_names "$dir/names"
    make_names "$dir/wide-names"
    make_saved_names "$dir/saved-names"
    make_case_pair "$dir/case-pair"
    make_case_folders "$dir/case-folders"
    make_drives "$dir/drives"
    make_full_disk "$dir/full"
    ;;
remove)
    remove
    ;;
*)
    echo "usage: $0 make|remove DIR WINEPREFIX" >&2
    exit 2
    ;;
esac
