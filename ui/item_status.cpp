#include "ui/item_status.h"

#include "win/code_page.h"

// The parts are copied into the same buffers each time: no allocation once
// they have grown to the longest path.
void ItemStatus::Set(bool file, const std::string& path, unsigned pathCodePage) {
    pending = true;
    isFile = file;
    codePage = pathCodePage;
    parts = Parts::Path;
    first.assign(path);
}

void ItemStatus::Set(bool file, const std::string& directory, const std::string& name, unsigned pathCodePage) {
    Set(file, directory, pathCodePage);
    parts = Parts::Joined;
    second.assign(name);
}

void ItemStatus::SetEntry(bool file, const NameBackup& entries, std::size_t at) {
    pending = true;
    isFile = file;
    parts = Parts::Entry;
    model = &entries;
    index = at;
}

// An entry that has left the model names nothing.
const NameEntry* ItemStatus::Entry() const {
    if (!model || index >= model->GetEntryCount(isFile)) return nullptr;
    return &model->GetEntry(isFile, index);
}

std::wstring ItemStatus::Take() {
    pending = false;
    std::wstring text = isFile ? L"Файл: '" : L"Каталог: '";
    if (parts == Parts::Entry) {
        const NameEntry* entry = Entry();
        if (entry) text += win::FromCodePage(entry->longName, CodePageOf(*entry));
    } else {
        text += win::FromCodePage(first, codePage);
        if (parts == Parts::Joined) text.append(L"\\").append(win::FromCodePage(second, codePage));
    }
    return text + L"'";
}
