#pragma once
// The result list: one row per entry a command handled, newest first. The
// rows live here; the owner-data list view asks for their texts and images.
#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <string>

#include "win/list_view.h"

struct ResultRow {
    std::string shortName, longName, directory;
    int image;
};

// Images of the row image list, by index.
enum RowImage { kFileHandled = 0, kDirectoryHandled = 1, kFileFailed = 2, kDirectoryFailed = 3 };

class ResultList : public win::ListView {
public:
    static constexpr COLORREF kTextColor = RGB(0, 0, 100);

    // Attaches the row images, then adds the three columns.
    void CreateColumns(HIMAGELIST rowImages) const;
    void AddRow(std::string longName, std::string shortName, std::string directory, bool isFile, bool failed);
    void Clear();
    int RowCount() const { return static_cast<int>(rows.size()); }
    const ResultRow& Row(int index) const { return rows[static_cast<size_t>(index)]; }

    // Sorts every row ascending by the column's text.
    void SortByColumn(int column);
    // lstrcmpA of the two rows' texts in that column.
    static int CompareRows(const ResultRow& first, const ResultRow& second, int column);

    // Answers the list view's request for a row's text or image.
    void AnswerDisplayInfo(NMLVDISPINFOA& request) const;

    // While a command adds rows the list does not draw; a refresh shows
    // what it holds now.
    void SuspendDrawing();
    void Refresh() const;
    void ResumeDrawing();

private:
    std::deque<ResultRow> rows;
    bool drawingSuspended = false;
};
