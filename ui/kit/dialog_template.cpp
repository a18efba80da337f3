// The registry of dialog templates and the templates the kit shows itself.
#include "ui/kit/dialog_template.h"

#include <utility>

#include <algorithm>
#include <map>
#include <strings.h>

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::string, DialogTemplate, CaseInsensitiveLess>& Templates() {
    static std::map<std::string, DialogTemplate, CaseInsensitiveLess> templates;
    return templates;
}

}  // namespace

DialogControl MakeControl(int id, ControlKind kind, const char* text, UiRect rect) {
    DialogControl control;
    control.id = id;
    control.kind = kind;
    control.text = text ? text : "";
    control.rect = rect;
    return control;
}

DialogControl MakeControl(int id, ControlKind kind, const char* text, int x, int y, int width, int height) {
    return MakeControl(id, kind, text, MakeRect(x, y, width, height));
}

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
    Templates()[dialogTemplate.name] = dialogTemplate;
}

void RegisterDialogTemplate(const char* name, const char* caption, int clientWidth, int clientHeight,
                            std::vector<DialogControl> controls) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = clientWidth;
    t.clientHeight = clientHeight;
    t.controls = std::move(controls);
    RegisterDialogTemplate(t);
}

const DialogTemplate* FindDialogTemplate(const char* name) {
    auto found = Templates().find(name ? name : "");
    return found == Templates().end() ? nullptr : &found->second;
}

std::vector<std::string> DialogTemplateNames() {
    std::vector<std::string> names;
    for (const auto& [name, dialogTemplate] : Templates()) names.push_back(name);
    return names;
}

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kStaticId = 0xFFFF;  // labels that no code addresses

struct ButtonSpec {
    int id;
    const char* label;
};

// A message template: icon, text and frame above one row of buttons,
// centred; the large form has room for longer texts.
DialogTemplate MessageTemplate(const char* name, const char* caption, int icon, std::vector<ButtonSpec> buttons,
                               bool large) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + 8) - 8;
    t.clientWidth = std::max(large ? 420 : 300, rowWidth + 40);
    t.clientHeight = large ? 220 : 110;
    int frameHeight = t.clientHeight - 50;
    t.controls.push_back(MakeControl(103, ControlKind::kGroupBox, "", MakeRect(5, 3, t.clientWidth - 10, frameHeight)));
    t.controls.push_back(MakeControl(102, ControlKind::kIcon, std::to_string(icon).c_str(), MakeRect(12, 14, 32, 32)));
    t.controls.push_back(MakeControl(101, ControlKind::kStatic, "", MakeRect(54, 12, t.clientWidth - 66, frameHeight - 16)));
    int x = (t.clientWidth - rowWidth) / 2;
    bool first = true;
    for (const ButtonSpec& button : buttons) {
        t.controls.push_back(MakeControl(button.id, first ? ControlKind::kDefaultButton : ControlKind::kButton,
                                         button.label, MakeRect(x, t.clientHeight - 35, kButtonWidth, kButtonHeight)));
        first = false;
        x += kButtonWidth + 8;
    }
    return t;
}

void AddMessageTemplates() {
    RegisterDialogTemplate(MessageTemplate("MSG_ERROR", "Error Message", 107, {{1, "&OK"}}, false));
    RegisterDialogTemplate(MessageTemplate("MSG_ERROR_BIG", "Error Message", 107, {{1, "&OK"}}, true));
    RegisterDialogTemplate(MessageTemplate("MSG_EXCLAMATION", "Ostrel", 107, {{1, "&OK"}}, false));
    RegisterDialogTemplate(MessageTemplate("MSG_EXCLAMATIONBIG", "Ostrel", 107, {{1, "&OK"}}, true));
    RegisterDialogTemplate(MessageTemplate("MSG_EXCLAMATION_OC", "Ostrel", 107, {{1, "&OK"}, {2, "&Cancel"}}, false));
    RegisterDialogTemplate(
        MessageTemplate("MSG_EXCLAMATION_YNC", "Ostrel", 107, {{6, "&Yes"}, {7, "&No"}, {2, "&Cancel"}}, false));
    RegisterDialogTemplate(MessageTemplate("MSG_QUESTION_YN", "Ostrel", 108, {{6, "&Yes"}, {7, "&No"}}, false));
    RegisterDialogTemplate(
        MessageTemplate("MSG_QUESTION_YNC", "Ostrel", 108, {{6, "&Yes"}, {7, "&No"}, {2, "&Cancel"}}, false));
    RegisterDialogTemplate(
        MessageTemplate("MSG_QUESTION_YAN", "Ostrel", 108, {{6, "&Yes"}, {160, "Yes to &All"}, {7, "&No"}}, false));
    RegisterDialogTemplate(MessageTemplate("MSG_QUESTION_YANC", "Ostrel", 108,
                                           {{6, "&Yes"}, {160, "Yes to &All"}, {7, "&No"}, {2, "&Cancel"}}, false));

    DialogTemplate merge = MessageTemplate(
        "DB_OVERWRITEMERGE", "Overwrite or Merge", 107,
        {{6, "Overwrite Object"}, {165, "Merge if possible otherwise Overwrite"}, {7, "Cancel "}}, false);
    RegisterDialogTemplate(merge);

    // Three rows: each choice with its "All" beside it.
    DialogTemplate mergeAll;
    mergeAll.name = "DB_OVERWRITEMERGEALL";
    mergeAll.caption = "Overwrite or Merge";
    mergeAll.clientWidth = 360;
    mergeAll.clientHeight = 180;
    mergeAll.controls.push_back(MakeControl(103, ControlKind::kGroupBox, "", MakeRect(5, 3, 350, 60)));
    mergeAll.controls.push_back(MakeControl(102, ControlKind::kIcon, "107", MakeRect(12, 14, 32, 32)));
    mergeAll.controls.push_back(MakeControl(101, ControlKind::kStatic, "", MakeRect(54, 12, 290, 44)));
    const ButtonSpec rows[3][2] = {{{6, "Overwrite Object"}, {160, "All"}},
                                   {{165, "Merge if possible otherwise Overwrite"}, {161, "All"}},
                                   {{7, "Cancel"}, {2, "All"}}};
    for (int row = 0; row < 3; ++row) {
        int top = 72 + row * (kButtonHeight + 6);
        mergeAll.controls.push_back(MakeControl(rows[row][0].id, row == 0 ? ControlKind::kDefaultButton : ControlKind::kButton,
                                                rows[row][0].label, MakeRect(20, top, 240, kButtonHeight)));
        mergeAll.controls.push_back(
            MakeControl(rows[row][1].id, ControlKind::kButton, rows[row][1].label, MakeRect(270, top, 70, kButtonHeight)));
    }
    RegisterDialogTemplate(mergeAll);

    DialogTemplate untitledWorkfile;
    untitledWorkfile.name = "WF_UNTITLED";
    untitledWorkfile.caption = "Untitled Workfile";
    untitledWorkfile.clientWidth = 330;
    untitledWorkfile.clientHeight = 150;
    untitledWorkfile.controls.push_back(MakeControl(101, ControlKind::kStatic, "", MakeRect(10, 10, 310, 40)));
    untitledWorkfile.controls.push_back(MakeControl(6, ControlKind::kDefaultButton, "Name the existing Untitled Workfile",
                                                    MakeRect(40, 58, 250, kButtonHeight)));
    untitledWorkfile.controls.push_back(MakeControl(7, ControlKind::kButton, "Delete the existing Untitled Workfle",
                                                    MakeRect(40, 86, 250, kButtonHeight)));
    untitledWorkfile.controls.push_back(MakeControl(2, ControlKind::kButton, "Cancel the creation of the new workfile",
                                                    MakeRect(40, 114, 250, kButtonHeight)));
    RegisterDialogTemplate(untitledWorkfile);
}

void AddEditTemplates() {
    DialogTemplate lag;
    lag.name = "LagSpec";
    lag.caption = "Lag Specification";
    lag.clientWidth = 220;
    lag.clientHeight = 80;
    lag.controls.push_back(MakeControl(kStaticId, ControlKind::kStatic, "Lags to include:", MakeRect(10, 12, 90, 14)));
    lag.controls.push_back(MakeControl(340, ControlKind::kEdit, "", MakeRect(105, 10, 100, 18)));
    lag.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", MakeRect(30, 45, kButtonWidth, kButtonHeight)));
    lag.controls.push_back(MakeControl(2, ControlKind::kButton, "Cancel", MakeRect(115, 45, kButtonWidth, kButtonHeight)));
    RegisterDialogTemplate(lag);

    DialogTemplate name;
    name.name = "OBJ_NAME";
    name.caption = "Object Name";
    name.clientWidth = 320;
    name.clientHeight = 170;
    name.controls.push_back(
        MakeControl(kStaticId, ControlKind::kGroupBox, "&Name to identify object", MakeRect(8, 6, 304, 56)));
    name.controls.push_back(MakeControl(996, ControlKind::kEdit, "", MakeRect(16, 22, 180, 18)));
    name.controls.push_back(MakeControl(kStaticId, ControlKind::kStatic,
                                        "24 characters maximum, 16 or fewer recommended", MakeRect(16, 44, 290, 14)));
    name.controls.push_back(MakeControl(kStaticId, ControlKind::kGroupBox,
                                        "&Display name for labeling tables and graphs  (optional)",
                                        MakeRect(8, 68, 304, 44)));
    name.controls.push_back(MakeControl(997, ControlKind::kEdit, "", MakeRect(16, 86, 288, 18)));
    name.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", MakeRect(70, 130, kButtonWidth, kButtonHeight)));
    name.controls.push_back(MakeControl(2, ControlKind::kButton, "Cancel", MakeRect(175, 130, kButtonWidth, kButtonHeight)));
    RegisterDialogTemplate(name);

    for (bool all : {false, true}) {
        DialogTemplate untitled;
        untitled.name = all ? "OBJ_DEL_UNTITLED_ALL" : "OBJ_DEL_UNTITLED";
        untitled.caption = "Delete Untitled";
        untitled.clientWidth = 300;
        untitled.clientHeight = 90;
        untitled.controls.push_back(MakeControl(102, ControlKind::kStatic, "Delete ?", MakeRect(10, 12, 280, 20)));
        untitled.controls.push_back(MakeControl(6, ControlKind::kDefaultButton, "&Yes", MakeRect(10, 50, 60, kButtonHeight)));
        untitled.controls.push_back(MakeControl(7, ControlKind::kButton, "&No", MakeRect(80, 50, 60, kButtonHeight)));
        untitled.controls.push_back(MakeControl(103, ControlKind::kButton, "Na&me", MakeRect(150, 50, 60, kButtonHeight)));
        untitled.controls.push_back(MakeControl(104, ControlKind::kButton, "&Store", MakeRect(220, 50, 60, kButtonHeight)));
        DialogControl yesToAll = MakeControl(160, ControlKind::kButton, "Yes to &All", MakeRect(10, 200, 60, kButtonHeight));
        DialogControl cancel = MakeControl(2, ControlKind::kButton, "&Cancel", MakeRect(80, 200, 60, kButtonHeight));
        if (all) {
            // Several windows close together: the two extra answers come
            // into view below the others.
            untitled.clientHeight = 120;
            yesToAll.rect = MakeRect(10, 80, 60, kButtonHeight);
            cancel.rect = MakeRect(80, 80, 60, kButtonHeight);
        } else {
            yesToAll.enabled = cancel.enabled = false;
        }
        untitled.controls.push_back(yesToAll);
        untitled.controls.push_back(cancel);
        RegisterDialogTemplate(untitled);
    }
}

}  // namespace

void RegisterShellDialogTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    AddMessageTemplates();
    AddEditTemplates();
}
