/*
 * Turns the result list into UTF-8 text and puts such text safely on disk. ListExportText builds
 * all the bytes in memory, escaping each cell so that a tab or line break inside a name cannot
 * split a row; WriteListFile then writes them in one call.
 */
#include "ui/list_export.h"

#include <cstdio>

#include "win/code_page.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";
const char kLineEnd[] = "\r\n";
const char kEscapesNote[] = "(управляющие символы записаны как \\t, \\n и \\xNN)";

}  // namespace

std::wstring EscapedForList(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\t') {
            escaped += L"\\t";
        } else if (c == L'\n') {
            escaped += L"\\n";
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            // Room for four characters and the terminator: a carriage return becomes \x0D.
            wchar_t code[8];
            std::swprintf(code, 8, L"\\x%02X", static_cast<unsigned>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

namespace {

// A program text, Windows-1251, as UTF-8.
std::string ProgramText(const char* text) { return win::ToUtf8(win::FromCodePage(text, 1251)); }

}  // namespace

std::string ListExportText(const ResultList& list) {
    std::string text = kByteOrderMark;
    for (int column = 0; column < ResultList::kColumnCount; ++column)
        text += ProgramText(ResultList::ColumnTitle(column)) + "\t";
    // Each title ends with a tab, so the note stands in a cell of its own after the last column.
    text += ProgramText(kEscapesNote) + kLineEnd;
    for (int row = 0; row < list.RowCount(); ++row) {
        for (int column = 0; column < ResultList::kColumnCount; ++column) {
            if (column > 0) text += '\t';
            text += win::ToUtf8(EscapedForList(list.WideColumnText(list.Row(row), column)));
        }
        text += kLineEnd;
    }
    return text;
}

DWORD WriteListFile(const std::wstring& path, const std::string& bytes) {
    const std::wstring temporary = path + L".~new";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    DWORD error = 0;
    if (!wrote) error = GetLastError();
    // WriteFile can report success after writing fewer bytes than asked; that counts as a failure
    // too.
    if (wrote && written != bytes.size()) error = ERROR_WRITE_FAULT;
    if (!error && !FlushFileBuffers(file)) error = GetLastError();
    // The file was opened without sharing, so it must be closed before it can be renamed. The
    // error code is already saved, as later calls may overwrite it.
    CloseHandle(file);
    if (!error && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error) DeleteFileW(temporary.c_str());
    return error;
}
