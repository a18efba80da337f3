// viewObject, a named object that is also a view shown in an object window:
// tables, graphs, text objects, spools, pages and every object that shows
// views.
#pragma once

#include "core/objects/nobject.h"

class ButtonBar;
class TBaseWindow;
class TViewPane;

class viewObject : public nobject {
public:
    // The named object's construction for n bytes of class data; the view
    // fields start empty and the view visible.
    explicit viewObject(size_t classDataBytes = 0);
    // A pane whose current view is this object forgets it first.
    ~viewObject() override;

    int IsViewObject() const override { return 1; }
    // Stores a frozen copy of the view under the name.
    nobject* Copy(const vstring& nameCommand) override;

    // --- the view interface, in its fixed order --------------------------------
    virtual int CreatePane() { return 0; }
    // The base does not print: a status message.
    virtual void Print(const char* printerText, int flags);
    // A standalone copy (a table, graph or text object), null when the view
    // has none.
    virtual viewObject* MakeFrozenCopy() { return nullptr; }
    // Stops being the viewer of its viewed object's dependency; 1.
    virtual int Refresh();
    virtual int GetPrintWidth() const { return 300; }
    virtual int GetPrintHeight() const { return 300; }
    virtual void ResetSelection() {}

    // Sends the view where the print dialog chose instead of the printer: a
    // spool object (3), a frozen copy (2), a text (1) or RTF (0) spool file.
    // 0 when the caller is to print normally, 1 when the output was handled
    // or an error was set (20, 998, 1544, 1545).
    int OutputView(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // Records this view as the viewer of the list's dependency, making the
    // dependency when it is missing.
    void AttachToDependency(nobject* list);
    // Forgets the viewed object, and stops being the viewer of its dependency.
    void DetachViewer();
    // Clears another viewer of the viewed object's dependency.
    void ClaimViewer();

    ButtonBar* GetButtonBar() const { return buttonBar_; }
    void SetButtonBar(ButtonBar* bar) { buttonBar_ = bar; }
    int GetViewCode() const { return viewCode_; }
    // Codes of 0 or less are kept as 0.
    void SetViewCode(int code) { viewCode_ = code > 0 ? code : 0; }
    TBaseWindow* GetViewWindow() const { return window_; }
    void SetViewWindow(TBaseWindow* window) { window_ = window; }
    TViewPane* GetPane() const { return pane_; }
    void SetPane(TViewPane* pane) { pane_ = pane; }
    nobject* GetViewedObject() const { return viewedObject_; }
    void SetViewedObject(nobject* viewed) { viewedObject_ = viewed; }
    int IsVisible() const { return visible_; }
    void SetVisible(int visible) { visible_ = visible; }

private:
    ButtonBar* buttonBar_ = nullptr;   // not owned
    int viewCode_ = 0;
    TBaseWindow* window_ = nullptr;    // refreshed with the viewed object
    TViewPane* pane_ = nullptr;
    nobject* viewedObject_ = nullptr;  // whose dependency specification knows this view
    int visible_ = 1;
};
