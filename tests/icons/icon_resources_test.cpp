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

}  // namespace

TEST_CASE("each icon holds its images in 16 colours and loads at the sizes it is drawn at") {
    const ImageFormat large{32, 32, 4}, small{16, 16, 4};
    struct Case {
        int id;
        std::vector<ImageFormat> images;
    } cases[] = {
        {IDI_TOLVAAN, {large, small}}, {IDI_SAVE, {large, small}},    {IDI_LOAD, {large, small}},
        {IDI_RESTORE, {large, small}}, {IDI_BROWSE, {large, small}},  {IDI_CLOSE, {large, small}},
        {IDI_FILE_FAILED, {large}},    {IDI_DIR_FAILED, {large}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CHECK(IconImages(c.id) == c.images);
        for (int size : {32, 16}) {
            CAPTURE(size);
            HICON icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(c.id), IMAGE_ICON, size, size, 0));
            REQUIRE(icon != nullptr);
            ICONINFO info{};
            REQUIRE(GetIconInfo(icon, &info));
            CHECK(info.fIcon);
            CHECK(BitmapSize(info.hbmColor).cx == size);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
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
