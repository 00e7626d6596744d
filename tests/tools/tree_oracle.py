#!/usr/bin/env python3
"""The Linux side of a tree trial (scripts/real-tree-trial.sh).

  state SANDBOX                 every item: path, type, link target, size, MD5
  link-targets SANDBOX          what the links that leave the sandbox point to
  oracle TREE WINTREE WINOUT OUT  cmd's "dir /x /a" of every real directory
  compare TREE WINTREE ORACLE BACKUP REPORT   the backup file against the oracle

The oracle lists each real directory with its own "dir" command: "dir /s"
follows directory links, and a link to a home folder leads it through much
of the system. Paths reach cmd through environment variables, which carry
any name; a batch file would be read in the OEM code page.
"""
import collections
import hashlib
import os
import re
import subprocess
import sys

CHUNK = 200
MARKER = "::TRIAL-DIR "


def md5_of(path):
    digest = hashlib.md5()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def shown(text):
    """A path as one printable line."""
    return "".join(c if ord(c) >= 32 and ord(c) != 127 else "\\x%02x" % ord(c) for c in text)


def describe(path):
    """Type, link target, size and MD5 of one item, not following links."""
    if os.path.islink(path):
        return "link -> " + shown(os.readlink(path))
    if os.path.isdir(path):
        return "dir"
    if os.path.isfile(path):
        return "file %d %s" % (os.path.getsize(path), md5_of(path))
    return "other"


def walk(top):
    """Every item below top as (relative path, full path); links not entered."""
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames.sort()
        for name in sorted(dirnames + filenames):
            full = os.path.join(dirpath, name)
            yield os.path.relpath(full, top), full


def state(sandbox):
    for rel, full in walk(sandbox):
        print(shown(rel), describe(full), sep="\t")


def inside(path, top):
    return path == top or path.startswith(top + os.sep)


def link_targets(sandbox):
    sandbox = os.path.realpath(sandbox)
    targets = set()
    for _, full in walk(sandbox):
        if not os.path.islink(full):
            continue
        lexical = os.path.normpath(os.path.join(os.path.dirname(full), os.readlink(full)))
        for target in (lexical, os.path.realpath(full)):
            if not inside(target, sandbox) and os.path.lexists(target):
                targets.add(target)
    # Each target, and once each the folders that hold targets or are targets.
    folders = set()
    for target in sorted(targets):
        print(shown(target), describe(target), sep="\t")
        folders.add(os.path.dirname(target))
        if os.path.isdir(target):
            folders.add(target)
    for folder in sorted(folders):
        for name in sorted(os.listdir(folder)):
            entry = os.path.join(folder, name)
            kind = "link" if os.path.islink(entry) else "dir" if os.path.isdir(entry) else "file"
            print(shown(folder), "holds", shown(name), kind, sep="\t")


def unusable(text):
    """A path cmd cannot be handed (control characters, bytes that are no UTF-8)."""
    return any(ord(c) < 32 or 0xDC80 <= ord(c) <= 0xDCFF for c in text)


def real_directories(tree):
    dirs = [""]
    for rel, full in walk(tree):
        if os.path.isdir(full) and not os.path.islink(full):
            dirs.append(rel)
    return [d for d in dirs if not unusable(d)]


def windows_path(wintree, rel):
    return wintree if not rel else wintree + "\\" + rel.replace("/", "\\")


def oracle(tree, wintree, winout, out):
    dirs = real_directories(tree)
    outdir = os.path.dirname(out)
    with open(out, "wb") as listing:
        for start in range(0, len(dirs), CHUNK):
            chunk = dirs[start:start + CHUNK]
            env = dict(os.environ)
            lines = ["@echo off"]
            for i, rel in enumerate(chunk):
                env["TRIAL_D%d" % i] = windows_path(wintree, rel)
                lines += ["echo %s%d" % (MARKER, start + i), 'dir /x /a "%%TRIAL_D%d%%"' % i]
            with open(os.path.join(outdir, "oracle.bat"), "w", newline="\r\n") as batch:
                batch.write("\n".join(lines) + "\n")
            listing.write(subprocess.run(["wine", "cmd", "/c", winout + "\\oracle.bat"], env=env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, check=False).stdout)
    with open(out + ".dirs", "w", encoding="utf-8", errors="surrogateescape") as index:
        index.write("".join(d + "\n" for d in dirs))


ENTRY = re.compile(r"^\S+ +\S+ +(<DIR>|\d[\d,.]*)")


def parse_entry(line):
    """(is directory, short name, long name) of a listing line, or None."""
    match = ENTRY.match(line)
    if not match:
        return None
    is_dir = match.group(1) == "<DIR>"
    rest = line[match.end():]
    gap = " " * (9 if is_dir else 2)
    if not rest.startswith(gap) or len(rest) < len(gap) + 13 or rest[len(gap) + 12] != " ":
        return None
    rest = rest[len(gap):]
    return is_dir, rest[:12].rstrip(" "), rest[13:]


def parse_oracle(path):
    """Directory index -> listed entries."""
    with open(path, "rb") as file:
        data = file.read()
    blocks = collections.defaultdict(list)
    current = None
    for raw in data.split(b"\r\n"):
        line = raw.decode("cp1251", "surrogateescape")
        if line.startswith(MARKER):
            current = int(line[len(MARKER):])
        elif current is not None:
            entry = parse_entry(line)
            if entry and entry[2] not in (".", ".."):
                blocks[current].append(entry)
    return blocks


def upper_1251(text):
    """Upper case as the code page's own table has it: letter by letter."""
    result = []
    for c in text:
        u = c.upper()
        try:
            ok = len(u) == 1 and len(u.encode("cp1251")) == 1
        except UnicodeEncodeError:
            ok = False
        result.append(u if ok else c)
    return "".join(result)


def representable(name):
    try:
        name.encode("cp1251")
    except UnicodeEncodeError:
        return False
    return not any(ord(c) < 32 or ord(c) == 127 for c in name)


def unescape_report(text):
    return re.sub(r"<(TAB|LF|CR|x[0-9A-F]{2}|u[0-9A-F]{4})>",
                  lambda m: {"TAB": "\t", "LF": "\n", "CR": "\r"}.get(m.group(1)) or chr(int(m.group(1)[1:], 16)),
                  text)


def read_not_saved(report, tree_key):
    """Not-saved items (relative path -> reason), from the trial's report."""
    items = {}
    with open(report, encoding="utf-8", errors="surrogateescape") as file:
        for line in file:
            match = re.match(r"^not saved: (\S+) (dir|file) (.*)$", line.rstrip("\n"))
            if match:
                path = unescape_report(match.group(3))
                rel = path[len(tree_key) + 1:] if path.startswith(tree_key + "\\") else ""
                items[rel.replace("\\", "/")] = (match.group(1), match.group(2))
    return items


def read_backup(path, wintree, problems):
    lines = collections.Counter()
    with open(path, "rb") as file:
        data = file.read()
    for number, raw in enumerate(data.split(b"\n")[8:], start=9):
        if not raw:
            continue
        fields = raw.decode("cp1251", "surrogateescape").split("\t", 3)
        if len(fields) != 4 or fields[0] not in ("Dir", "File"):
            problems.append("backup line %d is no entry: %s" % (number, shown(fields[0])))
            continue
        kind, long_name, short_name, directory = fields
        if directory != wintree and not directory.startswith(wintree + "\\"):
            problems.append("backup line %d lies outside the tree: %s" % (number, shown(directory)))
            continue
        rel = directory[len(wintree) + 1:].replace("\\", "/")
        lines[(kind, rel, long_name, short_name)] += 1
    return lines


def below(rel, tops):
    parts = rel.split("/") if rel else []
    return any("/".join(parts[:n]) in tops for n in range(1, len(parts) + 1))


def compare(tree, wintree, oracle_path, backup, report):
    dirs = open(oracle_path + ".dirs", encoding="utf-8", errors="surrogateescape").read().split("\n")[:-1]
    blocks = parse_oracle(oracle_path)
    not_saved = read_not_saved(report, os.path.basename(tree))
    unentered = {rel for rel, (reason, kind) in not_saved.items() if kind == "dir"}
    problems, notes = [], []
    lines = read_backup(backup, wintree, problems)
    expected = collections.Counter()
    counts = collections.Counter()
    for index, rel in enumerate(dirs):
        if below(rel, unentered):
            continue
        full = os.path.join(tree, rel)
        on_disk = set(os.listdir(full))
        listed = blocks.get(index, [])
        odd = [name for name in on_disk if not representable(name)]
        unmatched = 0
        for is_dir, short_name, long_name in listed:
            counts["oracle items"] += 1
            if long_name not in on_disk:
                unmatched += 1
                continue
            on_disk.discard(long_name)
            item = (rel + "/" if rel else "") + long_name
            if not representable(long_name):
                continue
            if not short_name or upper_1251(short_name) == upper_1251(long_name):
                continue
            if item in not_saved and not_saved[item][0] != "Unreadable":
                counts["oracle items not saved"] += 1
                continue
            expected[("Dir" if is_dir else "File", rel, long_name, short_name)] += 1
        if unmatched > len(odd):
            problems.append("the oracle lists %d items that %s does not hold" %
                            (unmatched - len(odd), shown(rel or ".")))
        for name in sorted(on_disk):
            if representable(name):
                notes.append("not listed by the oracle: " + shown(os.path.join(rel, name)))
        for name in odd:
            item = (rel + "/" if rel else "") + name
            if item not in not_saved:
                problems.append("a name the code page cannot hold was not listed as not saved: " + shown(item))
    matched = sum(min(n, lines[key]) for key, n in expected.items())
    for key in sorted(expected - lines):
        problems.append("no backup line for %s %s (%s) in %s" % (key[0], shown(key[2]), key[3], shown(key[1] or ".")))
    for key in sorted(lines - expected):
        problems.append("backup line the oracle does not expect: %s %s (%s) in %s" %
                        (key[0], shown(key[2]), key[3], shown(key[1] or ".")))
    print("oracle directories: %d" % len(dirs))
    print("oracle items: %d" % counts["oracle items"])
    print("oracle lines expected: %d" % sum(expected.values()))
    print("oracle lines matched: %d" % matched)
    print("oracle mismatches: %d" % len(problems))
    for note in notes:
        print("note: " + note)
    for problem in problems:
        print("mismatch: " + problem)
    return 1 if problems else 0


def main(argv):
    sys.stdout.reconfigure(errors="backslashreplace")
    command, args = argv[1], argv[2:]
    if command == "state":
        state(*args)
    elif command == "link-targets":
        link_targets(*args)
    elif command == "oracle":
        oracle(*args)
    elif command == "compare":
        return compare(*args)
    else:
        sys.exit("unknown command " + command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
