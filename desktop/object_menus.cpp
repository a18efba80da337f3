// The object windows' View, Proc and Object menus.
#include "desktop/object_menus.h"

#include <set>

#include "command/program/program_executor.h"
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/nobject.h"
#include "core/text/vstring.h"
#include "ui/kit/base_window.h"
#include "ui/shell/menu_commands.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Views are the codes below this, procedures the codes from it up.
constexpr int kFirstProcedureCode = 200;

const KeywordEntry* KeywordsOf(TBaseWindow& window) {
    nobject* object = window.GetObject();
    const ObjectClassInfo* info = object ? object->GetClassInfo() : nullptr;
    return info ? info->keywords : nullptr;
}

// "RESIDUAL" as an item: "&Residual".
std::string ItemText(const char* word) {
    std::string text = "&";
    for (const char* c = word; *c; ++c)
        text += static_cast<char>(c == word ? *c : (*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c));
    return text;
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
    Menu items;
    const KeywordEntry* table = KeywordsOf(window);
    if (!table) return items;
    // A code named by several words (RESID, RESIDS, RESIDUAL) is one item,
    // under the word that comes first.
    std::set<int> listed;
    for (int row = 0; table[row].keyword && row < kKeywordItemEnd - kFirstKeywordItem; ++row) {
        const int code = table[row].token;
        if ((code >= kFirstProcedureCode) != (which == ObjectMenu::kProc)) continue;
        if (!listed.insert(code).second) continue;
        MenuItem item = MenuItem::Command(kFirstKeywordItem + row, ItemText(table[row].keyword).c_str());
        // A procedure runs on an object a command can name.
        item.grayed = code >= kFirstProcedureCode && CommandNameOf(window).empty();
        items.push_back(item);
    }
    return items;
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
