#pragma once
// A shell folder of crafted items, for what the real namespace cannot be made
// to do: every kind of STRRET, failing calls, success without an enumerator.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace fixture {

// An id of one element: the size, a type byte no shell folder uses, then
// `text` and its terminator.
std::vector<BYTE> CraftedId(const std::string& text);

class FakeEnumerator : public IEnumIDList {
public:
    explicit FakeEnumerator(std::vector<std::vector<BYTE>> ids) : ids(std::move(ids)) {}
    virtual ~FakeEnumerator() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, PITEMID_CHILD* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    std::vector<std::vector<BYTE>> ids;
    size_t next = 0;
    ULONG references = 1;
};

class FakeFolder : public IShellFolder {
public:
    // What the folder enumerates and how it answers.
    std::vector<std::vector<BYTE>> ids;
    HRESULT enumResult = S_OK;
    bool givesEnumerator = true;
    HRESULT attributesResult = S_OK;
    HRESULT nameResult = S_OK;
    UINT nameKind = STRRET_CSTR;
    std::string narrowName;  // STRRET_CSTR
    std::wstring wideName;   // STRRET_WSTR
    UINT nameOffset = 0;     // STRRET_OFFSET

    DWORD attributesAsked = 0;
    ULONG references = 1;

    virtual ~FakeFolder() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }  // lives on the stack
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*,
                                               ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList** result) override;
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override;
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override;
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }
};

}  // namespace fixture
