// The object windows' View, Proc and Object menus.
#include "desktop/object_menus.h"

#include "command/program/program_executor.h"
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/nobject.h"
#include "core/text/vstring.h"
#include "ui/kit/base_window.h"
#include "ui/lists/workfile_window_sub.h"
#include "ui/shell/menu_commands.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

const KeywordEntry* KeywordsOf(TBaseWindow& window) {
    nobject* object = window.GetObject();
    const ObjectClassInfo* info = object ? object->GetClassInfo() : nullptr;
    return info ? info->keywords : nullptr;
}

int PopupIndex(TBaseWindow& window, ObjectMenu which) {
    switch (which) {
    case ObjectMenu::kView: return window.GetViewMenuIndex();
    case ObjectMenu::kProc: return window.GetProcMenuIndex();
    case ObjectMenu::kObject: return window.GetObjectMenuIndex();
    }
    return 0;
}

}  // namespace

Menu ObjectMenuItems(TBaseWindow& window, ObjectMenu which) {
    const MenuItem& popup = ViewEqPopup(PopupIndex(window, which));
    if (!popup.items.empty() || which == ObjectMenu::kObject) return popup.items;
    nobject* object = window.GetObject();
    // A procedure runs on an object a command can name.
    return KeywordPopupItems(object ? object->GetClassInfo() : nullptr, PopupIndex(window, which),
                             which == ObjectMenu::kProc, CommandNameOf(window).empty());
}

std::string KeywordItemWord(TBaseWindow& window, int id) {
    if (!IsKeywordItem(id)) return "";
    const KeywordEntry* table = KeywordsOf(window);
    if (!table) return "";
    for (int row = 0; table[row].keyword; ++row)
        if (row == id - kFirstKeywordItem) return table[row].keyword;
    return "";
}

std::string CommandNameOf(TBaseWindow& window) {
    nobject* object = window.GetObject();
    if (!object) return "";
    if (object->HasName()) return object->GetNameChars();
    // The untitled equation of a window is its page's default equation.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->defaultEquation == object) return "DEFAULTEQ";
    return "";
}

bool RunKeywordItem(TBaseWindow& window, int id) {
    const std::string word = KeywordItemWord(window, id);
    if (word.empty()) return false;
    const int code = LookupKeyword(KeywordsOf(window), word.c_str());
    // The line the user would type, so that a view or procedure without
    // its arguments asks for them in its dialog.
    const std::string name = CommandNameOf(window);
    if (!name.empty()) ExecuteCommandWindowLine(vstring((name + "." + word).c_str()));
    else if (code < kFirstProcedureCode) SelectView(&window, code);
    return true;
}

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

MenuItem WorkfileItem(int code, const char* text) { return MenuItem::Command(kFirstWorkfileItem + code, text); }

// How several series or groups open: one window of each kind the codes
// make.
Menu OpenSeveralItems() {
    return {WorkfileItem(6, "as &Group"),        WorkfileItem(7, "as &Equation..."), WorkfileItem(8, "as &VAR..."),
            WorkfileItem(14, "as &System..."),   WorkfileItem(15, "as &Factor..."),
            WorkfileItem(5, "in &separate windows")};
}

// The commands on the selected objects every sub-menu with a selection has.
void AddSelectionCommands(Menu& menu) {
    menu.push_back(MenuItem{});
    for (MenuItem item : {MenuItem::Command(24323, "&Copy"), MenuItem::Command(273, "Object co&py..."),
                          MenuItem::Command(472, "&Rename..."), MenuItem::Command(1237, "&Delete"),
                          MenuItem::Command(227, "&Store to DB...")})
        menu.push_back(item);
    menu.push_back(WorkfileItem(3, "P&rint"));
    menu.push_back(MenuItem{});
    menu.push_back(WorkfileItem(1, "Select &All"));
    menu.push_back(WorkfileItem(10, "Deselect A&ll"));
}

}  // namespace

Menu WorkfileContextMenu(int popup) {
    Menu menu;
    switch (popup) {
    case kMenuOpenSeveralSeries: return OpenSeveralItems();
    case kMenuNothingSelected:
        return {MenuItem::Command(275, "&New Object..."), MenuItem::Command(226, "&Fetch from DB..."),
                MenuItem::Command(24324, "&Paste"), MenuItem{},
                WorkfileItem(1, "Select &All"), WorkfileItem(2, "Select by &Filter"),
                WorkfileItem(11, "Display &Filter..."), MenuItem{},
                WorkfileItem(12, "Names in &upper case"), WorkfileItem(13, "Names in &lower case")};
    case kMenuOneObject: menu = {WorkfileItem(0, "&Open")}; break;
    case kMenuSeveralSeries: menu = {MenuItem::Popup("&Open", OpenSeveralItems())}; break;
    case kMenuSeveralModels:
        menu = {WorkfileItem(9, "Open as &Model"), WorkfileItem(5, "Open in &separate windows")};
        break;
    default: return menu;
    }
    AddSelectionCommands(menu);
    return menu;
}

bool RunWorkfileItem(TBaseWindow& window, int id) {
    auto* pane = dynamic_cast<TWFWindowSub*>(window.Pane());
    if (!pane || !IsWorkfileItem(id)) return false;
    pane->RunMenuCommand(id - kFirstWorkfileItem);
    return true;
}
