#pragma once
// The reading rules of backup files applied by the plainest reader there
// is, to hold the engine's Load against.
#include <string>
#include <vector>

struct ReferenceModel {
    enum class Kind { NotBackup, Backup, Complete, Incomplete };
    Kind kind = Kind::NotBackup;
    std::vector<std::string> entries;  // "F|long|short|dir", "D|...", "F8|..." or "D8|..."
    bool hasRoot = false;
    std::string root;  // the last "Root" line's value
    bool hasRoot8 = false;
    std::string root8;  // the last "Root8" line's value
    bool subdirsLine = false;
    bool subdirs = false;  // the last "SubDir" line's value
};

ReferenceModel ReadReference(const std::string& bytes);
