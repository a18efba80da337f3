// TSubWindow, the base of every pane: the child window that draws a
// window's current view below its button bar. It links the owner window and
// the view, keeps a zoom factor, tells its owner when it is out of date and
// answers print, cut, copy and paste with a status message unless a pane
// class does better.
#pragma once

#include "core/objects/modification_stamp.h"
#include "ui/kit/device_metrics.h"

class TBaseWindow;
class viewObject;
class nobject;
class workfile;

// The pane type that views know (their back-pointer to the pane that shows
// them); every TSubWindow is one.
class TViewPane {
public:
    virtual ~TViewPane() = default;
};

// What pane content kind tells freezing and copying.
enum PaneContentKind { kPaneOther = 0, kPaneGraph = 1, kPaneTable = 2, kPaneText = 3, kPaneObjectList = 4, kPaneSpool = 5 };

// An editor inside a pane whose unfinished edit must end before the window
// closes.
class PaneEditor {
public:
    virtual ~PaneEditor() = default;
    // Finishes the edit; false when it refuses.
    virtual bool FinishEdit() = 0;
};

class TSubWindow : public TViewPane {
public:
    // Records the owner and the view, and sets the view's pane and window.
    TSubWindow(TBaseWindow* owner, viewObject* view);
    // When the owner's pane is this pane, the owner forgets it and is marked
    // updated; the view's back-pointers are cleared, and a view the pane
    // owns is deleted (unless another pane has taken it over meanwhile).
    ~TSubWindow() override;
    TSubWindow(const TSubWindow&) = delete;
    TSubWindow& operator=(const TSubWindow&) = delete;

    virtual int OnCreated() { return 1; }
    virtual void OnDestroying() {}
    virtual void Print();
    virtual void Redraw() { ++redrawCount_; }
    virtual bool IsStale();
    virtual bool TracksPageData() { return false; }
    virtual int GetContentKind() { return kPaneOther; }
    virtual bool IsTablePane() { return false; }
    virtual bool IsTextPane() { return false; }
    virtual int GetViewOptionsMenuIndex() { return 0; }
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();
    virtual void PasteSpecial() { Paste(); }
    // The pane items of object windows' menus; here they have no effect,
    // the panes whose content they concern act. flag and remove are the
    // items' arguments (Clear Contents passes 1; Insert obs 0, Delete 1).
    virtual void ClearContents(int) {}
    virtual void InsertDeleteObs(int) {}
    virtual void OpenSelected() {}
    virtual void RemoveSeries() {}
    virtual void InsertSeries() {}
    virtual void ToggleLabels() {}
    virtual void ToggleSample() {}
    virtual void ToggleWide() {}
    virtual void SelectAll() {}
    virtual void ChooseFont() {}
    // Display option 0 to 19 of the pane's view (each pane gives them their
    // meaning); here the pane is only invalidated.
    virtual void SetDisplayOption(int) { Redraw(); }
    virtual void ApplyDisplaySettings() {}
    virtual PaneEditor* GetEditor() { return nullptr; }
    virtual void MoveTo(int x, int y, int width, int height);
    virtual double GetZoom() { return zoom_; }
    // zoom = max(0.1, factor); returns 1.
    virtual int SetZoom(double factor);

    TBaseWindow* Owner() const { return owner_; }
    viewObject* View() const { return view_; }
    void ForgetView() { view_ = nullptr; }
    // The view was made for this pane's window (it is not the window's
    // object): the pane deletes it when it goes.
    void TakeViewOwnership() { ownsView_ = true; }
    bool OwnsView() const { return ownsView_; }
    void ForgetOwner() { owner_ = nullptr; }
    UiRect Rect() const { return rect_; }
    int RedrawCount() const { return redrawCount_; }
    int OriginY() const { return originY_; }
    // The window exists (made by CreatePaneWindow).
    bool IsCreated() const { return created_; }
    void MarkCreated() { created_ = true; }
    // The focus handling of panes: makes the owner current or switches to
    // its page, and records it as the frame's focus window.
    void OnSetFocus();
    // Destroys the pane object (and its window).
    void DestroyPane();

private:
    TBaseWindow* owner_;
    viewObject* view_;
    UiRect rect_;
    int originY_ = 0;
    double zoom_ = 1.0;
    int redrawCount_ = 0;
    bool created_ = false;
    bool ownsView_ = false;
};

// Creates the pane's window as a child of the owner, from (0, bar height)
// to the owner's width and height; null when it cannot be made.
TSubWindow* CreatePaneWindow(TSubWindow* pane, TBaseWindow* owner);
// true without an editor, else the editor's answer to finishing the edit.
bool PaneCanClose(TSubWindow* pane);
// The pane side of a view's destruction: when the pane (a TSubWindow)
// shows the view, it forgets it.
void ForgetViewIfCurrent(TViewPane* pane, viewObject* view);

