#pragma once
// The dialog base: one dialog procedure attaches the object at WM_INITDIALOG
// and routes every message through the class's message map.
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
    // Modeless creation, for tests that drive the dialog in-process.
    bool Create();
    // Ends a modal dialog; destroys a modeless one.
    void EndDialog(INT_PTR result);
    bool IsModal() const { return modal; }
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
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Route(UINT message, WPARAM wParam, LPARAM lParam);
    bool RouteCommand(WPARAM wParam);
    bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    int templateId;
    HWND parent;
    bool modal = false;
    INT_PTR result = 0;
};

}  // namespace win
