#pragma once
// Owners of what the shell hands out: one reference of an interface, and an
// id list or a text that its allocator frees. Each frees what it holds once,
// when it goes; none can be copied.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace folder {

template <class Interface>
class ComHolder {
public:
    ComHolder() = default;
    // Takes over the one reference `owned` carries.
    explicit ComHolder(Interface* owned) : pointer(owned) {}
    ~ComHolder() { Reset(); }
    ComHolder(const ComHolder&) = delete;
    ComHolder& operator=(const ComHolder&) = delete;
    ComHolder(ComHolder&& other) noexcept : pointer(other.Detach()) {}
    ComHolder& operator=(ComHolder&& other) noexcept {
        if (this != &other) Reset(other.Detach());
        return *this;
    }

    // A reference of its own to an interface the caller only lends.
    static ComHolder Share(Interface* lent) {
        if (lent) lent->AddRef();
        return ComHolder(lent);
    }

    Interface* Get() const { return pointer; }
    Interface* operator->() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }

    // For a function that hands a reference out through its argument.
    Interface** Out() {
        Reset();
        return &pointer;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }

    // The reference goes to the caller.
    Interface* Detach() {
        Interface* owned = pointer;
        pointer = nullptr;
        return owned;
    }
    void Reset(Interface* owned = nullptr) {
        if (pointer) pointer->Release();
        pointer = owned;
    }

private:
    Interface* pointer = nullptr;
};

// An id list from the shell's allocator (a parsed path, an enumerated id).
class ShellIdList {
public:
    explicit ShellIdList(IMalloc* allocator, ITEMIDLIST* owned = nullptr) : allocator(allocator), list(owned) {}
    ~ShellIdList() { Reset(); }
    ShellIdList(const ShellIdList&) = delete;
    ShellIdList& operator=(const ShellIdList&) = delete;

    ITEMIDLIST* Get() const { return list; }
    explicit operator bool() const { return list != nullptr; }
    LPITEMIDLIST* Out() {
        Reset();
        return &list;
    }
    void Reset() {
        if (list) allocator->Free(list);
        list = nullptr;
    }

private:
    IMalloc* allocator;
    ITEMIDLIST* list;
};

// A text the shell allocated with the task allocator.
class TaskMemText {
public:
    explicit TaskMemText(LPWSTR owned) : text(owned) {}
    ~TaskMemText() { CoTaskMemFree(text); }
    TaskMemText(const TaskMemText&) = delete;
    TaskMemText& operator=(const TaskMemText&) = delete;

    LPCWSTR Get() const { return text; }

private:
    LPWSTR text;
};

}  // namespace folder
