#pragma once
// An owner-drawn button that shows an icon beside its caption, with a
// tooltip and one of two looks: flat (frame only under the pointer) or link
// (no frame, transparent, the pointers its owner gives it). The window text
// holds the caption, a line feed and the tooltip text. Space and Enter click
// it.
#include <windows.h>

#include <string>

#include "win/subclassed_window.h"
#include "win/tool_tip.h"

namespace kit {

// The pointers over a link-look button: over it, and over it while it is
// disabled. Without them the button shows the control's own.
struct LinkCursors {
    HCURSOR hand = nullptr;
    HCURSOR noEntry = nullptr;
};

class IconButton : public win::SubclassedWindow {
public:
    // Plain until it is given a look.
    enum class Look { Plain, Flat, Link };

    IconButton() = default;
    ~IconButton() override;

    // What every icon button of the program gets, in this order: its icon at
    // the large-icon size with the button fitted to it, the tooltip turned on
    // with its text, then its look (the link look with its pointers).
    void SetUp(int iconId, const std::string& tooltipText, Look buttonLook, const LinkCursors& cursors = {});

    // Loads the icon at width x height (0 x 0: the system's large-icon
    // size); with resizeToContent the button fits icon and caption, keeping
    // its top-left corner. False when there is no such icon.
    bool LoadIcon(int iconId, bool resizeToContent, int width = 0, int height = 0);
    void EnableTooltip(bool enable);
    void SetTooltipText(const std::string& text);
    // Only an owner-drawn button takes the flat look: false, and the look
    // stays as it was.
    bool SetLook(Look newLook);
    Look GetLook() const { return look; }
    void SetLinkCursors(const LinkCursors& cursors) { linkCursors = cursors; }
    // Whether the button takes clicks and keys. A disabled link stays an
    // enabled window: it refuses clicks and keys, leaves the tab order and
    // shows the no-entry pointer.
    void Enable(bool enable) override;
    bool IsEnabled() const override;

    std::string Caption() const;
    std::string TooltipText() const;
    HWND Tooltip() const { return tooltip.Handle(); }
    bool IsHovered() const { return hovered; }
    SIZE ContentSize() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void DrawBackground(HDC dc, const RECT& bounds, bool pressed, bool disabled) const;
    void DrawContent(HDC dc, const RECT& bounds, bool pressed, bool disabled) const;
    void DrawFocus(HDC dc, const RECT& bounds) const;
    static bool WantsKey(const MSG* message);
    void OnEnter(LPARAM keyData);
    HICON IconToDraw(bool pressed, bool disabled) const;
    RECT IconRect(const RECT& bounds, bool pressed) const;
    SIZE CaptionSize() const;
    void OnMouseMove(LPARAM point);
    void SetHovered(bool on);
    bool OnSetCursor();
    void CaptureBackground(HDC own);
    void ReleaseResources();
    bool RefusesInput(UINT message) const;
    void SetWindowTexts(const std::string& caption, const std::string& tip) const;

    HICON icon = nullptr;
    HICON greyIcon = nullptr;
    HBITMAP disabledImage = nullptr;  // the ink that a disabled flat button embosses
    SIZE iconSize{0, 0};
    win::ToolTip tooltip;
    HBITMAP background = nullptr;
    LinkCursors linkCursors;
    Look look = Look::Plain;
    bool hovered = false;
    bool linkDisabled = false;
};

}  // namespace kit
