#!/usr/bin/env python3
"""The Linux side of a tree trial (scripts/real-tree-trial.sh).

  state SANDBOX                 every item: path, type, link target, size, MD5
  link-targets SANDBOX          what the links that leave the sandbox point to
  oracle TREE WINTREE WINOUT OUT  cmd's "dir /x /a" of every real directory
  compare TREE WINTREE ORACLE BACKUP REPORT   the backup file against the oracle
  expected TREE ORACLE EXPECTED  the oracle against the names the reports give
  same ORACLE ORACLE             two oracles of one tree: every name and alias alike
  names TREE                     every item as (its folder's inode, its inode, name)
  renamed BEFORE AFTER           how many folders and files changed their names
  console WINTREE REPORT RENAMED SAVE CHECK RESTORE   the console program's
                                 lines against the disk and the engine's trial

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


ENTRY_KINDS = {"Dir": ("Dir", "cp1251"), "File": ("File", "cp1251"),
               "Dir8": ("Dir", "utf-8"), "File8": ("File", "utf-8")}


def read_backup(path, wintree, problems):
    lines = collections.Counter()
    with open(path, "rb") as file:
        data = file.read()
    for number, raw in enumerate(data.split(b"\n")[8:], start=9):
        if not raw or raw.startswith(b"Info\t"):
            continue
        kind_word = raw.split(b"\t", 1)[0].decode("ascii", "replace")
        if kind_word not in ENTRY_KINDS:
            problems.append("backup line %d is no entry: %s" % (number, shown(kind_word)))
            continue
        kind, encoding = ENTRY_KINDS[kind_word]
        fields = raw.decode(encoding, "surrogateescape").split("\t", 3)
        if len(fields) != 4:
            problems.append("backup line %d is no entry: %s" % (number, shown(fields[0])))
            continue
        _, long_name, short_name, directory = fields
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


def oracle_listing(oracle_path):
    """relative path -> (is directory, alias) of every item the oracle lists."""
    dirs = open(oracle_path + ".dirs", encoding="utf-8", errors="surrogateescape").read().split("\n")[:-1]
    listing = {}
    for index, entries in parse_oracle(oracle_path).items():
        rel = dirs[index]
        for is_dir, short_name, long_name in entries:
            listing[(rel + "/" if rel else "") + long_name] = (is_dir, short_name)
    return dirs, listing


EIGHT_DOT_THREE = re.compile(r"^[A-Z0-9_~!#$%&'()@^`{}-]{1,8}(\.[A-Z0-9_~!#$%&'()@^`{}-]{1,3})?$", re.I)


def read_expected(path, tree):
    """relative path below the tree -> kind. The trial leaves out the links
    whose target no longer bears its saved path; of those, the ones that
    still lead somewhere (a relative link inside a renamed folder) are
    listed by the system as any other."""
    expected = {}
    tree_name = os.path.basename(tree)
    with open(path, encoding="utf-8", errors="surrogateescape") as file:
        for line in file:
            rel, kind, dangles = line.rstrip("\n").split("\t")
            rel = unescape_report(rel)
            if not rel.startswith(tree_name + "\\"):
                continue
            rel = rel[len(tree_name) + 1:].replace("\\", "/")
            if dangles == "1" and not os.path.exists(os.path.join(tree, rel)):
                continue
            expected[rel] = kind
    return expected


def compare_expected(tree, oracle_path, expected_path):
    """Every item the oracle lists is where the reports say, under that name,
    and a name that is a short name has no other alias."""
    dirs, listing = oracle_listing(oracle_path)
    expected = read_expected(expected_path, tree)
    listed_dirs = set(dirs)
    problems = []
    checked = 0
    for rel, kind in sorted(expected.items()):
        parent, _, name = rel.rpartition("/")
        if parent not in listed_dirs or not representable(name):
            continue
        checked += 1
        found = listing.get(rel)
        if found is None:
            problems.append("not listed where the reports say: %s (%s)" % (shown(rel), kind))
            continue
        is_dir, alias = found
        if kind in ("directory", "file") and is_dir != (kind == "directory"):
            problems.append("listed as %s: %s (%s)" % ("a directory" if is_dir else "a file", shown(rel), kind))
        if alias and EIGHT_DOT_THREE.match(name):
            problems.append("a short name with another alias %s: %s" % (alias, shown(rel)))
    by_dir = collections.defaultdict(list)
    for rel in listing:
        parent, _, name = rel.rpartition("/")
        by_dir[parent].append(name)
    for parent, names in sorted(by_dir.items()):
        on_disk = os.listdir(os.path.join(tree, parent))
        odd = sum(1 for name in on_disk if not representable(name))
        unknown = [name for name in names if (parent + "/" if parent else "") + name not in expected]
        strange = [name for name in unknown if name not in on_disk]
        if len(strange) > odd:
            problems.append("the oracle lists %d names %s does not hold" % (len(strange) - odd, shown(parent or ".")))
        for name in unknown:
            if name in on_disk:
                problems.append("listed, but no report puts an item there: " + shown((parent + "/" if parent else "") + name))
    print("oracle items checked: %d" % checked)
    print("oracle mismatches: %d" % len(problems))
    for problem in problems:
        print("mismatch: " + problem)
    return 1 if problems else 0


def compare_same(first, second):
    _, one = oracle_listing(first)
    _, two = oracle_listing(second)
    problems = []
    for rel in sorted(set(one) | set(two)):
        if one.get(rel) != two.get(rel):
            problems.append("%s: %s, then %s" % (shown(rel), one.get(rel), two.get(rel)))
    print("oracle items: %d, then %d" % (len(one), len(two)))
    print("oracle mismatches: %d" % len(problems))
    for problem in problems:
        print("mismatch: " + problem)
    return 1 if problems else 0


def names(tree):
    """Each item's folder and own inode, its kind and its name: an item keeps
    both through a rename, whatever happens to the folders above it."""
    for dirpath, dirnames, filenames in os.walk(tree):
        folder = os.lstat(dirpath).st_ino
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            info = os.lstat(full)
            kind = "link" if os.path.islink(full) else "dir" if os.path.isdir(full) else "file"
            print(folder, info.st_ino, kind, shown(name), sep="\t")


def renamed(before, after):
    def read(path):
        items = {}
        with open(path, encoding="utf-8", errors="surrogateescape") as file:
            for line in file:
                folder, inode, kind, name = line.rstrip("\n").split("\t", 3)
                items.setdefault((folder, inode), []).append((kind, name))
        return items
    one, two = read(before), read(after)
    counts = collections.Counter()
    for key, items in one.items():
        if len(items) == 1 and len(two.get(key, [])) == 1 and items[0][1] != two[key][0][1]:
            counts[items[0][0]] += 1
    print("renamed dirs: %d" % counts["dir"])
    print("renamed files: %d" % counts["file"])
    print("renamed links: %d" % counts["link"])
    return 0


def console_lines(path):
    """The failure lines (path -> reason) and the totals of a console run."""
    failures, totals = {}, []
    with open(path, encoding="utf-8", errors="surrogateescape", newline="") as file:
        for line in file.read().split("\r\n"):
            if "\t" in line:
                reason, item = line.split("\t", 1)
                failures[item] = reason
            elif line:
                totals.append(line)
    return failures, totals


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def engine_lines(report, prefix):
    """Path below the tree -> outcome ("Failed/Link") of the trial report's
    failure lines that start so."""
    paths = {}
    with open(report, encoding="utf-8", errors="surrogateescape") as file:
        for line in file:
            if line.startswith(prefix) and " tree\\" in line:
                head, path = line.rstrip("\n").split(" tree\\", 1)
                paths[unescape_report(path)] = head[len(prefix):].split(" ")[0]
    return paths


def same_reasons(mine, engine):
    """Each of the engine's outcomes has one text of the console's, and each
    text one outcome: the pairs that break this."""
    texts, outcomes = collections.defaultdict(set), collections.defaultdict(set)
    for path in set(mine) & set(engine):
        texts[engine[path]].add(mine[path])
        outcomes[mine[path]].add(engine[path])
    return sorted("%s: %s" % (outcome, ", ".join(sorted(t))) for outcome, t in texts.items() if len(t) > 1) + \
        sorted("%s: %s" % (text, ", ".join(sorted(o))) for text, o in outcomes.items() if len(o) > 1)


def console(wintree, report, renamed_path, save, check, restore):
    problems = []
    def below(item):
        return item[len(wintree) + 1:] if item.startswith(wintree + "\\") else item
    def value(key):
        with open(report, encoding="utf-8", errors="surrogateescape") as file:
            for line in file:
                if line.startswith(key + ": "):
                    return int(line.split(": ", 1)[1])
        return 0
    saved_failures, saved_totals = console_lines(save)
    not_saved = sum(n for key, n in engine_counts(report).items() if key.startswith("not saved "))
    if len(saved_failures) != not_saved:
        problems.append("save: %d lines of items not saved, the engine's trial found %d" % (len(saved_failures), not_saved))
    expected_saved = [value("recorded dirs"), value("recorded files")] + ([not_saved] if not_saved else [])
    if not saved_totals or numbers(saved_totals[0]) != expected_saved:
        problems.append("save: totals %s, the engine's trial recorded %s" % (saved_totals[:1], expected_saved))
    checked, check_totals = console_lines(check)
    restored, restore_totals = console_lines(restore)
    with open(renamed_path) as file:
        disk = dict(line.rstrip("\n").split(": ") for line in file)
    if not restore_totals or not check_totals:
        problems.append("check or restore: no totals")
    else:
        dirs_done, dirs_all, files_done, files_all, in_place = numbers(restore_totals[0])
        if (dirs_done, files_done) != (int(disk["renamed dirs"]), int(disk["renamed files"])):
            problems.append("restore: says %d dirs and %d files renamed, the disk shows %s and %s" %
                            (dirs_done, files_done, disk["renamed dirs"], disk["renamed files"]))
        if int(disk["renamed links"]):
            problems.append("restore: %s links changed their names" % disk["renamed links"])
        if dirs_done + files_done + in_place + len(restored) != dirs_all + files_all:
            problems.append("restore: %d renamed, %d in place and %d failure lines for %d entries" %
                            (dirs_done + files_done, in_place, len(restored), dirs_all + files_all))
        will_dirs, will_files, will_in_place, will_fail = numbers(check_totals[0])
        if (will_dirs, will_files) != (dirs_done, files_done) or will_fail != len(checked):
            problems.append("check: foresaw %s, the restore says %s with %d failure lines" %
                            (check_totals[0], restore_totals[0], len(restored)))
    for what, lines, prefix in (("check", checked, "failed: check-spoiled "), ("restore", restored, "failed: restore ")):
        mine = {below(item): reason for item, reason in lines.items()}
        engine = engine_lines(report, prefix)
        if set(mine) != set(engine):
            problems.append("%s: %d failure lines, the engine's trial had %d; first apart: %s" %
                            (what, len(mine), len(engine), shown(", ".join(sorted(set(mine) ^ set(engine))[:3]))))
        for pair in same_reasons(mine, engine):
            problems.append("%s: reasons disagree: %s" % (what, pair))
    print("console save: " + " / ".join(saved_totals))
    print("console check: " + " / ".join(check_totals))
    print("console restore: " + " / ".join(restore_totals))
    print("console failure lines: save %d, check %d, restore %d" % (len(saved_failures), len(checked), len(restored)))
    print("console mismatches: %d" % len(problems))
    for problem in problems:
        print("mismatch: " + problem)
    return 1 if problems else 0


def engine_counts(report):
    counts = {}
    with open(report, encoding="utf-8", errors="surrogateescape") as file:
        for line in file:
            match = re.match(r"^([^:]+): (\d+)$", line.rstrip("\n"))
            if match:
                counts[match.group(1)] = int(match.group(2))
    return counts


COMMANDS = {"state": state, "link-targets": link_targets, "oracle": oracle, "compare": compare,
            "expected": compare_expected, "same": compare_same, "names": names, "renamed": renamed,
            "console": console}


def main(argv):
    sys.stdout.reconfigure(errors="backslashreplace")
    command, args = argv[1], argv[2:]
    if command not in COMMANDS:
        sys.exit("unknown command " + command)
    return COMMANDS[command](*args) or 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
