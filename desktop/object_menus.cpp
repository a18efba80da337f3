// The object windows' View, Proc and Object menus.
#include "desktop/object_menus.h"

#include "ui/kit/base_window.h"
#include "ui/lists/workfile_window_sub.h"

// The enum's value is passed on as the popup's number, so the values 0, 1 and 2 of ObjectMenu must
// not be renumbered.
Menu ObjectMenuItems(TBaseWindow& window, ObjectMenu which) { return WindowPopupItems(window, static_cast<int>(which)); }

// A View or Proc menu without items is left out altogether, and the dividing line before the
// Object items is added only when something stands above it.
Menu ObjectContextMenu(TBaseWindow& window) {
    Menu menu;
    for (auto [which, title] : {std::pair{ObjectMenu::kView, "&View"}, std::pair{ObjectMenu::kProc, "&Proc"}}) {
        Menu items = ObjectMenuItems(window, which);
        if (!items.empty()) menu.push_back(MenuItem::Popup(title, std::move(items)));
    }
    Menu object = ObjectMenuItems(window, ObjectMenu::kObject);
    if (!object.empty()) {
        if (!menu.empty()) menu.push_back(MenuItem{});
        for (MenuItem& item : object)
            // The empty View Options popup adds nothing here.
            if (!item.popup || !item.items.empty()) menu.push_back(item);
    }
    return menu;
}

namespace {

// The id is the base plus the pane's code: code 6 becomes 41006, and RunWorkfileItem takes the
// base off again.
MenuItem WorkfileItem(int code, const char* text) { return MenuItem::Command(kFirstWorkfileItem + code, text); }

// How several series or groups open: one window of each kind the codes
// make.
Menu OpenSeveralItems() {
    return {WorkfileItem(6, "as &Group"),        WorkfileItem(7, "as &Equation..."), WorkfileItem(8, "as &VAR..."),
            WorkfileItem(14, "as &System..."),   WorkfileItem(15, "as &Factor..."),
            WorkfileItem(5, "in separate &windows")};
}

// The commands on the selected objects every sub-menu with a selection has.
void AddSelectionCommands(Menu& menu) {
    // Begins with a dividing line, so the menu has to hold its opening items already. The plain
    // command ids lie outside the workfile range, and RunWorkfileItem refuses them.
    menu.push_back(MenuItem{});
    for (MenuItem item : {MenuItem::Command(24323, "&Copy"), MenuItem::Command(273, "Object co&py..."),
                          MenuItem::Command(472, "&Rename..."), MenuItem::Command(1237, "&Delete"),
                          MenuItem::Command(227, "&Store to DB...")})
        menu.push_back(item);
    menu.push_back(WorkfileItem(3, "Pri&nt"));
    menu.push_back(MenuItem{});
    menu.push_back(WorkfileItem(1, "Select &All"));
    menu.push_back(WorkfileItem(10, "Deselect A&ll"));
}

}  // namespace

// A case that breaks has set only its opening items and gets the selection's commands after the
// switch. A case that returns is complete as it stands, and an unknown popup gives an empty menu.
Menu WorkfileContextMenu(int popup) {
    Menu menu;
    switch (popup) {
    case kMenuOpenSeveralSeries: return OpenSeveralItems();
    case kMenuNothingSelected:
        return {MenuItem::Command(275, "&New Object..."), MenuItem::Command(226, "&Fetch from DB..."),
                MenuItem::Command(24324, "&Paste"), MenuItem{},
                WorkfileItem(1, "Select &All"), WorkfileItem(2, "Select by Fil&ter"),
                WorkfileItem(11, "&Display Filter..."), MenuItem{},
                WorkfileItem(12, "Names in &upper case"), WorkfileItem(13, "Names in &lower case")};
    case kMenuOneObject: menu = {WorkfileItem(0, "&Open")}; break;
    case kMenuSeveralSeries: menu = {MenuItem::Popup("&Open", OpenSeveralItems())}; break;
    case kMenuSeveralModels:
        menu = {WorkfileItem(9, "Open as &Model"), WorkfileItem(5, "Open in separate &windows")};
        break;
    default: return menu;
    }
    AddSelectionCommands(menu);
    return menu;
}

bool RunWorkfileItem(TBaseWindow& window, int id) {
    // The cast gives null both for a window without a pane and for a pane of another kind. For id
    // 41007 the pane is then asked to run code 7.
    auto* pane = dynamic_cast<TWFWindowSub*>(window.Pane());
    if (!pane || !IsWorkfileItem(id)) return false;
    pane->RunMenuCommand(id - kFirstWorkfileItem);
    return true;
}
