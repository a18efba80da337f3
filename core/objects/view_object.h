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

// The window framework's side of a view's destruction.
struct ViewPaneAccess {
    // When the pane's current view is the given one, the pane forgets it.
    void (*ForgetViewIfCurrent)(TViewPane* pane, viewObject* view) = nullptr;
};
void RegisterViewPaneAccess(const ViewPaneAccess& access);
const ViewPaneAccess& GetViewPaneAccess();
