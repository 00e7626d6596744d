#include "memory_disk.h"

#include <cstdint>

namespace memory_disk {

namespace {

// The system's codes for the failures the disk gives.
constexpr unsigned long kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5, kInvalidDrive = 15,
                        kBadNetPath = 53, kInvalidName = 123, kAlreadyExists = 183,
                        kNotADirectory = 267;

// Where relative, drive-relative and root-relative paths start, on C:.
const wchar_t kCurrentDirectory[] = L"\\Outside";

// Code page 1251 from 0x80 to 0xBF; 0 where it has no character. From 0xC0
// on, А to я in order.
const wchar_t kCode1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

wchar_t Code1251(unsigned char c) {
    if (c < 0x80) return static_cast<wchar_t>(c);
    if (c < 0xC0) return kCode1251[c - 0x80];
    return static_cast<wchar_t>(0x0410 + (c - 0xC0));
}

std::vector<Item> items;
std::vector<Rename> renames, refused;
const unsigned char* backupBytes = nullptr;
std::size_t backupLength = 0;

fs::Error Fail(fs::ErrorKind kind, unsigned long code) { return {kind, code}; }

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsDriveLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

bool IsShortChar(wchar_t c) {
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return true;
    for (const wchar_t* s = L"!#$%&'()-@^_`{}~"; *s; ++s)
        if (c == *s) return true;
    return false;
}

bool IsDevice(const std::wstring& name) {
    std::wstring stem = Upper(name.substr(0, name.find(L'.')));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (stem == device) return true;
    return stem.size() == 4 && (StartsWith(stem, L"COM") || StartsWith(stem, L"LPT")) && stem[3] >= L'1' &&
           stem[3] <= L'9';
}

bool HasInvalidCharacter(const std::wstring& name) {
    return name.find_first_of(L"<>:\"|?*") != std::wstring::npos;
}

// Trailing dots and spaces go from the last component; one trailing dot
// from the others.
std::wstring Trimmed(std::wstring component, bool last) {
    if (last) {
        while (!component.empty() && (component.back() == L'.' || component.back() == L' ')) component.pop_back();
    } else if (component.size() >= 2 && component.back() == L'.' && component[component.size() - 2] != L'.') {
        component.pop_back();
    }
    return component;
}

// The drive and the components below its root that a path names, as the
// Win32 layer reads it. "\\?\" paths keep their separators and trailing dots.
fs::Error Parse(const std::wstring& path, int& drive, std::vector<std::wstring>& components) {
    components.clear();
    drive = kDriveRoot;
    if (path.empty()) return Fail(fs::ErrorKind::NotFound, kPathNotFound);
    std::wstring rest = path;
    bool literal = false;
    if (StartsWith(rest, L"\\\\?\\")) {
        rest = rest.substr(4);
        literal = true;
    } else if (StartsWith(rest, L"\\\\.\\")) {
        rest = rest.substr(4);
    } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        return Fail(fs::ErrorKind::Unreachable, kBadNetPath);  // no network here
    }
    if (!literal)
        for (wchar_t& c : rest)
            if (c == L'/') c = L'\\';
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == L':') {
        const wchar_t letter = UpperChar(rest[0]);
        if (letter != L'C' && letter != L'D') return Fail(fs::ErrorKind::Unreachable, kInvalidDrive);
        drive = letter == L'C' ? kDriveRoot : kSecondDrive;
        rest = rest.substr(2);
        // "C:" alone is the drive's root, as the engine writes it.
        if (!rest.empty() && rest[0] != L'\\') {
            if (drive != kDriveRoot) return Fail(fs::ErrorKind::NotFound, kPathNotFound);
            rest = std::wstring(kCurrentDirectory) + L"\\" + rest;
        }
    } else if (literal) {
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    } else if (rest.empty() || rest[0] != L'\\') {
        rest = std::wstring(kCurrentDirectory) + L"\\" + rest;
    }
    std::vector<std::wstring> parts;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t slash = rest.find(L'\\', start);
        if (slash == std::wstring::npos) slash = rest.size();
        parts.push_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::wstring& part = parts[i];
        if (part == L".") continue;
        if (part == L"..") {
            if (!components.empty()) components.pop_back();
            continue;
        }
        std::wstring component = literal ? part : Trimmed(part, i + 1 == parts.size());
        if (component.empty()) continue;
        if (HasInvalidCharacter(component)) return Fail(fs::ErrorKind::Unreachable, kInvalidName);
        components.push_back(component);
    }
    if (!literal && !components.empty() && IsDevice(components.back()))
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    return {};
}

// Walks the components below a drive's root; every directory on the way is
// entered through its links.
fs::Error Walk(int drive, const std::vector<std::wstring>& components, std::size_t count, int& item) {
    item = drive;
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

bool IsTemporaryName(const std::wstring& name) { return StartsWith(name, L"~T") && name.size() == 12; }

std::string EncodeUtf8(const std::wstring& wide, bool& exact) {
    std::string out;
    exact = true;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(wide[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(wide[++i]) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            exact = false;
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Strict: no overlong forms, no surrogates, nothing past U+10FFFF.
bool DecodeUtf8(const std::string& bytes, std::wstring& wide) {
    wide.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::uint32_t c;
        std::size_t length;
        if (lead < 0x80) {
            c = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            c = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c >= 0x10000) {
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
        i += length;
    }
    return true;
}

}  // namespace

const std::vector<Item>& Items() { return items; }
const std::vector<Rename>& Renames() { return renames; }
const std::vector<Rename>& RefusedRenames() { return refused; }

int Follow(int item) {
    for (std::size_t hops = 0; items[static_cast<std::size_t>(item)].IsLink() && hops < items.size(); ++hops)
        item = items[static_cast<std::size_t>(item)].linkTo;
    return item;
}

int FindChild(int directory, const std::wstring& name) {
    int ownNoCase = kNone, alias = kNone;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.parent != directory) continue;
        if (item.name == name) return static_cast<int>(i);
        if (ownNoCase == kNone && EqualNoCase(item.name, name)) ownNoCase = static_cast<int>(i);
        if (alias == kNone && !item.alias.empty() && EqualNoCase(item.alias, name)) alias = static_cast<int>(i);
    }
    return ownNoCase != kNone ? ownNoCase : alias;
}

fs::Error Resolve(const std::wstring& path, bool followLast, int& item) {
    std::vector<std::wstring> components;
    int drive = kDriveRoot;
    if (fs::Error error = Parse(path, drive, components)) return error;
    if (fs::Error error = Walk(drive, components, components.size(), item)) return error;
    if (followLast) item = Follow(item);
    return {};
}

fs::Error ResolveParent(const std::wstring& path, int& directory, std::wstring& name) {
    std::vector<std::wstring> components;
    int drive = kDriveRoot;
    if (fs::Error error = Parse(path, drive, components)) return error;
    if (components.empty()) return Fail(fs::ErrorKind::AccessDenied, kAccessDenied);  // the drive itself
    if (fs::Error error = Walk(drive, components, components.size() - 1, directory)) return error;
    directory = Follow(directory);
    if (!items[static_cast<std::size_t>(directory)].isDirectory) return Fail(fs::ErrorKind::NotFound, kPathNotFound);
    name = components.back();
    return {};
}

fs::Error ResolveDirectory(const std::wstring& path, int& directory) {
    if (fs::Error error = Resolve(path, true, directory)) return error;
    // A file opens as well, and then cannot be listed.
    if (!items[static_cast<std::size_t>(directory)].isDirectory)
        return Fail(fs::ErrorKind::Unreachable, kNotADirectory);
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
    bool last = true;
    int at = item;
    for (; items[static_cast<std::size_t>(at)].parent != kNone; at = items[static_cast<std::size_t>(at)].parent) {
        std::wstring name = items[static_cast<std::size_t>(at)].name;
        while (!name.empty() && (name.back() == L'.' || (last && name.back() == L' '))) name.pop_back();
        path.insert(0, L"\\" + name);
        last = false;
    }
    const std::wstring drive = at == kDriveRoot ? L"\\??\\C:" : L"\\??\\D:";
    return drive + (path.empty() ? std::wstring(L"\\") : path);
}

namespace {

fs::Error TryMove(int item, int directory, const std::wstring& name) {
    if (name.empty() || HasInvalidCharacter(name) || IsDevice(name))
        return Fail(fs::ErrorKind::Unreachable, kInvalidName);
    const int found = FindChild(directory, name);
    if (found == item) return {};  // its own name or alias: the platform changes nothing
    if (found != kNone) return Fail(fs::ErrorKind::Exists, kAlreadyExists);
    if (items[static_cast<std::size_t>(item)].parent == kNone || IsAtOrBelow(directory, item))
        return Fail(fs::ErrorKind::AccessDenied, kAccessDenied);
    Item& moving = items[static_cast<std::size_t>(item)];
    Rename done{item, moving.parent, moving.name, directory, name, IsShortName(name) ? L"" : AliasFor(name)};
    for (const std::wstring& refusedName : moving.refusedNames)
        if (EqualNoCase(refusedName, name)) return Fail(fs::ErrorKind::AccessDenied, kAccessDenied);
    // Tunneling: the name it bore before it went to the temporary one comes back.
    if (moving.keepsOldName && IsTemporaryName(moving.name) && IsShortName(name)) {
        for (auto it = renames.rbegin(); it != renames.rend(); ++it) {
            if (it->item != item || it->toName != moving.name) continue;
            if (FindChild(directory, it->fromName) == kNone) {
                done.toName = it->fromName;
                done.toAlias = IsShortName(done.toName) ? L"" : AliasFor(done.toName);
            }
            break;
        }
    }
    moving.parent = directory;
    moving.name = done.toName;
    moving.alias = done.toAlias;
    renames.push_back(done);
    return {};
}

}  // namespace

fs::Error Move(int item, int directory, const std::wstring& name) {
    const Item& moving = items[static_cast<std::size_t>(item)];
    const Rename attempt{item, moving.parent, moving.name, directory, name, L""};
    fs::Error error = TryMove(item, directory, name);
    if (error) refused.push_back(attempt);
    return error;
}

bool IsAtOrBelow(int directory, int item) {
    for (int at = directory; at != kNone; at = items[static_cast<std::size_t>(at)].parent)
        if (at == item) return true;
    return false;
}

int DriveOf(int item) {
    while (items[static_cast<std::size_t>(item)].parent != kNone) item = items[static_cast<std::size_t>(item)].parent;
    return item;
}

// ASCII, Latin-1, the pairs of Latin Extended-A, Cyrillic.
wchar_t UpperChar(wchar_t c) {
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 32);
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149) {
        // Pairs start even up to U+0137 and odd from U+0139 to U+0148, even again from U+014A.
        const bool oddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if ((c % 2 == 1) != oddFirst) return static_cast<wchar_t>(c - 1);
        return c;
    }
    if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 80);
    return c;
}

std::wstring Upper(const std::wstring& text) {
    std::wstring upper = text;
    for (wchar_t& c : upper) c = UpperChar(c);
    return upper;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

bool IsShortName(const std::wstring& name) {
    const std::size_t dot = name.find(L'.');
    if (dot != name.rfind(L'.')) return false;
    const std::size_t baseLength = dot == std::wstring::npos ? name.size() : dot;
    const std::size_t extLength = dot == std::wstring::npos ? 0 : name.size() - dot - 1;
    if (baseLength < 1 || baseLength > 8 || extLength > 3 || (dot != std::wstring::npos && extLength == 0))
        return false;
    for (wchar_t c : name)
        if (c != L'.' && !IsShortChar(c)) return false;
    return true;
}

std::wstring AliasFor(const std::wstring& name) {
    const std::size_t dot = name.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && dot > 0 && dot + 1 < name.size();
    const std::wstring base = hasExtension ? name.substr(0, dot) : name;
    auto shortForm = [](const std::wstring& text, std::size_t count) {
        std::wstring out;
        for (std::size_t i = 0; i < text.size() && out.size() < count; ++i)
            out += IsShortChar(text[i]) && text[i] != L'~' ? UpperChar(text[i]) : L'_';
        return out;
    };
    std::uint32_t hash = 2166136261u;
    for (wchar_t c : Upper(name)) hash = (hash ^ static_cast<std::uint16_t>(c)) * 16777619u;
    const wchar_t digits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::wstring alias = shortForm(base, 4) + L"~";
    for (int i = 0; i < 3; ++i, hash /= 36) alias += digits[hash % 36];
    if (hasExtension) alias += L"." + shortForm(name.substr(dot + 1), 3);
    return alias;
}

bool ToWide(unsigned codePage, const std::string& bytes, std::wstring& wide) {
    if (codePage == fs::kUtf8CodePage) return DecodeUtf8(bytes, wide);
    wide.clear();
    for (unsigned char c : bytes) {
        const wchar_t w = Code1251(c);
        if (w == 0 && c != 0) return false;
        wide += w;
    }
    return true;
}

bool FromWide(unsigned codePage, const std::wstring& wide, std::string& bytes) {
    bool exact = true;
    if (codePage == fs::kUtf8CodePage) {
        bytes = EncodeUtf8(wide, exact);
        return exact;
    }
    bytes.clear();
    for (wchar_t w : wide) {
        char byte = '?';
        bool found = w < 0x80;
        if (found) byte = static_cast<char>(w);
        for (int c = 0x80; c < 0x100 && !found; ++c)
            if (Code1251(static_cast<unsigned char>(c)) == w && w != 0) {
                byte = static_cast<char>(c);
                found = true;
            }
        exact = exact && found;
        bytes += byte;
    }
    return exact;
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
    refused.clear();
}

int Add(int parent, const std::wstring& name, bool isDirectory) {
    Item item;
    item.name = name;
    item.alias = parent == kNone || IsShortName(name) ? L"" : AliasFor(name);
    item.parent = parent;
    item.isDirectory = isDirectory;
    items.push_back(item);
    return static_cast<int>(items.size()) - 1;
}

Item& At(int item) { return items[static_cast<std::size_t>(item)]; }

}  // namespace memory_disk
