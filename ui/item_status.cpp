#include "ui/item_status.h"

// The parts are copied into the same buffers each time: no allocation once
// they have grown to the longest path.
void ItemStatus::Set(bool file, const std::string& path) {
    pending = true;
    isFile = file;
    joined = false;
    first.assign(path);
}

void ItemStatus::Set(bool file, const std::string& directory, const std::string& name) {
    Set(file, directory);
    joined = true;
    second.assign(name);
}

std::string ItemStatus::Take() {
    pending = false;
    std::string text = isFile ? "Файл: '" : "Каталог: '";
    text += first;
    if (joined) text.append("\\").append(second);
    return text + "'";
}
