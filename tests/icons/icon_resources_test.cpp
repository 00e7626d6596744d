// The icons and cursors in the program's resources: the images each icon
// holds and that each loads at the sizes it is used at, and the cursors'
// hot spots and colours.
#include <windows.h>

#include <doctest.h>

#include <vector>

#include "res/icon_ids.h"

namespace {

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

struct ImageFormat {
    LONG width;
    LONG height;
    WORD bitCount;
    bool operator==(const ImageFormat& other) const {
        return width == other.width && height == other.height && bitCount == other.bitCount;
    }
};

HMODULE Module() { return GetModuleHandleA(nullptr); }

const void* ResourceData(int id, LPCSTR type) {
    HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(id), type);
    if (!found) return nullptr;
    return LockResource(LoadResource(Module(), found));
}

// The formats of an icon's images, as stored in their bitmap headers.
std::vector<ImageFormat> IconImages(int id) {
    std::vector<ImageFormat> formats;
    auto* group = static_cast<const GroupIconHeader*>(ResourceData(id, MAKEINTRESOURCEA(14)));  // RT_GROUP_ICON
    if (!group) return formats;
    for (WORD i = 0; i < group->count; ++i) {
        auto* header = static_cast<const BITMAPINFOHEADER*>(ResourceData(group->entries[i].id, MAKEINTRESOURCEA(3)));
        if (header) formats.push_back({header->biWidth, header->biHeight / 2, header->biBitCount});
    }
    return formats;
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

// Draws the icon at its size on a background; the pixel at (x, y).
COLORREF DrawnPixel(HICON icon, int size, int x, int y, int background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, size, size};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(background)));
    DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    COLORREF pixel = GetPixel(memory, x, y);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixel;
}

}  // namespace

TEST_CASE("each icon holds its own image for every size it is drawn at, from 96 to 192 DPI") {
    // 16 colours up to 32 pixels, full colour with an alpha channel above.
    const std::vector<ImageFormat> images = {{32, 32, 4}, {16, 16, 4}, {24, 24, 4}, {48, 48, 32}, {64, 64, 32}};
    for (int id : {IDI_TOLVAAN, IDI_SAVE, IDI_LOAD, IDI_RESTORE, IDI_BROWSE, IDI_CLOSE, IDI_FILE_FAILED,
                   IDI_DIR_FAILED}) {
        CAPTURE(id);
        CHECK(IconImages(id) == images);
        for (int size : {16, 24, 32, 48, 64}) {
            CAPTURE(size);
            HICON icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
            REQUIRE(icon != nullptr);
            ICONINFO info{};
            REQUIRE(GetIconInfo(icon, &info));
            CHECK(info.fIcon);
            CHECK(BitmapSize(info.hbmColor).cx == size);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            // Every picture covers its middle and leaves its top-right corner
            // clear: the one hides the background, the other shows it.
            auto onWhite = [&](int x, int y) { return DrawnPixel(icon, size, x, y, WHITE_BRUSH); };
            auto onBlack = [&](int x, int y) { return DrawnPixel(icon, size, x, y, BLACK_BRUSH); };
            CHECK(onWhite(size / 2, size / 2) == onBlack(size / 2, size / 2));
            CHECK(onWhite(size - 1, 0) == RGB(255, 255, 255));
            CHECK(onBlack(size - 1, 0) == RGB(0, 0, 0));
            DestroyIcon(icon);
        }
    }
}

TEST_CASE("the link cursors are two-colour 32x32 pointers with their hot spot at the finger tip") {
    for (int id : {IDC_LINK_HAND, IDC_LINK_NO}) {
        CAPTURE(id);
        HCURSOR cursor = static_cast<HCURSOR>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        REQUIRE(cursor != nullptr);
        ICONINFO info{};
        REQUIRE(GetIconInfo(cursor, &info));
        CHECK_FALSE(info.fIcon);
        CHECK(info.xHotspot == 5);
        CHECK(info.yHotspot == 0);
        // A monochrome cursor has no colour bitmap: its mask holds AND over XOR.
        CHECK(info.hbmColor == nullptr);
        SIZE mask = BitmapSize(info.hbmMask);
        CHECK(mask.cx == 32);
        CHECK(mask.cy == 64);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyCursor(cursor);
    }
}
