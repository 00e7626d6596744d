/*
 * Implements the fake folder and its enumerator, which answer from values the test sets
 * beforehand. EnumObjects hands the folder's ids to a new enumerator, and Next gives out a copy of
 * one id per call. The enumerator is counted and deletes itself, while the folder belongs to the
 * test.
 */
#include "fake_shell_folder.h"

#include <cstring>

namespace fixture {

std::vector<BYTE> CraftedId(const std::string& text) {
    // For "ab" the element is 2 + 1 + 2 + 1 = 6 bytes and the vector 8: the two extra zero bytes
    // are the empty element that ends an id list.
    const USHORT size = static_cast<USHORT>(sizeof(USHORT) + 1 + text.size() + 1);
    std::vector<BYTE> id(size + sizeof(USHORT), 0);
    std::memcpy(id.data(), &size, sizeof size);
    id[2] = 0x7E;
    std::memcpy(id.data() + 3, text.c_str(), text.size());
    return id;
}

HRESULT FakeEnumerator::QueryInterface(REFIID id, void** object) {
    if (id != IID_IUnknown && id != IID_IEnumIDList) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return S_OK;
}

ULONG FakeEnumerator::Release() {
    // The count starts at 1 for the creator. It is copied first because the member is gone after
    // the delete.
    ULONG left = --references;
    if (left == 0) delete this;
    return left;
}

HRESULT FakeEnumerator::Next(ULONG count, PITEMID_CHILD* items, ULONG* fetched) {
    if (fetched) *fetched = 0;
    // Requests for more than one item get the same answer as the end of the list.
    if (count != 1 || next >= ids.size()) return S_FALSE;
    const std::vector<BYTE>& id = ids[next++];
    // The receiver owns the copy and frees it with CoTaskMemFree.
    void* copy = CoTaskMemAlloc(id.size());
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, id.data(), id.size());
    items[0] = static_cast<PITEMID_CHILD>(copy);
    if (fetched) *fetched = 1;
    return S_OK;
}

HRESULT FakeEnumerator::Reset() {
    next = 0;
    return S_OK;
}

HRESULT FakeFolder::QueryInterface(REFIID id, void** object) {
    if (id != IID_IUnknown && id != IID_IShellFolder) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return S_OK;
}

HRESULT FakeFolder::EnumObjects(HWND, SHCONTF, IEnumIDList** result) {
    *result = givesEnumerator && SUCCEEDED(enumResult) ? new FakeEnumerator(ids) : nullptr;
    // Returned apart from the pointer, so a test can have success with a null enumerator.
    return enumResult;
}

HRESULT FakeFolder::GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF* attributes) {
    // Recorded before the failure check, so a refused request is still visible to the test.
    attributesAsked = *attributes;
    if (FAILED(attributesResult)) return attributesResult;
    *attributes &= SFGAO_FOLDER | SFGAO_FILESYSTEM;
    return S_OK;
}

HRESULT FakeFolder::GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET* name) {
    if (FAILED(nameResult)) return nameResult;
    name->uType = nameKind;
    if (nameKind == STRRET_CSTR) {
        lstrcpynA(name->cStr, narrowName.c_str(), MAX_PATH);
    } else if (nameKind == STRRET_WSTR) {
        const size_t bytes = (wideName.size() + 1) * sizeof(WCHAR);
        name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        std::memcpy(name->pOleStr, wideName.c_str(), bytes);
    } else {
        // The offset counts from the start of the id; the text of a CraftedId begins at 3.
        name->uOffset = nameOffset;
    }
    return S_OK;
}

}  // namespace fixture
