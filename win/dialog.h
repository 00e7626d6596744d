#pragma once
// The dialog base: one dialog procedure attaches the object at WM_INITDIALOG
// and routes every message through the class's message map. A modal dialog's
// window is gone when DoModal returns; a modeless one's goes with the object
// that holds it, which is a Modeless (below).
#include <windows.h>

#include "win/data_exchange.h"
#include "win/message_map.h"
#include "win/window.h"

namespace win {

class Dialog : public Window {
public:
    explicit Dialog(int templateId, HWND parent = nullptr) : templateId(templateId), parent(parent) {}
    ~Dialog() override;

    INT_PTR DoModal();
    // Modeless creation, for tests and benchmarks that drive the dialog
    // in-process; the object is a Modeless.
    bool Create();
    // Ends a modal dialog; destroys a modeless one.
    void EndDialog(INT_PTR result);
    INT_PTR Result() const { return result; }

    // Runs the data exchange: from the controls into the members, or back.
    void UpdateData(bool fromControls = true);

protected:
    // Default: data exchange towards the controls; true lets the system give
    // the focus to the first tab stop.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange& exchange);
    // The class's message map; true when it handled the message.
    virtual bool HandleMessage(Message& message);

private:
    // The one place a modeless window goes: its messages stop reaching this
    // object, then the window is destroyed.
    void DestroyModeless();
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Route(UINT message, WPARAM wParam, LPARAM lParam);
    bool RouteCommand(WPARAM wParam, LPARAM lParam);
    bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    int templateId;
    HWND parent;
    bool modal = false;
    INT_PTR result = 0;
};

// A dialog shown modeless whose window goes when this object does, before
// any member of the dialog: nothing the window shows or sends outlives what
// it refers to.
//
//   win::Modeless<AboutDialog> box(owner);
//   if (box.Create()) ...
template <class D>
class Modeless final : public D {
public:
    using D::D;
    ~Modeless() override { this->EndDialog(IDCANCEL); }
};

}  // namespace win
