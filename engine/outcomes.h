#pragma once
// What became of an entry the engine handled: a rename's outcome and the
// reason of a failure, and the items a save could not record.
#include <cstdint>
#include <string>

enum class Reason : std::uint8_t {
    None,
    NotFound,        // not under its short name (restore) or its long name (spoil)
    OtherItem,       // the item under the short name bears another name
    NameTaken,       // the name to give is another item's
    AccessDenied,
    InUse,           // another program holds it open
    OutsideRoot,     // the entry's directory is not in the backup file's tree
    UnsafeName,      // a name or directory the engine will not hand to the system
    Ambiguous,       // two entries of one directory share the short name, or two items one name
    Link,            // the item, or a directory on its way, is a link
    Unreachable,     // a path the platform cannot reach
    NameNotKept,     // renamed, but the disk shows another name afterwards
    SystemError,     // any other failure; see the system code
    // A save's item whose name the system's code page cannot hold exactly, or
    // an entry whose bytes do not convert exactly from its encoding.
    OutsideCodePage,
    // Only a save's items:
    ControlCharacter,  // a name holding a control character
    NotWritten,        // the backup file could not take its line
    Unreadable,        // a directory whose contents could not be listed
    InUnsavedDirectory,  // below a directory the save could not record
};

struct RenameOutcome {
    enum class Kind : std::uint8_t { Renamed, AlreadyInPlace, WouldRename, Failed };
    Kind kind = Kind::Failed;
    Reason reason = Reason::None;
    unsigned long systemCode = 0;
    // Set when an item could not be put back from the temporary name it was
    // given on the way to its short name: the name it now bears.
    std::string temporaryName;

    bool Succeeded() const { return kind != Kind::Failed; }
};

// An item the save found but did not record, by its exact names: bytes of
// the ANSI code page, or UTF-8 when `utf8` is set (where the code page
// cannot hold them, as for an entry).
struct NotSavedItem {
    std::string longName, shortName, directory;
    bool utf8 = false;
    bool isFile = true;
    Reason reason = Reason::None;
    unsigned long systemCode = 0;
};
