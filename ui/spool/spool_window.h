// SpoolWindow, the object window of a spool: it shows the continuous view
// (with its tree pane), holds the spool's button bar, and carries out the
// window commands (properties, the display toggles, edit and close, name,
// comment, reset size, print) on the active spool and its current item.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/kit/nob_window.h"

class BarCombo;
class ButtonBar;
class Canvas;
class SpoolSubWin;
class SpoolViewObject;

// The commands of the spool window.
enum SpoolWindowCommand {
    kSpoolCommandProperties = 486,
    kSpoolCommandBorders = 298,
    kSpoolCommandNames = 299,
    kSpoolCommandComments = 300,
    kSpoolCommandTree = 301,
    kSpoolCommandDisplayNames = 6659,
    kSpoolCommandPrintMember = 6662,
    kSpoolCommandEdit = 6660,
    kSpoolCommandClose = 487,
    kSpoolCommandName = 6648,
    kSpoolCommandComment = 6649,
    kSpoolCommandMemberProperties = 6650,
    kSpoolCommandResetSize = 6661,
    kSpoolCommandPrint = 229,
    kSpoolMenuFirst = 1210,
    kSpoolMenuLast = 1225,
};

// One button of the bar: its command id and label; id 0 is a gap.
struct SpoolBarButton {
    int id = 0;
    const char* label = "";
};
const std::vector<SpoolBarButton>& SpoolButtonBar();
// The bar of spool windows, built from that list.
ButtonBar* SpoolWindowBar();

class SpoolWindow : public TNOBWindow {
public:
    // Opens at the width of a vertical scroll bar and 83 average characters
    // of the table font.
    SpoolWindow(SpoolViewObject* spool, workbook* book);
    // The view goes before the spool is let go.
    ~SpoolWindow() override;

    // Shows the continuous view at the spool's saved scroll origin.
    TSubWindow* ShowViewCode(int code, int keepOptions) override;
    // The spool itself shows in the continuous view; other views plainly.
    TSubWindow* MakeViewPane(viewObject* view) override;
    SpoolViewObject* Spool() const { return spool_; }
    SpoolSubWin* View() const;
    // Makes the view again at the scroll origin.
    void RebuildPane(int scrollX, int scrollY);
    // A window command or spool menu item; false when it is none of them.
    bool OnCommand(int id);
    // The pane commands act on: while editing, the edited member's pane (or
    // the edit spool's view); otherwise the view.
    TSubWindow* GetCurrentPane();
    // The zoom box is usable only while no member is being edited.
    bool ZoomBoxEnabled() const;
    // The zoom box of the bar (null before the bar is built); it reads the
    // view's zoom and sets it.
    BarCombo* ZoomBox() const;
    // The box follows the view: its entry and whether it is enabled.
    void UpdateZoomBox();
    void PaintEditBand(Canvas& canvas);
    // Store to a database: the member open for editing, else the spool.
    void Store() override;

private:
    void ToggleFlag(unsigned flag, SpoolViewObject* spool);
    void ToggleTree();
    void ToggleDisplayNames();
    void CloseEdit();
    // The "Print" button: typed by a user, the spool's print options first.
    void PrintWholeSpool();

    SpoolViewObject* spool_;
};

// Registers the spool window as the window of spools (StartUi).
void RegisterSpoolWindowServices();
