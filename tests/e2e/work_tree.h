#pragma once
// The folders and files the driver makes for the program to work on.
#include <string>

#include "temp_tree.h"

// A fresh work folder holding a small tree with long names.
class Work {
public:
    Work();

    bool HasLongNames() const;
    bool HasNoLongNames() const;

    support::TempFolder folder;
    const std::string tree, backup;
};
