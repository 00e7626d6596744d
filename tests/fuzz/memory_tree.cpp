// The tree every input starts from. Its paths are what the seeds name:
//   C:\Tree                  the usual Root, with long names, a spoiled
//                            name, shared aliases, links and odd items
//   C:\Outside               outside every Root under C:\Tree; the current
//                            directory, and the target of two links
//   C:\Tree Sibling          a path that starts with "C:\Tree" and is not in it
#include "memory_disk.h"

namespace memory_disk {

void Rebuild() {
    Clear();
    const int drive = Add(kNone, "", true);
    const int tree = Add(drive, "Tree", true);

    const int programFiles = Add(tree, "Program Files", true);
    Add(programFiles, "Annual Report.doc", false);
    const int deep = Add(programFiles, "Deep Folder", true);
    const int deeper = Add(deep, "Deeper Still", true);
    Add(deeper, "Inner File Name.txt", false);

    // Spoiled before: it bears what a backup file records as its short name;
    // another file bears the alias it gets back with its long name.
    Add(tree, "LONG~QQQ.TXT", false);
    Add(tree, AliasFor("Long Lost Name.txt"), false);
    // Two names that share one alias, and a case-only pair, which shares one
    // by nature.
    const int report = Add(tree, "Report 0001 long.txt", false);
    At(Add(tree, "Report 0002 long.txt", false)).alias = At(report).alias;
    Add(tree, "readme.html", false);
    Add(tree, "README.html", false);
    const int readme = Add(tree, "readme.txt", false);
    // A file whose own name is a directory's alias.
    const int photos = Add(tree, "Summer Photos", true);
    Add(photos, "Beach.jpg", false);
    Add(tree, At(photos).alias, false);
    Add(tree, "\xCE\xF2\xF7\xB8\xF2 \xE7\xE0 \xE3\xEE\xE4.txt", false);  // "Отчёт за год.txt", code page 1251
    // A name the code page cannot hold: listed with "?", reachable only by
    // its alias.
    At(Add(tree, "Caf? Menu.txt", false)).exact = false;
    At(Add(tree, "Locked Report.txt", false)).locked = true;
    const int privateFolder = Add(tree, "Private Folder", true);
    At(privateFolder).unlistable = true;
    Add(privateFolder, "Hidden Plan.txt", false);
    const int carriage = Add(tree, "Carriage\rReturn", true);
    Add(carriage, "Inside Carriage.txt", false);

    const int outside = Add(drive, "Outside", true);
    const int secret = Add(outside, "Secret File.txt", false);
    Add(outside, "Outside Folder", true);
    const int sibling = Add(drive, "Tree Sibling", true);
    Add(sibling, "Sibling File.txt", false);

    // Links to a directory outside and inside, and to a file outside and inside.
    At(Add(tree, "Outer Link", true)).linkTo = outside;
    At(Add(tree, "Inner Link", true)).linkTo = programFiles;
    At(Add(tree, "File Link.txt", false)).linkTo = secret;
    At(Add(tree, "Sibling Link.txt", false)).linkTo = readme;
}

}  // namespace memory_disk
