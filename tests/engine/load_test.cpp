// Loading backup files: the reading rules, the callbacks and the model.
#include <doctest.h>

#include "fixture.h"

using namespace fixture;

namespace {

struct LoadedModel {
    std::string rootDir;
    bool includeSubdirs;
    std::vector<std::string> entries;  // "dir long|short|directory" / "file ..."
};

LoadedModel LoadBytes(const std::string& bytes, const std::string& rootBefore = "before",
                      bool subdirsBefore = true) {
    TempDir dir;
    WriteFile(dir / "in.bkp", bytes);
    ObservedEngine observed;
    auto& [engine, owner] = observed;
    // A save of an empty tree sets the flag; the root is set directly.
    engine.SetRootDir(dir / "empty");
    MakeDir(dir / "empty");
    engine.SetBackupPath(dir / "scratch.bkp");
    engine.Save(subdirsBefore);
    engine.SetRootDir(rootBefore);
    engine.SetBackupPath(dir / "in.bkp");
    owner.events.clear();
    engine.Load();
    LoadedModel model{engine.GetRootDir(), engine.GetIncludeSubdirs(), {}};
    for (const std::string& text : owner.Texts())
        if (text.rfind("loaded ", 0) == 0) model.entries.push_back(text.substr(7));
    return model;
}

}  // namespace

TEST_CASE("the reading rules") {
    const std::string header = "Info\t\t\t\nInfo\tRoot\tc:\\Data\t\nInfo\tSubDir\t1\t\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string root;
        bool subdirs;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"empty file", "", "before", true, {}},
        {"no LF at all", "File\ta\tb\tc", "before", true, {}},
        {"header only", header, "c:\\Data", true, {}},
        {"the first line is never read", "File\tLost Entry\tLOST~1\tc:\\x\nFile\tKept Entry\tKEPT~1\tc:\\x\n",
         "before", true, {"file Kept Entry|KEPT~1|c:\\x"}},
        {"CR stays at the end of field 4", "x\r\nDir\tLong Dir\tLONG~1\tc:\\x\r\n", "before", true,
         {"dir Long Dir|LONG~1|c:\\x\r"}},
        {"a last line without LF is read whole", "x\nFile\tLast Item\tLAST~1\tc:\\end", "before", true,
         {"file Last Item|LAST~1|c:\\end"}},
        {"field 4 keeps further TABs", "x\nFile\ta\tb\tc:\\d\textra\tmore\n", "before", true,
         {"file a|b|c:\\d\textra\tmore"}},
        {"kind words compare with case", "x\nfile\ta\tb\tc\nDIR\ta\tb\tc\ninfo\tRoot\tz\t\n", "before", true, {}},
        {"SubDir 0 is false", "x\nInfo\tSubDir\t0\t\n", "before", false, {}},
        {"SubDir other word is false", "x\nInfo\tSubDir\tyes\t\n", "before", false, {}},
        {"SubDir empty is false", "x\nInfo\tSubDir\t\t\n", "before", false, {}},
        {"SubDir 1 is true", "x\nInfo\tSubDir\t1\t\n", "before", true, {}},
        {"an empty Root is taken", "x\nInfo\tRoot\t\t\n", "", true, {}},
        {"a later Root overrides", "x\nInfo\tRoot\tc:\\one\t\nInfo\tRoot\tc:\\two\t\n", "c:\\two", true, {}},
        {"empty lines have no effect", "x\n\n\nFile\ta\tb\tc\n\n", "before", true, {"file a|b|c"}},
        {"fewer than three TABs", "x\nFile\tonly\nDir\n", "before", true, {"file only||", "dir ||"}},
        {"entries keep file order and are not validated",
         "x\nDir\t..\\up\t\tc:\\a\nFile\tdup\tDUP\tc:\\a\nFile\tdup\tDUP\tc:\\a\n", "before", true,
         {"dir ..\\up||c:\\a", "file dup|DUP|c:\\a", "file dup|DUP|c:\\a"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        LoadedModel model = LoadBytes(c.bytes, "before", true);
        CHECK(model.rootDir == c.root);
        CHECK(model.includeSubdirs == c.subdirs);
        CHECK(model.entries == c.entries);
    }
}

TEST_CASE("a missing Root or SubDir keeps what the engine had") {
    LoadedModel model = LoadBytes("x\nFile\ta\tb\tc\n", "c:\\Kept", false);
    CHECK(model.rootDir == "c:\\Kept");
    CHECK_FALSE(model.includeSubdirs);
}

TEST_CASE("a line of several thousand bytes and lines across block boundaries are read whole") {
    std::string longName(5000, 'L');
    std::string bytes = "x\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        std::string name = "Item " + std::to_string(i);
        bytes += "File\t" + name + "\tITEM~" + std::to_string(i) + "\tc:\\d\n";
        expected.push_back("file " + name + "|ITEM~" + std::to_string(i) + "|c:\\d");
    }
    bytes += "Dir\t" + longName + "\tLLLL~1\tc:\\d\n";
    expected.push_back("dir " + longName + "|LLLL~1|c:\\d");
    CHECK(LoadBytes(bytes).entries == expected);
}

TEST_CASE_FIXTURE(ObservedEngine, "loading reports each entry before it enters the model") {
    TempDir dir;
    WriteFile(dir / "in.bkp", "x\nDir\tA Dir\tADIR~1\tc:\\\nFile\tA File\tAFIL~1\tc:\\\nFile\tB\tB~1\tc:\\\n");
    Load(dir / "in.bkp");
    REQUIRE(owner.events.size() == 5);
    CHECK(owner.events[0].text == "load started");
    CHECK(owner.events[1].dirCount == 0);
    CHECK(owner.events[1].fileCount == 0);
    CHECK(owner.events[2].dirCount == 1);
    CHECK(owner.events[2].fileCount == 0);
    CHECK(owner.events[3].fileCount == 1);
    CHECK(owner.events[4].text == "load finished");
    CHECK(owner.events[4].dirCount == 1);
    CHECK(owner.events[4].fileCount == 2);

    SUBCASE("loading twice gives the same model") {
        owner.events.clear();
        engine.Load();
        CHECK(owner.events.size() == 5);
        CHECK(engine.GetFileCount() == 2);
        CHECK(engine.GetDirCount() == 1);
    }
    SUBCASE("Reset empties the model, so a restore reports nothing") {
        engine.Reset();
        owner.events.clear();
        engine.Restore();
        CHECK(owner.events.empty());
        CHECK(engine.GetRootDir() == "c:\\");
        CHECK(engine.GetBackupPath() == "Save.bkp");
    }
}

TEST_CASE_FIXTURE(ObservedEngine, "a backup file that cannot be opened loads nothing and says so to nobody") {
    TempDir dir;
    engine.SetRootDir("c:\\Before");
    Load(dir / "missing.bkp");
    CHECK(owner.Texts() == std::vector<std::string>{"load started", "load finished"});
    CHECK(engine.GetRootDir() == "c:\\Before");
    CHECK(engine.GetFileCount() + engine.GetDirCount() == 0);
}

TEST_CASE_FIXTURE(ObservedEngine, "what a save writes loads back into the same model") {
    TempDir tree, out;
    MakeDir(tree / "Long Folder");
    WriteFile(tree / "Long Folder\\Long File Name.txt", "a");
    WriteFile(tree / "Отчёт.txt", "b");
    CheckAliasesDistinct(tree.Path());
    Save(tree.Path(), out / "round.bkp", true);
    std::vector<std::string> saved;
    for (const std::string& t : owner.Texts()) {
        if (t.rfind("dir ", 0) == 0 || t.rfind("file ", 0) == 0) {
            if (t.substr(t.size() - 2) != "|1") continue;
            std::string body = t.substr(t.find(' ') + 1);
            body = body.substr(0, body.rfind('|'));  // drop recorded
            body = body.substr(0, body.rfind('|'));  // drop the full path
            saved.push_back(t.substr(0, t.find(' ')) + " " + body);
        }
    }
    engine.Reset();
    engine.SetBackupPath(out / "round.bkp");
    owner.events.clear();
    engine.Load();
    std::vector<std::string> loaded;
    for (const std::string& t : owner.TextsStartingWith("loaded ")) loaded.push_back(t.substr(7));
    CHECK(loaded == saved);
    CHECK(saved.size() == 3);
    CHECK(engine.GetRootDir() == tree.Path());
    CHECK(engine.GetIncludeSubdirs());
    CHECK(engine.GetDirCount() == 1);
    CHECK(engine.GetFileCount() == 2);
}
