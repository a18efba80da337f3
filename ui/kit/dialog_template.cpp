// The registry of dialog templates and the templates the kit shows itself.
#include "ui/kit/dialog_template.h"

#include "ui/templates/dialog_template_text.h"

#include <utility>

#include <map>
#include <strings.h>

namespace {

std::map<std::string, DialogTemplate, DialogNameLess>& Templates() {
    static std::map<std::string, DialogTemplate, DialogNameLess> templates;
    return templates;
}

}  // namespace

bool DialogNameLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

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

void RegisterShellDialogTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The kit's own templates are files under kit/templates, embedded with
    // the others.
    RegisterEmbeddedDialogTemplates();
}
