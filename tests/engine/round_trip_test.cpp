// Property: on generated trees, save -> spoil -> restore gives back exactly
// the original names and bytes, and extra passes change nothing.
#include <doctest.h>

#include <random>

#include "fixture.h"

using namespace fixture;

namespace {

// Long names of many shapes; the first four letters differ within a
// directory, so Wine's aliases cannot collide.
std::string GeneratedName(std::mt19937& random, int index, bool isFile) {
    static const char* const words[] = {"Report", "Отчёт", "my.notes", "Data Set", "Итоги года", "a b", "Long"};
    std::string prefix;
    // The index in base 26, lowest digit first: 0 gives AAAA, 1 gives BAAA, 27 gives BBAA.
    // Distinct indices below 26^4 give distinct prefixes.
    for (int i = 0, n = index; i < 4; ++i, n /= 26) prefix += static_cast<char>('A' + n % 26);
    std::string name = prefix + " " + words[random() % 7];
    if (random() % 3 == 0) name += " " + std::to_string(random() % 1000);
    if (isFile) name += random() % 2 ? ".txt" : ".document";
    return name;
}

// Files take the indices from 0 and directories the ones after them, so the two kinds never share
// a prefix within one directory. Depth 0 makes no directories, which ends the recursion.
void Generate(std::mt19937& random, const std::string& dir, int depth) {
    int files = static_cast<int>(random() % 5);
    int dirs = depth > 0 ? static_cast<int>(random() % 4) : 0;
    for (int i = 0; i < files + dirs; ++i) {
        bool isFile = i < files;
        std::string path = dir + "\\" + GeneratedName(random, i, isFile);
        if (isFile) {
            WriteFile(path, std::string(random() % 64, static_cast<char>('a' + random() % 26)));
        } else {
            MakeDir(path);
            Generate(random, path, depth - 1);
        }
    }
}

}  // namespace

TEST_CASE("round trips on generated trees") {
    const unsigned baseSeed = 20261220;
    for (unsigned round = 0; round < 12; ++round) {
        const unsigned seed = baseSeed + round;
        CAPTURE(seed);
        // mt19937 yields the same sequence for the same seed, so the seed captured above is enough
        // to rebuild the tree of a failed round.
        std::mt19937 random(seed);
        TempDir tree, out;
        Generate(random, tree.Path(), 1 + static_cast<int>(random() % 3));
        CheckAliasesDistinct(tree.Path());
        const auto original = Snapshot(tree.Path());

        ObservedEngine observed;
        TestEngine& engine = observed.engine;
        observed.Save(tree.Path(), out / "round.bkp", true);
        // Reset comes before the load so that the passes below work from the file's entries, not
        // from what the save left in the engine.
        engine.Reset();
        observed.Load(out / "round.bkp");

        engine.Restore();
        CHECK(Snapshot(tree.Path()) == original);  // restore on an intact tree changes nothing

        engine.Spoil();
        const auto spoiled = Snapshot(tree.Path());
        CHECK(spoiled.size() == original.size());
        engine.Restore();
        CHECK(Snapshot(tree.Path()) == original);

        engine.Spoil();
        engine.Spoil();
        // A spoil after a restore must land on the same names as the first spoil did, and a
        // repeated one must leave them there.
        CHECK(Snapshot(tree.Path()) == spoiled);
        engine.Restore();
        engine.Restore();
        CHECK(Snapshot(tree.Path()) == original);
    }
}
