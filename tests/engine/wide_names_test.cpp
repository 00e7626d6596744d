// Names the ANSI code page cannot hold, kept in lines of their own in UTF-8,
// and names that end in a dot or a space: the passes reach each item by its
// exact name, with every rule the other entries get, and refuse bytes that
// do not convert exactly before anything is renamed.
#include <doctest.h>

#include "fixture.h"
#include "win/code_page.h"

using namespace fixture;

namespace {

using Kind = RenameOutcome::Kind;

// A "Dir8" or "File8" line for the item at `directory`\`name`.
std::string Line8(const char* kind, const std::wstring& directory, const std::wstring& name) {
    // The fields are long name, short name and directory, parted by tabs. The short name is read
    // from the disk, so the item must exist under its long name when the line is built.
    return std::string(kind) + "8\t" + Utf8(name) + "\t" + Utf8(ShortNameOf(directory + L"\\" + name)) + "\t" +
           Utf8(directory) + "\n";
}

Renames RunOn(ObservedEngine& observed, void (NameBackup::*pass)()) { return observed.RenamesOf(pass); }

}  // namespace

TEST_CASE("the conversions take the code page and refuse what does not convert exactly") {
    struct ToCase {
        const char* what;
        unsigned codePage;
        std::string bytes;
        bool exact;
    };
    // The bad rows fail for different reasons: 82 opens a two-byte character in 932 and C3 one in
    // UTF-8, with nothing following; C0 AF spells U+002F, which has a one-byte form; ED A0 80
    // would decode to U+D800, half of a surrogate pair.
    const ToCase toWide[] = {
        {"a lone lead byte at the end (932)", 932, "abc\x82", false},
        {"a whole double-byte character (932)", 932, "abc\x82\xA0", true},
        {"UTF-8 cut in the middle of a character", fs::kUtf8CodePage, "caf\xC3", false},
        {"UTF-8 in an overlong form", fs::kUtf8CodePage, "\xC0\xAF", false},
        {"UTF-8 of a surrogate", fs::kUtf8CodePage, "\xED\xA0\x80", false},
        {"UTF-8 of Polish and an emoji", fs::kUtf8CodePage, u8"Łódź 😀", true},
        {"Cyrillic in the ANSI code page", fs::kAnsiCodePage, "Отчёт за год.txt", true},
    };
    for (const ToCase& c : toWide) {
        CAPTURE(std::string(c.what));
        std::wstring wide;
        CHECK(fs::ToWide(c.codePage, c.bytes, wide) == c.exact);
    }
    struct FromCase {
        const char* what;
        unsigned codePage;
        std::wstring wide;
        bool exact;
        std::string bytes;  // what the bytes hold, exact or not
    };
    // A best fit would turn é into e, and the fullwidth backslash into a real one, so that a
    // single name became the path up\.. instead. The "?" cannot occur in a Windows file name, so
    // the shown form matches no other item.
    const FromCase fromWide[] = {
        {"a letter 1251 lacks shows as ?, never as its best fit", fs::kAnsiCodePage, L"caf\u00e9", false, "caf?"},
        {"a fullwidth backslash is no separator", fs::kAnsiCodePage, L"up\uff3c..", false, "up?.."},
        {"a lone surrogate in UTF-8", fs::kUtf8CodePage, L"a\xD800", false, ""},
        {"Cyrillic in the ANSI code page", fs::kAnsiCodePage, L"\u0401\u0436", true, "Ёж"},
    };
    for (const FromCase& c : fromWide) {
        CAPTURE(std::string(c.what));
        std::string bytes;
        CHECK(fs::FromWide(c.codePage, c.wide, bytes) == c.exact);
        // A row without expected bytes tests the verdict alone.
        if (!c.bytes.empty()) CHECK(bytes == c.bytes);
    }
}

// The window shows a path in its boxes by its own layer's conversion, the
// engine holds the ANSI form of a root or a backup file by its own: the
// two must be the same bytes, exact where the code page holds the text and
// with "?" for what it lacks, never a best fit.
TEST_CASE("the window's and the engine's ANSI forms of a text are the same bytes") {
    // In the last row the literal is split because a hex escape takes as many hex digits as
    // follow, and the b would be read as one of them.
    const struct {
        const char* what;
        std::wstring wide;
    } cases[] = {
        {"empty", L""},
        {"plain ASCII", L"Program Files\\readme.txt"},
        {"Cyrillic and the signs 1251 has", L"\u041e\u0442\u0447\u0451\u0442 \u2116 5 \u20ac \u00ab\u00bb.txt"},
        {"control characters", L"tab\there\r\nbell\x07 del\x7f"},
        {"a C1 control 1251 leaves unassigned", L"x\x98y"},
        {"a letter 1251 lacks, best-fit bait", L"caf\u00e9"},
        {"Polish letters", L"\u0141\u00f3d\u017a"},
        {"a fullwidth backslash", L"up\uff3c.."},
        {"an ideograph", L"\u6587\u4ef6"},
        {"an emoji", L"\U0001F600 smile"},
        {"a lone surrogate", L"a\xD800" L"b"},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.what));
        std::string engine;
        // The result is ignored on purpose: inexact rows belong to the comparison, and the bytes
        // are filled in for them as well.
        fs::FromWide(fs::kAnsiCodePage, c.wide, engine);
        CHECK(win::ToShownAnsi(c.wide) == engine);
    }
}

TEST_CASE("entries in UTF-8 lines are spoiled, checked and restored by every rule, under a root in UTF-8") {
    // This tree is not made by the test but found ready, so the final comparison also shows that
    // it is left as it was. The snapshots take in the folder above `tree`, where a rename that
    // escaped would be seen.
    const std::wstring top = Wide(LinuxTree("wide-names"));
    const std::wstring tree = top + L"\\tree";
    const auto before = Snapshot(LinuxTree("wide-names"));
    const std::wstring unicodeDir = L"\u00dcn\u00efc\u00f6d\u00e9 dir long";
    // With its fullwidth backslashes read as separators this name would climb two folders and land
    // outside the tree. It has to be handled as one plain folder name.
    const std::wstring escapingDir = L"up\uff3c..\uff3c..\uff3coutside long folder";
    // The lines are built before the spoil, since Line8 needs the long names on disk. They come to
    // three folders and ten files: seven named in the loop, two inside the folders and the refused
    // one with the control character.
    std::string lines = Line8("Dir", tree, unicodeDir) + Line8("Dir", tree, escapingDir) +
                        Line8("Dir", tree, L"up\uff3c..\uff3c..");
    for (const wchar_t* name : {L"caf\u00e9 au lait.txt", L"\u0141\u00f3d\u017a city.txt", L"\uff02quoted\uff02 long.txt",
                                L"slash\uff0fname long.txt", L"colon\uff1aname long.txt",
                                L"\u6587\u4ef6 long name.txt", L"\U0001F600 smile long.txt"})
        lines += Line8("File", tree, name);
    lines += Line8("File", tree + L"\\" + unicodeDir, L"Inside Unicode Dir.txt");
    lines += Line8("File", tree + L"\\" + escapingDir, L"Inside Escaping Folder.txt");
    // A control character stays refused, in UTF-8 as in ANSI.
    lines += "File8\tbell\x07name long.txt\tBELL~1.TXT\t" + Utf8(tree) + "\n";
    // The ANSI root names no folder: the root in UTF-8 stands in for it.
    TempDir files;
    WriteFile(files / "wide.bkp", "Info\t\t\t\nInfo\tRoot\tC:\\nowhere\t\nInfo\tRoot8\t" + Utf8(tree) + "\t\n" + lines);
    ObservedEngine observed;
    observed.Load(files / "wide.bkp");
    REQUIRE(observed.engine.GetEntryCount(false) == 3);
    REQUIRE(observed.engine.GetEntryCount(true) == 10);
    // Entries are marked as UTF-8 one by one, and the mark has to be set for files and folders
    // alike.
    CHECK(observed.engine.GetEntry(true, 0).utf8);
    CHECK(observed.engine.GetEntry(false, 0).utf8);

    const Renames spoil = RunOn(observed, &NameBackup::Spoil);
    // Three folders and ten files make 13 outcomes. The one with the control character is refused,
    // which leaves the 12 renames counted below.
    REQUIRE(spoil.outcomes.size() == 13);
    int renamed = 0;
    for (std::size_t i = 0; i < spoil.outcomes.size(); ++i) {
        CAPTURE(spoil.texts[i]);
        if (spoil.texts[i].find("bell") != std::string::npos)
            CHECK(spoil.outcomes[i].reason == Reason::UnsafeName);
        else
            CHECK(spoil.outcomes[i].kind == Kind::Renamed);
        renamed += spoil.outcomes[i].kind == Kind::Renamed;
    }
    CHECK(renamed == 12);
    const auto spoiled = Snapshot(LinuxTree("wide-names"));
    CHECK(spoiled != before);

    // The check runs on the spoiled tree just before the restore, so both judge the same state.
    const Renames check = RunOn(observed, &NameBackup::Check);
    const Renames restore = RunOn(observed, &NameBackup::Restore);
    REQUIRE(check.outcomes.size() == restore.outcomes.size());
    for (std::size_t i = 0; i < restore.outcomes.size(); ++i) {
        CAPTURE(restore.texts[i]);
        CHECK(check.texts[i] == restore.texts[i]);
        // A rename done must have been foreseen as WouldRename; other outcomes, such as the
        // refusal of the control character, must be the same in both passes.
        CHECK(check.outcomes[i].kind == (restore.outcomes[i].kind == Kind::Renamed ? Kind::WouldRename
                                                                                      : restore.outcomes[i].kind));
    }
    CHECK(Snapshot(LinuxTree("wide-names")) == before);
}

TEST_CASE("bytes that do not convert exactly are refused by every pass before anything is renamed") {
    TempDir tree, files;
    WriteFile(tree / "Plain Long Name.txt", "plain");
    const std::wstring root = Wide(tree.Path());
    // The rows below reuse this real root and alias, so without the damaged bytes the entry would
    // be valid and the refusal can be put down to them.
    const std::string alias = Utf8(ShortNameOf(root + L"\\Plain Long Name.txt"));
    const std::string good = "File8\tPlain Long Name.txt\t" + alias + "\t" + Utf8(root) + "\n";
    struct Case {
        const char* what;
        std::string line;
    };
    // The rows damage one field each, in the order of the line: long name, short name, directory.
    // A pass that converted just some of the fields exactly would let a row through.
    const Case cases[] = {
        {"a long name cut in the middle of a character", "File8\tPlain Long Name.txt\xC3\t" + alias + "\t" + Utf8(root) + "\n"},
        {"a short name in an overlong form", "File8\tPlain Long Name.txt\t\xC0\xAF" + alias + "\t" + Utf8(root) + "\n"},
        {"a directory holding a surrogate", "File8\tPlain Long Name.txt\t" + alias + "\t" + Utf8(root) + "\xED\xA0\x80\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        const auto before = Snapshot(tree.Path());
        WriteFile(files / "bad.bkp", BackupBytes(tree.Path(), c.line));
        ObservedEngine observed;
        observed.Load(files / "bad.bkp");
        // The spoil goes first, on an intact tree where the plain name could really be renamed.
        // The refusal must come with the same reason in the three passes, though the check renames
        // nothing anyway.
        for (auto pass : {&NameBackup::Spoil, &NameBackup::Check, &NameBackup::Restore}) {
            const Renames renames = observed.RenamesOf(pass);
            REQUIRE(renames.outcomes.size() == 1);
            CHECK(renames.outcomes[0].reason == Reason::OutsideCodePage);
        }
        CHECK(Snapshot(tree.Path()) == before);
    }
    // The same entry with sound bytes is renamed: the table tests the bytes.
    WriteFile(files / "good.bkp", BackupBytes(tree.Path(), good));
    ObservedEngine observed;
    observed.Load(files / "good.bkp");
    const Renames spoil = observed.RenamesOf(&NameBackup::Spoil);
    REQUIRE(spoil.outcomes.size() == 1);
    CHECK(spoil.outcomes[0].kind == Kind::Renamed);
}

TEST_CASE("names that end in a dot or a space keep them; one beside its twin without them is refused") {
    TempDir top, files;
    const std::wstring root = Wide(top.Path());
    const std::wstring folder = root + L"\\Trailing Dot Folder.";
    REQUIRE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    // The twins differ by the final dot alone. CREATE_NEW fails on an existing file, so making
    // both proves that they are two items.
    for (const std::wstring& file : {folder + L"\\Inner Space Name.txt ", root + L"\\Twin Long Name.",
                                     root + L"\\Twin Long Name"}) {
        HANDLE made = CreateFileW((L"\\\\?\\" + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        REQUIRE(made != INVALID_HANDLE_VALUE);
        CloseHandle(made);
    }
    // Only the twin with the dot gets a line; the other is on disk but not in the backup, and its
    // presence is what makes the entry ambiguous.
    const std::string lines = Line8("Dir", root, L"Trailing Dot Folder.") +
                              Line8("File", folder, L"Inner Space Name.txt ") + Line8("File", root, L"Twin Long Name.");
    WriteFile(files / "dots.bkp", BackupBytes(top.Path(), lines));
    const auto before = Snapshot(top.Path());
    ObservedEngine observed;
    observed.Load(files / "dots.bkp");
    const Renames spoil = observed.RenamesOf(&NameBackup::Spoil);
    REQUIRE(spoil.outcomes.size() == 3);
    for (std::size_t i = 0; i < spoil.outcomes.size(); ++i) {
        CAPTURE(spoil.texts[i]);
        if (spoil.texts[i].find("Twin") != std::string::npos)
            CHECK(spoil.outcomes[i].reason == Reason::Ambiguous);
        else
            CHECK(spoil.outcomes[i].kind == Kind::Renamed);
    }
    CHECK(Snapshot(top.Path()) != before);
    // The refused twin kept its long name through the spoil, so the restore finds it in place,
    // while the folder and the file inside it are renamed back.
    const Renames restore = observed.RenamesOf(&NameBackup::Restore);
    for (std::size_t i = 0; i < restore.outcomes.size(); ++i) {
        CAPTURE(restore.texts[i]);
        if (restore.texts[i].find("Twin") != std::string::npos)
            CHECK(restore.outcomes[i].kind == Kind::AlreadyInPlace);
        else
            CHECK(restore.outcomes[i].kind == Kind::Renamed);
    }
    CHECK(Snapshot(top.Path()) == before);
}
