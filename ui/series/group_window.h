// TGroupWindow, the object window of groups: a TNOBWindow sized for a
// spreadsheet of several columns.
#pragma once

#include "ui/kit/nob_window.h"

class GroupDefScreen;

class TGroupWindow : public TNOBWindow {
public:
    // A group whose dependency is not linked yet links it first.
    TGroupWindow(nobject* group, workbook* book);
    // Holds while the base test holds and the window shows an object.
    bool IsLive() override;
    // The definition screen is shown in an editable text pane.
    TSubWindow* MakeViewPane(viewObject* view) override;
    // Leaving a modified definition screen asks first (the screen's
    // Refresh); Cancel keeps the screen and its edits.
    TSubWindow* ShowViewCode(int code, int keepOptions) override;
    bool CanClose() override;
    // The base update first. The spreadsheet and the definition screen
    // repaint in place (the screen keeps its edits); any other view is made
    // again from the group's current view code, so statistics and tests
    // show the members' new data.
    void Update() override;
    // The UpdateGroup button: the pane's edits redefine the group.
    void UpdateGroup();

private:
    // The definition screen shown, its pane's edits taken back; null when
    // the window shows another view.
    GroupDefScreen* ShownScreen();
};

// The opening width: 66 average character widths of the dialog font and a
// vertical scroll bar.
int GroupWindowWidth(const DeviceMetrics& metrics);

// Makes groups open in a TGroupWindow, and registers the windows that series
// and groups open from their views (SeriesWindowAccess): the series'
// property sheet, and the system a group makes in its own window.
void RegisterGroupWindowMaker();
