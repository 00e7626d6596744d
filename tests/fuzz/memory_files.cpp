#include "memory_files.h"

#include "memory_disk.h"

namespace memory_files {

namespace {

std::map<std::string, Bytes> files;
WriteRules rules;

}  // namespace

std::map<std::string, Bytes>& Files() { return files; }

std::string KeyOf(const std::string& path) { return memory_disk::Upper(path); }

std::string Read(const std::string& path) {
    auto found = files.find(KeyOf(path));
    return found == files.end() ? std::string("<missing>") : *found->second;
}

WriteRules& Rules() { return rules; }

bool Survives() {
    if (rules.operationsLeft < 0) return true;
    if (rules.operationsLeft == 0) return false;
    --rules.operationsLeft;
    return true;
}

bool Died() { return rules.operationsLeft == 0; }

void Reset() {
    files.clear();
    rules = {};
}

}  // namespace memory_files
