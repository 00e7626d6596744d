#pragma once
// The reason a failure of the system is reported with, the same for every
// job of the engine.
#include "engine/file_system.h"
#include "engine/outcomes.h"

// `unexplained` is what a failure the engine does not tell apart means where
// it happened: a directory a save could not list is unreadable, a rename
// that failed so is the system's error. Every kind has its case, so that a
// new kind is a warning here until it has its reason.
inline Reason ReasonOf(const fs::Error& error, Reason unexplained) {
    switch (error.kind) {
    case fs::ErrorKind::NotFound: return Reason::NotFound;
    case fs::ErrorKind::AccessDenied: return Reason::AccessDenied;
    case fs::ErrorKind::InUse: return Reason::InUse;
    case fs::ErrorKind::Exists: return Reason::NameTaken;
    case fs::ErrorKind::Unreachable: return Reason::Unreachable;
    case fs::ErrorKind::None:
    case fs::ErrorKind::Other: return unexplained;
    }
    return unexplained;
}
