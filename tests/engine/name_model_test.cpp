/*
 * Checks that a newly built engine has its default root, backup path and subdirectory flag, and
 * counts of zero.
 */
#include <doctest.h>

#include "engine/name_backup.h"

TEST_CASE("a fresh engine has the defaults") {
    NameBackup engine;
    CHECK(engine.GetRootDir() == "c:\\");
    CHECK(engine.GetBackupPath() == "Save.bkp");
    CHECK(engine.GetIncludeSubdirs());
    CHECK(engine.GetDirCount() == 0);
    CHECK(engine.GetFileCount() == 0);
}
