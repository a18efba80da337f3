// TWFWindowSub, the object list of a workfile window's active page: two
// header lines (the range with the display filter, the sample) whose double
// clicks issue PAGESTRUCT and SMPL or edit the filter, the page tab bar, the
// context menus by what is selected, opening the selection, and the menu
// commands that turn the selection into command text.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/sub_scroller.h"
#include "ui/lists/holder_window.h"

// Hit-test answers of the header: the filter text of the first line.
constexpr int kHitFilterText = -8;
constexpr int kHitRangeLine = -1;
constexpr int kHitSampleLine = -2;

// The first header line's texts as they fit the pane, and its hot spots.
struct WFHeaderLine {
    std::string range;
    std::string filter;
    int rangeEnd = 0;
    int filterStart = 0;
};
// Fits "range   --   n obs" and "Display Filter: filter" into the width:
// below 12 pixels of room the filter text loses "Display ", then the range
// loses its observation count.
WFHeaderLine FitWFHeaderLine(const DeviceMetrics& metrics, const UiFont& font, const std::string& rangeText,
                             int observations, const std::string& filterText, int clientWidth);

// Where the window's commands go: the command processor (withDialog: the
// road on which "(?)" opens the command's dialog). Tests put their own.
using WorkfileWindowCommandRoute = void (*)(const std::string& line, bool withDialog);
void SetWorkfileWindowCommandRoute(WorkfileWindowCommandRoute route);
void IssueWorkfileWindowCommand(const std::string& line, bool withDialog);

// The context sub-menus by selection.
constexpr int kMenuNothingSelected = 75;
constexpr int kMenuOneObject = 65;
constexpr int kMenuSeveralSeries = 66;
constexpr int kMenuSeveralModels = 89;
constexpr int kMenuOpenSeveralSeries = 40;

class TWFWindowSub : public TObHolderSub {
public:
    // The workfile window's Print asks for the print's options first.
    bool AsksBeforePrinting() const override { return true; }
    explicit TWFWindowSub(TWFWindow* owner, const DeviceMetrics& metrics = ScreenMetrics());

    int HitTest(int x, int y) const override;
    void RightButtonDown(int x, int y, unsigned modifiers) override;
    // The context sub-menu the selection asks for: 75 nothing, 65 one
    // object, 66 several series or groups, 89 several estimation objects
    // or models, 65 any other mix.
    int ContextMenuOfSelection() const;
    void DoubleClick(int x, int y, unsigned modifiers) override;
    // Every object that passes the display filter but C and RESID.
    void SelectAllObjects();
    void SelectAll() override { SelectAllObjects(); }
    // Opens the selection: one object in its window, several series or
    // groups through the popup of sub-menu 40 (or as one group), several
    // others each in a window after a question; error 70 with nothing
    // selected, 1734 when they and the open windows would pass 40.
    void OpenSelected(int x, int y, bool popup);
    // The menu's Open Selected: several series or groups ask how to open
    // them, from the pane's corner.
    void OpenSelected() override { OpenSelected(0, 0, true); }
    // The window's menu command codes 0 to 16.
    void RunMenuCommand(int code);
    WFHeaderLine HeaderLine() const;
    // The second header line after its label: the current sample,
    // "   --   ", its observations and " obs".
    std::string SampleText() const;
    // The two header lines as text, labels included (" Range: ...  Display
    // Filter: ...", " Sample: ..."), for a view that shows them apart; the
    // empty workfile's two lines; none without a page.
    std::vector<std::string> HeaderTexts() const;
    TWFTabControlBar& TabBar() { return tabBar_; }

protected:
    void DrawHeader(Canvas& canvas) override;
    // The page tabs along the pane's bottom edge.
    void DrawFooter(Canvas& canvas) override;
    void OpenItem(int index) override;

private:
    bool HeaderCommand(int hit);
    void EditDisplayFilter();
    std::string SelectedNamesText() const;
    TWFWindow* window_;
    ScrollPane scrollPane_;
    TWFTabControlBar tabBar_;
};
