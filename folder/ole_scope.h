#pragma once
// OLE for the lifetime of the object: shell context-menu commands (copy,
// paste, properties) need it on this thread. Nests with the program's own.
#include <ole2.h>

namespace folder {

class OleScope {
public:
    OleScope() : initialized(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleScope() {
        if (initialized) OleUninitialize();
    }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;

private:
    bool initialized;
};

}  // namespace folder
