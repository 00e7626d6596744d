#include "engine/path_rules.h"

namespace paths {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsAscii(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiUpper(text[i]) != upperWord[i]) return false;
    return true;
}

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsReserved(unsigned char c) {
    switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
    default:
        return false;
    }
}

// Splits at "\"; false when a component is empty or unsafe.
bool AppendComponents(std::string_view rest, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rest.find('\\', start);
        std::string_view part = rest.substr(start, slash == std::string_view::npos ? rest.npos : slash - start);
        if (!IsSafeName(part)) return false;
        out.push_back(part);
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

bool IsDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
    for (const char* word : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (EqualsAscii(stem, word)) return true;
    if (stem.size() != 4 || stem[3] < '0' || stem[3] > '9') return false;
    return EqualsAscii(stem.substr(0, 3), "COM") || EqualsAscii(stem.substr(0, 3), "LPT");
}

bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || IsReserved(c)) return false;
    const char last = name.back();
    return last != '.' && last != ' ' && !IsDeviceName(name);
}

std::vector<std::string_view> AbsoluteComponents(std::string_view path) {
    std::vector<std::string_view> components;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        components.push_back(path.substr(0, 2));
        if (path.size() == 2) return components;
        if (path[2] != '\\' || !AppendComponents(path.substr(3), components)) components.clear();
        return components;
    }
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        // "\\server\share": both must be plain names, which also refuses
        // the "\\?\" and "\\.\" forms.
        std::size_t serverEnd = path.find('\\', 2);
        if (serverEnd == std::string_view::npos) return components;
        std::size_t shareEnd = path.find('\\', serverEnd + 1);
        std::string_view server = path.substr(2, serverEnd - 2);
        std::string_view share = path.substr(serverEnd + 1, shareEnd == path.npos ? path.npos : shareEnd - serverEnd - 1);
        if (!IsSafeName(server) || !IsSafeName(share)) return components;
        components.push_back(path.substr(0, shareEnd == path.npos ? path.size() : shareEnd));
        if (shareEnd != path.npos && !AppendComponents(path.substr(shareEnd + 1), components)) components.clear();
    }
    return components;
}

bool LooksAbsolute(std::string_view path) {
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') return path.size() == 2 || path[2] == '\\';
    return path.size() > 2 && path[0] == '\\' && path[1] == '\\';
}

std::vector<std::string_view> RootComponents(std::string_view root) {
    if (root.size() == 3 && root[2] == '\\') root.remove_suffix(1);
    return AbsoluteComponents(root);
}

bool IsWithin(const std::vector<std::string_view>& directory, const std::vector<std::string_view>& root,
              const fs::UpperCase& upper) {
    if (root.empty() || directory.size() < root.size()) return false;
    for (std::size_t i = 0; i < root.size(); ++i)
        if (!upper.Equal(std::string(directory[i]), std::string(root[i]))) return false;
    return true;
}

std::string Join(const std::string& directory, const std::string& name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path += directory;
    path += '\\';
    path += name;
    return path;
}

}  // namespace paths
