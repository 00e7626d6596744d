/*
 * Makes a grey icon or a black and white bitmap from an icon by changing its pixels in memory.
 * Both functions take the icon apart with IconParts, read its bitmaps as 32-bit values, change
 * each value and write the result to a new bitmap. An icon that cannot be read or has no colour
 * bitmap gives null, and the source icon stays as it was.
 */
#include "kit/grey_icon.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {

constexpr DWORD kWhite = 0x00FFFFFF;

// 32-bit pixels of a bitmap, top row first.
struct Pixels {
    LONG width = 0, height = 0;
    std::vector<DWORD> values;
};

BITMAPINFO TopDown32(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height means rows from the top down, so one index names the same place in colour
    // and mask.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

bool ReadPixels(HBITMAP bitmap, Pixels& pixels) {
    BITMAP shape{};
    if (!bitmap || !GetObjectA(bitmap, sizeof(shape), &shape)) return false;
    pixels.width = shape.bmWidth;
    pixels.height = shape.bmHeight;
    // Rows of 32-bit pixels need no padding, so a 32 by 32 icon takes exactly 1024 values.
    pixels.values.assign(static_cast<size_t>(shape.bmWidth) * shape.bmHeight, 0);
    BITMAPINFO info = TopDown32(shape.bmWidth, shape.bmHeight);
    HDC screen = GetDC(nullptr);
    bool read = GetDIBits(screen, bitmap, 0, shape.bmHeight, pixels.values.data(), &info, DIB_RGB_COLORS) != 0;
    ReleaseDC(nullptr, screen);
    return read;
}

HBITMAP WritePixels(const Pixels& pixels) {
    BITMAPINFO info = TopDown32(pixels.width, pixels.height);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
    if (bitmap) SetDIBits(screen, bitmap, 0, pixels.height, pixels.values.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The weights add up to 100, so the result stays within 0 to 255: pure red gives 255 * 30 / 100 =
// 76, white gives 255.
DWORD Brightness(DWORD pixel) {
    DWORD blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
    return (red * 30 + green * 59 + blue * 11) / 100;
}

DWORD GreyPixel(DWORD pixel) {
    // Black stays black: in a masked icon it is the see-through part.
    DWORD level = Brightness(pixel);
    // The top byte is kept, so an icon with an alpha channel keeps its soft edges.
    return (pixel & 0xFF000000) | (level << 16) | (level << 8) | level;
}

// Without an alpha channel every top byte reads as 0, and the mask has to tell what is opaque.
bool HasAlpha(const Pixels& colour) {
    return std::any_of(colour.values.begin(), colour.values.end(), [](DWORD pixel) { return pixel >> 24 != 0; });
}

// Icon parts with their bitmaps released at the end.
struct IconParts {
    // GetIconInfo creates both bitmaps for the caller, so the destructor deletes whichever it got.
    explicit IconParts(HICON icon) { read = icon && GetIconInfo(icon, &info); }
    ~IconParts() {
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    IconParts(const IconParts&) = delete;
    IconParts& operator=(const IconParts&) = delete;

    ICONINFO info{};
    bool read = false;
};

}  // namespace

HICON MakeGreyIcon(HICON icon) {
    IconParts parts(icon);
    Pixels colour;
    if (!parts.read || !ReadPixels(parts.info.hbmColor, colour)) return nullptr;
    std::transform(colour.values.begin(), colour.values.end(), colour.values.begin(), GreyPixel);
    HBITMAP grey = WritePixels(colour);
    if (!grey) return nullptr;
    // The new icon gets copies of both bitmaps, so grey can be deleted at once and the mask with
    // parts.
    ICONINFO made{TRUE, 0, 0, parts.info.hbmMask, grey};
    HICON result = CreateIconIndirect(&made);
    DeleteObject(grey);
    return result;
}

HBITMAP MakeDisabledImage(HICON icon) {
    IconParts parts(icon);
    Pixels colour, mask;
    if (!parts.read || !ReadPixels(parts.info.hbmColor, colour) || !ReadPixels(parts.info.hbmMask, mask) ||
        mask.values.size() != colour.values.size())
        return nullptr;
    const bool alpha = HasAlpha(colour);
    for (size_t i = 0; i < colour.values.size(); ++i) {
        DWORD pixel = colour.values[i];
        // With alpha, a pixel counts from half opacity up; otherwise a black mask pixel is opaque.
        // kWhite strips the mask's top byte before the test.
        bool opaque = alpha ? (pixel >> 24) >= 0x80 : (mask.values[i] & kWhite) == 0;
        // Near-white counts as white: a grey of 240 in all three colours is left out, one of 239
        // is ink.
        bool white = Brightness(pixel) >= 0xF0;
        colour.values[i] = opaque && !white ? 0 : kWhite;
    }
    return WritePixels(colour);
}

}  // namespace kit
