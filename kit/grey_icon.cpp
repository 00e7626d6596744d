#include "kit/grey_icon.h"

#include <vector>

namespace kit {

namespace {

DWORD GreyPixel(DWORD pixel) {
    DWORD blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
    // Black stays black: in a masked icon it is the see-through part.
    DWORD level = (red * 30 + green * 59 + blue * 11) / 100;
    return (pixel & 0xFF000000) | (level << 16) | (level << 8) | level;
}

HBITMAP GreyCopy(HBITMAP colour) {
    BITMAP shape{};
    if (!GetObjectA(colour, sizeof(shape), &shape)) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shape.bmWidth;
    info.bmiHeader.biHeight = -shape.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);

    HDC screen = GetDC(nullptr);
    HBITMAP grey = nullptr;
    if (GetDIBits(screen, colour, 0, shape.bmHeight, pixels.data(), &info, DIB_RGB_COLORS)) {
        for (DWORD& pixel : pixels) pixel = GreyPixel(pixel);
        grey = CreateCompatibleBitmap(screen, shape.bmWidth, shape.bmHeight);
        if (grey) SetDIBits(screen, grey, 0, shape.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
    }
    ReleaseDC(nullptr, screen);
    return grey;
}

}  // namespace

HICON MakeGreyIcon(HICON icon) {
    ICONINFO parts{};
    if (!icon || !GetIconInfo(icon, &parts)) return nullptr;
    HICON result = nullptr;
    if (parts.hbmColor) {
        HBITMAP grey = GreyCopy(parts.hbmColor);
        if (grey) {
            ICONINFO made{TRUE, 0, 0, parts.hbmMask, grey};
            result = CreateIconIndirect(&made);
            DeleteObject(grey);
        }
        DeleteObject(parts.hbmColor);
    }
    if (parts.hbmMask) DeleteObject(parts.hbmMask);
    return result;
}

}  // namespace kit
