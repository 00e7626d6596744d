/*
 * Judges names and paths by their text and cuts an absolute path into components. AppendComponents
 * tests each part as it splits, with the device-name test as the one optional rule, and
 * ComponentsOf puts the drive or the share in front. An empty list means the path was refused, so
 * callers test for emptiness before they use it. The components are views into the caller's text,
 * which must outlive them. The templates serve both byte strings and UTF-16; nothing here keeps
 * state between calls.
 */
#include "engine/path_rules.h"

namespace paths {

namespace {

template <class Char>
Char AsciiUpper(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

// Only `text` is folded, so `upperWord` must be given in capitals or it matches nothing.
template <class Char>
bool EqualsAscii(std::basic_string_view<Char> text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiUpper(text[i]) != static_cast<Char>(upperWord[i])) return false;
    return true;
}

template <class Char>
bool IsDriveLetter(Char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsReserved(wchar_t c) {
    switch (c) {
    case L'\\': case L'/': case L':': case L'*': case L'?': case L'"': case L'<': case L'>': case L'|':
        return true;
    default:
        return false;
    }
}

template <class Char>
bool IsDriveRootOf(std::basic_string_view<Char> path) {
    // The sizes are tested first, so an empty or one-character path is never indexed. "C:x" has
    // three characters but no "\" at the end and is no root.
    return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && IsDriveLetter(path[0]) && path[1] == ':';
}

template <class Char>
bool IsDeviceNameOf(std::basic_string_view<Char> name) {
    // The name is cut at its first dot, then the stem loses its trailing spaces: "com1 .tar.gz"
    // gives "com1 ", then "com1", a device. "common" keeps six characters and passes.
    std::basic_string_view<Char> stem = name.substr(0, name.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
    for (const char* word : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (EqualsAscii(stem, word)) return true;
    // The length test comes first because the stem may be empty by now, as for ".txt", and stem[3]
    // would lie outside it.
    if (stem.size() != 4 || stem[3] < '0' || stem[3] > '9') return false;
    return EqualsAscii(stem.substr(0, 3), "COM") || EqualsAscii(stem.substr(0, 3), "LPT");
}

bool IsPlainName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (c < 0x20 || c == 0x7F || IsReserved(c)) return false;
    return true;
}

// Splits at "\"; false when a component is empty or unsafe (or, where
// devices are allowed, no plain name).
bool AppendComponents(std::wstring_view rest, std::vector<std::wstring_view>& out, bool devicesAllowed) {
    // An empty `rest` still yields one empty part, which is refused; so is the empty part after a
    // trailing "\". On failure the parts before the bad one stay in `out`, and the caller has to
    // clear them.
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rest.find(L'\\', start);
        std::wstring_view part = rest.substr(start, slash == std::wstring_view::npos ? rest.npos : slash - start);
        if (!(devicesAllowed ? IsPlainName(part) : IsSafeName(part))) return false;
        out.push_back(part);
        if (slash == std::wstring_view::npos) return true;
        start = slash + 1;
    }
}

template <class String>
String JoinOf(std::basic_string_view<typename String::value_type> directory,
              std::basic_string_view<typename String::value_type> name) {
    String path;
    path.reserve(directory.size() + 1 + name.size());
    // "c:" is a drive root too but lacks the separator, so its size of 2 lets it through to get
    // one.
    path += directory;
    // "c:\" ends with its separator already.
    if (!IsDriveRootOf(directory) || directory.size() == 2) path += '\\';
    path += name;
    return path;
}

}  // namespace

bool IsDriveRoot(std::string_view path) { return IsDriveRootOf(path); }
bool IsDriveRoot(std::wstring_view path) { return IsDriveRootOf(path); }

std::string AsDirectory(std::string path) {
    if (IsDriveRoot(path)) path.resize(2);
    return path;
}

std::wstring AsDirectory(std::wstring path) {
    if (IsDriveRoot(std::wstring_view(path))) path.resize(2);
    return path;
}

bool IsDeviceName(std::string_view name) { return IsDeviceNameOf(name); }
bool IsDeviceName(std::wstring_view name) { return IsDeviceNameOf(name); }

bool HasControlCharacter(std::wstring_view text) {
    for (wchar_t c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool EndsInDotOrSpace(std::wstring_view name) { return !name.empty() && (name.back() == L'.' || name.back() == L' '); }

bool IsSafeName(std::wstring_view name) { return IsPlainName(name) && !IsDeviceName(name); }

namespace {

std::vector<std::wstring_view> ComponentsOf(std::wstring_view path, bool devicesAllowed) {
    std::vector<std::wstring_view> components;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        components.push_back(path.substr(0, 2));
        if (path.size() == 2) return components;
        // "C:x" fails at path[2]. "C:\" fails as well, since nothing follows the separator: a root
        // must come here as "C:".
        if (path[2] != L'\\' || !AppendComponents(path.substr(3), components, devicesAllowed)) components.clear();
        return components;
    }
    if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') {
        // "\\server\share": both must be plain names, which also refuses
        // the "\\?\" and "\\.\" forms.
        std::size_t serverEnd = path.find(L'\\', 2);
        if (serverEnd == std::wstring_view::npos) return components;
        std::size_t shareEnd = path.find(L'\\', serverEnd + 1);
        // For "\\srv\data\a" serverEnd is 5 and shareEnd 10: the server is "srv", the share
        // "data", the first component "\\srv\data", and "a" is left to split.
        std::wstring_view server = path.substr(2, serverEnd - 2);
        std::wstring_view share =
            path.substr(serverEnd + 1, shareEnd == path.npos ? path.npos : shareEnd - serverEnd - 1);
        // Both are held to the full rule even where `devicesAllowed` lets later components be
        // device names.
        if (!IsSafeName(server) || !IsSafeName(share)) return components;
        components.push_back(path.substr(0, shareEnd == path.npos ? path.size() : shareEnd));
        if (shareEnd != path.npos && !AppendComponents(path.substr(shareEnd + 1), components, devicesAllowed))
            components.clear();
    }
    return components;
}

}  // namespace

std::vector<std::wstring_view> AbsoluteComponents(std::wstring_view path) { return ComponentsOf(path, false); }

bool TakesAsItIs(std::wstring_view path) { return !ComponentsOf(path, true).empty(); }

bool LooksAbsolute(std::wstring_view path) {
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') return path.size() == 2 || path[2] == L'\\';
    return path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
}

std::vector<std::wstring_view> RootComponents(std::wstring_view root) {
    // The separator goes first because AbsoluteComponents refuses "X:\" for its empty last part.
    if (IsDriveRoot(root)) root = root.substr(0, 2);
    return AbsoluteComponents(root);
}

bool IsSaveRoot(std::wstring_view root) {
    std::string utf8;
    // The converted text is dropped; only whether the conversion succeeds counts.
    return !RootComponents(root).empty() && fs::FromWide(fs::kUtf8CodePage, root, utf8);
}

bool IsAnsiRoot(const std::string& root) {
    std::wstring wide;
    if (!fs::ToWide(fs::kAnsiCodePage, root, wide)) return false;
    const std::vector<std::wstring_view> components = RootComponents(wide);
    for (std::wstring_view component : components)
        if (EndsInDotOrSpace(component)) return false;
    // A refused root has no components, so the loop above finds no fault in it and this test must
    // turn it down.
    return !components.empty();
}

bool IsWithin(const std::vector<std::wstring_view>& directory, const std::vector<std::wstring_view>& root,
              const fs::CaseFold& fold) {
    // Without the first test an empty root, which stands for a refused one, would contain every
    // directory. Whole components are compared, so "C:\ab" is not within "C:\a", as a text prefix
    // would suggest.
    if (root.empty() || directory.size() < root.size()) return false;
    for (std::size_t i = 0; i < root.size(); ++i)
        if (!fold.Equal(directory[i], root[i])) return false;
    return true;
}

std::string Join(const std::string& directory, const std::string& name) {
    return JoinOf<std::string>(directory, name);
}

std::wstring Join(std::wstring_view directory, std::wstring_view name) { return JoinOf<std::wstring>(directory, name); }

}  // namespace paths
