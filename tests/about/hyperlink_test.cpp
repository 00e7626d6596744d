// What a link hands the shell for each kind of target.
#include <windows.h>

#include <doctest.h>

#include <string>

#include "kit/hyperlink.h"

TEST_CASE("the shell gets one mailto: prefix for an e-mail and a scheme for a bare www address") {
    struct Case {
        kit::LinkAction action;
        std::string target, shellTarget;
    } cases[] = {
        {kit::LinkAction::Email, "me@example.org", "mailto:me@example.org"},
        {kit::LinkAction::Email, "mailto:me@example.org", "mailto:me@example.org"},
        {kit::LinkAction::Email, "MailTo:me@example.org", "MailTo:me@example.org"},
        {kit::LinkAction::Open, "www.example.org/tolvaan", "https://www.example.org/tolvaan"},
        {kit::LinkAction::Open, "WWW.example.org", "https://WWW.example.org"},
        {kit::LinkAction::Open, "http://example.org", "http://example.org"},
        {kit::LinkAction::Open, "C:\\docs\\read me.txt", "C:\\docs\\read me.txt"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.target);
        kit::HyperLink link;
        link.SetAction(c.action, c.target);
        // The added prefix must not leak into Target(), which gives back the string as it was set.
        CHECK(link.Target() == c.target);
        CHECK(link.ShellTarget() == c.shellTarget);
    }
}

TEST_CASE("a link without a target of its own takes its text when told to") {
    // Without WS_VISIBLE on the popup, neither it nor its child appears on screen.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND text = CreateWindowExA(0, "STATIC", "www.example.org", WS_CHILD | WS_VISIBLE, 5, 5, 200, 20, parent,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    REQUIRE(text != nullptr);
    {
        // The inner scope destroys the link before DestroyWindow(parent) takes the child window it
        // is attached to.
        kit::HyperLink link;
        link.Attach(text);
        link.SetAction(kit::LinkAction::Open, "");
        CHECK(link.Target().empty());
        link.UseTextAsTarget(true);
        CHECK(link.ShellTarget() == "https://www.example.org");
    }
    DestroyWindow(parent);
}
