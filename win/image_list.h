#pragma once
// An image list that this object owns and destroys.
#include <windows.h>
#include <commctrl.h>

namespace win {

class ImageList {
public:
    ImageList(int width, int height, UINT flags, int initial, int grow)
        : handle(ImageList_Create(width, height, flags, initial, grow)) {}
    ~ImageList() { if (handle) ImageList_Destroy(handle); }
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    HIMAGELIST Handle() const { return handle; }
    // Appends the icon; -1 when it could not be added (e.g. no icon).
    int AddIcon(HICON icon) const { return icon ? ImageList_ReplaceIcon(handle, -1, icon) : -1; }

private:
    HIMAGELIST handle;
};

}  // namespace win
