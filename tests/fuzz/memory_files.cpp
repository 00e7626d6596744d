/*
 * Holds one map of file bytes and one set of write rules for the whole process, which the
 * functions here read and change. Reset puts both back, so that nothing is carried from one input
 * to the next.
 */
#include "memory_files.h"

#include "memory_disk.h"

namespace memory_files {

namespace {

std::map<std::string, Bytes> files;
WriteRules rules;

}  // namespace

std::map<std::string, Bytes>& Files() { return files; }

// The disk's own case rule, on the path read in its ANSI code page.
std::string KeyOf(const std::string& path) {
    std::wstring wide;
    memory_disk::ToWide(fs::kAnsiCodePage, path, wide);
    return KeyOf(wide);
}

std::string KeyOf(const std::wstring& path) {
    std::string key;
    memory_disk::FromWide(fs::kUtf8CodePage, memory_disk::Upper(path), key);
    return key;
}

std::string Read(const std::string& path) {
    auto found = files.find(KeyOf(path));
    return found == files.end() ? std::string("<missing>") : *found->second;
}

WriteRules& Rules() { return rules; }

// With operationsLeft at 2, two calls are granted and the third refused.
bool Survives() {
    if (rules.operationsLeft < 0) return true;
    if (rules.operationsLeft == 0) return false;
    --rules.operationsLeft;
    return true;
}

// True as soon as the last operation is granted, before Survives has refused one.
bool Died() { return rules.operationsLeft == 0; }

void Reset() {
    files.clear();
    rules = {};
}

}  // namespace memory_files
