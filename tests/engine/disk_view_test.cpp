// The rename passes' view of the disk: a directory it has handed out stays
// readable for the attempt that holds it, however it is forgotten, and one
// it could not list answers every lookup with nothing.
#include <doctest.h>

#include <functional>

#include "engine/disk_view.h"
#include "fixture.h"

using namespace fixture;

namespace {

// LocateDirectory fills location through the reference and returns an error that tests false on
// success; a failure ends the test case.
fs::Location LocationOf(const std::wstring& path) {
    fs::Location location;
    REQUIRE_FALSE(fs::LocateDirectory(path, location));
    return location;
}

}  // namespace

TEST_CASE("a directory the view forgets stays readable until the forgotten ones are released") {
    TempDir tree;
    MakeDir(tree / "Held Long Folder");
    WriteFile(tree / "Held Long Folder\\Inside Long Name.txt", "x");
    MakeDir(tree / "Other Long Folder");
    const std::wstring top = Wide(tree.Path()), held = Wide(tree / "Held Long Folder"),
                       other = Wide(tree / "Other Long Folder");
    // The second way names only the parent, yet the directory held below it must be forgotten too.
    const struct {
        const char* what;
        std::function<void(DiskView&)> forget;
    } ways[] = {
        {"the directory itself", [&](DiskView& view) { view.Forget(LocationOf(held)); }},
        {"the directory above it", [&](DiskView& view) { view.Forget(LocationOf(top)); }},
        {"everything", [](DiskView& view) { view.ForgetAll(); }},
    };
    const fs::CaseFold fold;
    for (const auto& way : ways) {
        CAPTURE(way.what);
        // A new view for each way, so that nothing forgotten earlier affects the next.
        DiskView view(fold);
        view.Directory(top, LocationOf(top));
        // This reference is kept across the forgetting, as a rename attempt would keep it; the
        // checks below read through it.
        DirectoryState& state = view.Directory(held, LocationOf(held));
        REQUIRE(state.FindExact(L"Inside Long Name.txt") >= 0);
        const unsigned generation = view.Generation();
        way.forget(view);
        // The generation number has to show that something was forgotten.
        CHECK(view.Generation() != generation);
        // Directories listed afterwards, the forgotten one among them, are
        // new ones: the view lists it afresh.
        const DirectoryState& next = view.Directory(other, LocationOf(other));
        const DirectoryState& again = view.Directory(held, LocationOf(held));
        // Different addresses show that the held object was not reused for a new listing, which
        // would have changed it under its holder.
        CHECK(&next != &state);
        CHECK(&again != &state);
        CHECK(state.path == held);
        CHECK(state.FindExact(L"Inside Long Name.txt") >= 0);
        CHECK(again.FindExact(L"Inside Long Name.txt") >= 0);
        // From here on state may refer to a destroyed object, so it is not touched again. The
        // fresh listing must survive the release at the same address.
        view.ReleaseForgotten();
        CHECK(&view.Directory(held, LocationOf(held)) == &again);
    }
}

TEST_CASE("a directory the view could not list finds nothing by any name") {
    TempDir tree;
    const std::wstring missing = Wide(tree / "Missing Long Folder");
    const fs::CaseFold fold;
    DiskView view(fold);
    // A missing directory cannot be located itself, so its location is put together from its
    // parent's and its name.
    const DirectoryState& state = view.Directory(missing, fs::Append(LocationOf(Wide(tree.Path())), L"Missing Long Folder"));
    CHECK_FALSE(state.Listed());
    CHECK(state.listError.kind == fs::ErrorKind::NotFound);
    CHECK(state.items.empty());
    // An empty name, a long name and one shaped like an alias: each lookup must miss with kNoItem.
    for (const wchar_t* name : {L"", L"Anything Long.txt", L"ANYT~1.TXT"}) {
        CHECK(state.FindExact(name) == kNoItem);
        CHECK(state.FindOwnName(name) == kNoItem);
        CHECK(state.FindAlias(name) == kNoItem);
        CHECK_FALSE(state.NameTakenByOther(name, kNoItem));
    }
}
