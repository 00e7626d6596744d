#include "memory_disk.h"

#include <cstdint>

namespace memory_disk {

namespace {

// The system's codes for the failures the disk gives.
constexpr unsigned long kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5, kInvalidDrive = 15,
                        kBadNetPath = 53, kInvalidName = 123, kAlreadyExists = 183;

// Where relative, drive-relative and root-relative paths start.
const char kCurrentDirectory[] = "\\Outside";

std::vector<Item> items;
std::vector<Rename> renames;
const unsigned char* backupBytes = nullptr;
std::size_t backupLength = 0;

fs::Error Fail(fs::ErrorKind kind, unsigned long code) { return {kind, code}; }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char UpperChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0) return static_cast<char>(u - 32);  // Cyrillic of code page 1251
    if (u == 0xB8) return static_cast<char>(0xA8);    // ё
    return c;
}

bool IsShortChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (const char* s = "!#$%&'()-@^_`{}~"; *s; ++s)
        if (c == *s) return true;
    return false;
}

bool IsDevice(const std::string& name) {
    std::string stem = Upper(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device) return true;
    return stem.size() == 4 && (StartsWith(stem, "COM") || StartsWith(stem, "LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

bool HasInvalidCharacter(const std::string& name) {
    return name.find_first_of("<>:\"|?*") != std::string::npos;
}

// Trailing dots and spaces go from the last component; one trailing dot
// from the others.
std::string Trimmed(std::string component, bool last) {
    if (last) {
        while (!component.empty() && (component.back() == '.' || component.back() == ' ')) component.pop_back();
    } else if (component.size() >= 2 && component.back() == '.' && component[component.size() - 2] != '.') {
        component.pop_back();
    }
    return component;
}

// The components below the drive root that a path names, as the Win32
// layer reads it. "\\?\" paths keep their separators and trailing dots.
fs::Error Parse(const std::string& path, std::vector<std::string>& components) {
    components.clear();
    if (path.empty()) return Fail(fs::ErrorKind::NotFound, kPathNotFound);
    std::string rest = path;
    bool literal = false;
    if (StartsWith(rest, "\\\\?\\")) {
        rest = rest.substr(4);
        literal = true;
    } else if (StartsWith(rest, "\\\\.\\")) {
        rest = rest.substr(4);
    } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        return Fail(fs::ErrorKind::Unreachable, kBadNetPath);  // no network here
    }
    if (!literal)
        for (char& c : rest)
            if (c == '/') c = '\\';
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':') {
        if (UpperChar(rest[0]) != 'C') return Fail(fs::ErrorKind::Unreachable, kInvalidDrive);
        rest = rest.substr(2);
        // "C:" alone is the drive's root, as the engine writes it.
        if (!rest.empty() && rest[0] != '\\') rest = std::string(kCurrentDirectory) + "\\" + rest;
    } else if (literal) {
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    } else if (rest.empty() || rest[0] != '\\') {
        rest = std::string(kCurrentDirectory) + "\\" + rest;
    }
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t slash = rest.find('\\', start);
        if (slash == std::string::npos) slash = rest.size();
        parts.push_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            if (!components.empty()) components.pop_back();
            continue;
        }
        std::string component = literal ? part : Trimmed(part, i + 1 == parts.size());
        if (component.empty()) continue;
        if (HasInvalidCharacter(component)) return Fail(fs::ErrorKind::Unreachable, kInvalidName);
        components.push_back(component);
    }
    if (!literal && !components.empty() && IsDevice(components.back()))
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    return {};
}

// Walks the components below the drive root; every directory on the way is
// entered through its links.
fs::Error Walk(const std::vector<std::string>& components, std::size_t count, int& item) {
    item = kDriveRoot;
    for (std::size_t i = 0; i < count; ++i) {
        int child = FindChild(item, components[i]);
        if (child == kNone) return Fail(fs::ErrorKind::NotFound, i + 1 == count ? kFileNotFound : kPathNotFound);
        if (i + 1 < count) {
            child = Follow(child);
            if (!items[static_cast<std::size_t>(child)].isDirectory)
                return Fail(fs::ErrorKind::NotFound, kPathNotFound);
        }
        item = child;
    }
    return {};
}

}  // namespace

const std::vector<Item>& Items() { return items; }

int Follow(int item) {
    for (std::size_t hops = 0; items[static_cast<std::size_t>(item)].IsLink() && hops < items.size(); ++hops)
        item = items[static_cast<std::size_t>(item)].linkTo;
    return item;
}
const std::vector<Rename>& Renames() { return renames; }

int FindChild(int directory, const std::string& name) {
    int ownNoCase = kNone, alias = kNone;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.parent != directory) continue;
        if (item.exact && item.name == name) return static_cast<int>(i);
        if (item.exact && ownNoCase == kNone && EqualNoCase(item.name, name)) ownNoCase = static_cast<int>(i);
        if (alias == kNone && !item.alias.empty() && EqualNoCase(item.alias, name)) alias = static_cast<int>(i);
    }
    return ownNoCase != kNone ? ownNoCase : alias;
}

fs::Error Resolve(const std::string& path, bool followLast, int& item) {
    std::vector<std::string> components;
    if (fs::Error error = Parse(path, components)) return error;
    if (fs::Error error = Walk(components, components.size(), item)) return error;
    if (followLast) item = Follow(item);
    return {};
}

fs::Error ResolveParent(const std::string& path, int& directory, std::string& name) {
    std::vector<std::string> components;
    if (fs::Error error = Parse(path, components)) return error;
    if (components.empty()) return Fail(fs::ErrorKind::AccessDenied, kAccessDenied);  // the drive itself
    if (fs::Error error = Walk(components, components.size() - 1, directory)) return error;
    directory = Follow(directory);
    if (!items[static_cast<std::size_t>(directory)].isDirectory) return Fail(fs::ErrorKind::NotFound, kPathNotFound);
    name = components.back();
    return {};
}

fs::Error ResolveDirectory(const std::string& path, int& directory) {
    if (fs::Error error = Resolve(path, true, directory)) return error;
    // Wine answers a file listed as a directory as an invalid name.
    if (!items[static_cast<std::size_t>(directory)].isDirectory)
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    return {};
}

std::vector<int> Children(int directory) {
    std::vector<int> children;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].parent == directory) children.push_back(static_cast<int>(i));
    return children;
}

std::wstring RealPath(int item) {
    std::wstring path;
    for (int at = item; at != kDriveRoot; at = items[static_cast<std::size_t>(at)].parent) {
        const std::string& name = items[static_cast<std::size_t>(at)].name;
        std::wstring wide(name.begin(), name.end());
        for (wchar_t& c : wide) c = static_cast<wchar_t>(static_cast<unsigned char>(c));
        path.insert(0, L"\\" + wide);
    }
    return L"1:" + (path.empty() ? std::wstring(L"\\") : path);
}

fs::Error Move(int item, int directory, const std::string& name) {
    if (name.empty() || HasInvalidCharacter(name) || IsDevice(name))
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    const int found = FindChild(directory, name);
    if (found == item) return {};  // its own name or alias: the platform changes nothing
    if (found != kNone) return Fail(fs::ErrorKind::Exists, kAlreadyExists);
    if (item == kDriveRoot || IsAtOrBelow(directory, item)) return Fail(fs::ErrorKind::AccessDenied, kAccessDenied);
    Item& moving = items[static_cast<std::size_t>(item)];
    Rename done{item, moving.parent, moving.name, directory, name, IsShortName(name) ? "" : AliasFor(name)};
    moving.parent = directory;
    moving.name = name;
    moving.alias = done.toAlias;
    moving.exact = true;
    renames.push_back(done);
    return {};
}

bool IsAtOrBelow(int directory, int item) {
    for (int at = directory; at != kNone; at = items[static_cast<std::size_t>(at)].parent)
        if (at == item) return true;
    return false;
}

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = UpperChar(c);
    return upper;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

bool IsShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot != name.rfind('.')) return false;
    const std::size_t baseLength = dot == std::string::npos ? name.size() : dot;
    const std::size_t extLength = dot == std::string::npos ? 0 : name.size() - dot - 1;
    if (baseLength < 1 || baseLength > 8 || extLength > 3 || (dot != std::string::npos && extLength == 0))
        return false;
    for (char c : name)
        if (c != '.' && !IsShortChar(c)) return false;
    return true;
}

std::string AliasFor(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    const std::string base = hasExtension ? name.substr(0, dot) : name;
    auto shortForm = [](const std::string& text, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < text.size() && out.size() < count; ++i)
            out += IsShortChar(text[i]) && text[i] != '~' ? UpperChar(text[i]) : '_';
        return out;
    };
    std::uint32_t hash = 2166136261u;
    for (char c : Upper(name)) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string alias = shortForm(base, 4) + "~";
    for (int i = 0; i < 3; ++i, hash /= 36) alias += digits[hash % 36];
    if (hasExtension) alias += "." + shortForm(name.substr(dot + 1), 3);
    return alias;
}

void SetBackupBytes(const unsigned char* bytes, std::size_t length) {
    backupBytes = bytes;
    backupLength = length;
}
const unsigned char* BackupBytes() { return backupBytes; }
std::size_t BackupLength() { return backupLength; }

void Clear() {
    items.clear();
    renames.clear();
}

int Add(int parent, const std::string& name, bool isDirectory) {
    Item item;
    item.name = name;
    item.alias = parent == kNone || IsShortName(name) ? "" : AliasFor(name);
    item.parent = parent;
    item.isDirectory = isDirectory;
    items.push_back(item);
    return static_cast<int>(items.size()) - 1;
}

Item& At(int item) { return items[static_cast<std::size_t>(item)]; }

}  // namespace memory_disk
