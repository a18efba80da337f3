// TModEqSpecWindow, the pane of a model's equation view: the model's
// entries listed one a line (links, inline equations, comments, entries in
// error), with a header of the equation and error counts and the active
// scenario, and the commands of its context menu on the selected entries.
#pragma once

#include <string>
#include <vector>

#include "ui/lists/object_list_pane.h"

class Model;
class ModNode;

// The commands of the context menu, by number.
enum ModEqSpecCommand {
    kModEqProperties = 0,
    kModEqInsert = 1,
    kModEqDelete = 2,
    kModEqOpen = 3,
    kModEqUpdateLinks = 4,
    kModEqBreakLinks = 5,
};

// Whether the header has room for the scenario's name at the right: the
// left text's width + 10 below the client width less the name's width and
// 6.
bool EquationHeaderShowsScenario(int leftWidth, int rightWidth, int clientWidth);

// Paste into a model's panes: links to the objects a model can link that
// are selected in the current page's workfile window (each asked for, Yes
// to All asks no more), inserted at the position (past the end appends);
// without such a selection the clipboard's lines, edited first in the
// insert dialog. Errors stay pending.
void PasteModelLinks(Model& model, int position);

class TModEqSpecWindow : public TListSubWindow {
public:
    // The pane takes the view of the equations over (it may own it).
    TModEqSpecWindow(TBaseWindow* owner, Model* model, viewObject* view, const DeviceMetrics& metrics = ScreenMetrics());

    // 0 properties, 1 insert, 2 delete, 3 open, 4 update links, 5 break
    // links on the selected entries; other numbers do nothing. Errors are
    // shown at the end of the command.
    void OnCommand(int number);
    // The selected entries, in list order.
    std::vector<ModNode*> SelectedEntries();
    // The header's left text (the counts) and right text (the scenario).
    std::string HeaderLeft() const;
    std::string HeaderRight() const;
    // PasteModelLinks at the selected entry (the end without one).
    void Paste() override;
    // Items 1210 ... 1215 of the context menu ("ModelEquationView-RButton-84")
    // reach the pane as display options 0 ... 5.
    void SetDisplayOption(int option) override { OnCommand(option); }
    // Selects the line under the point (alone, unless it was selected) and
    // opens the context menu there.
    void RightButtonDown(int x, int y, unsigned modifiers) override;

protected:
    void RefreshItems() override;
    void DrawHeader(Canvas& canvas) override;
    // Enter and a double click open the entry's properties; Delete deletes.
    void OpenItem(int index) override;
    void DeleteSelection() override;

private:
    // The position of the first selected entry, 32000 (the end) without one.
    int SelectionPosition();
    // An entry with equations opens its first equation's property sheet;
    // one without is edited through the line dialog.
    void ShowProperties();
    void InsertLines();
    void EditLine(ModNode& entry);
    void DeleteSelected();
    void OpenSelected();
    void RefreshSelectedLinks(bool breakLinks);
    Model* model_;
};
