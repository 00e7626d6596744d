// The result list's rows: order, images and the column sort.
#include <doctest.h>

#include "ui/result_list.h"

TEST_CASE("rows go to the top with the image of their kind") {
    struct Case {
        bool isFile, failed;
        int image;
    };
    const Case cases[] = {
        {true, false, kFileHandled},
        {false, false, kDirectoryHandled},
        {true, true, kFileFailed},
        {false, true, kDirectoryFailed},
    };
    ResultList list;  // no window: only the rows
    for (const Case& c : cases) list.AddRow("long", "short", "dir", c.isFile, c.failed);
    REQUIRE(list.RowCount() == 4);
    for (int i = 0; i < 4; ++i) CHECK(list.Row(3 - i).image == cases[i].image);
    list.Clear();
    CHECK(list.RowCount() == 0);
}

TEST_CASE("CompareRows compares one column like lstrcmpA; a sort is ascending and stable") {
    ResultRow a{"B~1", "beta", "c:\\x", kFileHandled};
    ResultRow b{"A~1", "Alpha", "c:\\x", kFileHandled};
    CHECK(ResultList::CompareRows(a, b, 0) > 0);
    CHECK(ResultList::CompareRows(a, b, 1) == lstrcmpA("beta", "Alpha"));
    CHECK(ResultList::CompareRows(a, b, 2) == 0);

    ResultList list;
    list.AddRow("first", "S1", "same", true, false);
    list.AddRow("second", "S2", "same", true, false);
    list.AddRow("Zeta", "S0", "other", true, false);
    list.SortByColumn(2);
    CHECK(list.Row(0).directory == "other");
    CHECK(list.Row(1).longName == "second");  // equal keys keep their order
    CHECK(list.Row(2).longName == "first");
    list.SortByColumn(0);
    CHECK(list.Row(0).shortName == "S0");
    CHECK(list.Row(2).shortName == "S2");
}
