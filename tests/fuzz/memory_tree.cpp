// The tree every input starts from. Its paths are what the seeds name:
//   C:\Tree                  the usual Root, with long names, a spoiled
//                            name, shared aliases, links and odd items
//   C:\Outside               outside every Root under C:\Tree; the current
//                            directory, and the target of two links
//   C:\Tree Sibling          a path that starts with "C:\Tree" and is not in it
//   D:\Tree                  the same path on another drive, which a link
//                            in C:\Tree points into
#include "engine/temporary_name.h"
#include "memory_disk.h"

namespace memory_disk {

void Rebuild() {
    Clear();
    const int drive = Add(kNone, L"", true);
    const int second = Add(kNone, L"", true);
    const int tree = Add(drive, L"Tree", true);

    const int programFiles = Add(tree, L"Program Files", true);
    Add(programFiles, L"Annual Report.doc", false);
    const int deep = Add(programFiles, L"Deep Folder", true);
    const int deeper = Add(deep, L"Deeper Still", true);
    Add(deeper, L"Inner File Name.txt", false);

    // Spoiled before: it bears what a backup file records as its short name;
    // another file bears the alias it gets back with its long name.
    Add(tree, L"LONG~QQQ.TXT", false);
    Add(tree, AliasFor(L"Long Lost Name.txt"), false);
    // Two names that share one alias, and a case-only pair, which shares one
    // by nature.
    const int report = Add(tree, L"Report 0001 long.txt", false);
    At(Add(tree, L"Report 0002 long.txt", false)).alias = At(report).alias;
    Add(tree, L"readme.html", false);
    Add(tree, L"README.html", false);
    const int readme = Add(tree, L"readme.txt", false);
    // A file whose own name is a directory's alias.
    const int photos = Add(tree, L"Summer Photos", true);
    Add(photos, L"Beach.jpg", false);
    Add(tree, At(photos).alias, false);
    Add(tree, L"Отчёт за год.txt", false);
    // Names the ANSI code page cannot hold: only lines in UTF-8 name them.
    Add(tree, L"Caf\u00e9 Menu.txt", false);
    const int polish = Add(tree, L"\u0141\u00f3d\u017a Folder", true);
    Add(polish, L"\u0141\u00f3d\u017a Inner.txt", false);
    // A name that ends in a dot, and one whose twin without it is there too.
    Add(tree, L"Trailing Dot Name.", false);
    Add(tree, L"Twin Name.", false);
    Add(tree, L"Twin Name", false);
    // Two folders whose names differ only in case, each with a file of one name.
    const int caseUpper = Add(tree, L"Case Folder Long", true);
    Add(caseUpper, L"Inner Long Name.txt", false);
    const int caseLower = Add(tree, L"case folder long", true);
    Add(caseLower, L"Inner Long Name.txt", false);
    At(Add(tree, L"Locked Report.txt", false)).locked = true;
    const int privateFolder = Add(tree, L"Private Folder", true);
    At(privateFolder).unlistable = true;
    Add(privateFolder, L"Hidden Plan.txt", false);
    const int carriage = Add(tree, L"Carriage\rReturn", true);
    Add(carriage, L"Inside Carriage.txt", false);
    // Faults of other systems and odd moments: a rename that reports success
    // and leaves the old name, and items that refuse names.
    At(Add(tree, L"Tunneling Long Name.txt", false)).keepsOldName = true;
    const int refusing = Add(tree, L"Refusing Short Name.txt", false);
    At(refusing).refusedNames = {At(refusing).alias};
    const int stuck = Add(tree, L"Stuck Long Name.txt", false);
    At(stuck).refusedNames = {At(stuck).alias, At(stuck).name};

    // Left under their temporary names by a pass that was killed: a file, and
    // a folder with a file inside.
    Add(tree, TemporaryName(L"", L"Left Behind Name.txt", 0), false);
    const int leftFolder = Add(tree, TemporaryName(L"", L"Left Behind Folder", 0), true);
    Add(leftFolder, L"Inside Left Folder.txt", false);

    const int outside = Add(drive, L"Outside", true);
    const int secret = Add(outside, L"Secret File.txt", false);
    Add(outside, L"Outside Folder", true);
    const int sibling = Add(drive, L"Tree Sibling", true);
    Add(sibling, L"Sibling File.txt", false);
    const int otherTree = Add(second, L"Tree", true);
    const int twin = Add(otherTree, L"Twin Drive File.txt", false);

    // Links to a directory outside and inside, and to a file outside and
    // inside; to a file at the same path on the other drive; and one that
    // opens as itself and lists as a link, as on Windows.
    At(Add(tree, L"Outer Link", true)).linkTo = outside;
    At(Add(tree, L"Inner Link", true)).linkTo = programFiles;
    At(Add(tree, L"File Link.txt", false)).linkTo = secret;
    At(Add(tree, L"Sibling Link.txt", false)).linkTo = readme;
    At(Add(tree, L"Twin Drive File.txt", false)).linkTo = twin;
    const int itself = Add(tree, L"Windows Link.txt", false);
    At(itself).linkTo = secret;
    At(itself).opensAsItself = true;
}

}  // namespace memory_disk
