#include "ui/item_status.h"

namespace {

const std::string kNoName;

}  // namespace

// The parts are copied into the same buffers each time: no allocation once
// they have grown to the longest path.
void ItemStatus::Set(bool file, const std::string& path) {
    pending = true;
    isFile = file;
    parts = Parts::Path;
    first.assign(path);
}

void ItemStatus::Set(bool file, const std::string& directory, const std::string& name) {
    Set(file, directory);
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
const std::string& ItemStatus::EntryName() const {
    if (!model || index >= model->GetEntryCount(isFile)) return kNoName;
    return model->GetEntry(isFile, index).longName;
}

std::string ItemStatus::Take() {
    pending = false;
    std::string text = isFile ? "Файл: '" : "Каталог: '";
    text += parts == Parts::Entry ? EntryName() : first;
    if (parts == Parts::Joined) text.append("\\").append(second);
    return text + "'";
}
