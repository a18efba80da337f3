// The templates page of the graph options dialog, and the hook that opens it over a graph and applies its choice.
#include "ui/graph/graph_template_page.h"

#include <cstring>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/graph_templates.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"
#include "workfile/pages/workfile.h"

namespace {

void AddTemplate() {
    DialogTemplate t;
    t.name = "GR_Templates";
    t.caption = "Graph Options";
    t.clientWidth = 360;
    t.clientHeight = 260;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kStatic, "Template:", 10, 10, 150, 14);
    add(kTemplateList, ControlKind::kListBox, "", 10, 28, 160, 180);
    add(0xFFFF, ControlKind::kGroupBox, "Apply", 180, 22, 170, 96);
    add(kTemplateAttributesRadio, ControlKind::kRadioButton, "Attributes only", 190, 40, 150, 16);
    add(kTemplateWithObjectsRadio, ControlKind::kRadioButton, "Attributes, text, lines && shades", 190, 60, 155, 16);
    add(kTemplateRecolourRadio, ControlKind::kRadioButton, "Attributes, then recolor existing", 190, 80, 155, 16);
    add(kTemplateBoldCheck, ControlKind::kCheckBox, "Bold", 190, 128, 120, 16);
    add(kTemplateWideCheck, ControlKind::kCheckBox, "Wide", 190, 148, 120, 16);
    add(1, ControlKind::kDefaultButton, "OK", 190, 226, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 275, 226, 75, 23);
    RegisterDialogTemplate(t);
}

constexpr int kModeRadios[] = {kTemplateAttributesRadio, kTemplateWithObjectsRadio, kTemplateRecolourRadio};

class GraphTemplatePage : public TDialog {
public:
    explicit GraphTemplatePage(GraphTemplatePageRecord* record) : TDialog(nullptr, "GR_Templates"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetControlItems(kTemplateList, record_->names);
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (!save) {
            SelectValue(kTemplateList, record_->selected);
            for (int mode = 0; mode < 3; ++mode) SetControlValue(kModeRadios[mode], record_->mode == mode ? 1 : 0);
            SetControlValue(kTemplateBoldCheck, record_->bold);
            SetControlValue(kTemplateWideCheck, record_->wide);
            return true;
        }
        record_->selected = Control(kTemplateList).value;
        for (int mode = 0; mode < 3; ++mode)
            if (Control(kModeRadios[mode]).value) record_->mode = mode;
        record_->bold = Control(kTemplateBoldCheck).value ? 1 : 0;
        record_->wide = Control(kTemplateWideCheck).value ? 1 : 0;
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The three modes are one group.
        for (int id : kModeRadios)
            if (control.id == id && control.value)
                for (int other : kModeRadios)
                    if (other != id) SetControlValue(other, 0);
    }

private:
    GraphTemplatePageRecord* record_;
};

// The built-in names, then the graphs of the current page (the graph
// itself left out).
GraphTemplatePageRecord RecordFor(Graph* graph) {
    GraphTemplatePageRecord record;
    record.names = GraphTemplateNames();
    workfile* page = GetCurrentWorkfile();
    if (page && page->objects) {
        for (int k = 0; k < page->objects->Count(); ++k) {
            auto* candidate = dynamic_cast<Graph*>(page->objects->At(k));
            if (candidate && candidate != graph && *candidate->GetNameChars()) record.names.push_back(candidate->GetNameChars());
        }
    }
    return record;
}

int RunOptionsDialog(Graph* graph, int page) {
    if (page != kOptionsPageTemplates) {
        SetErrorWithChars(kErrorNotAvailableYet, "This page of the graph options dialog", "");
        return 0;
    }
    GraphTemplatePageRecord record = RecordFor(graph);
    if (!RunDialogOnCopy(record, [](GraphTemplatePageRecord* edited) { return new GraphTemplatePage(edited); }))
        return 0;
    if (record.selected < 0 || record.selected >= static_cast<int>(record.names.size())) return 0;
    return graph->ApplyTemplate(record.names[static_cast<size_t>(record.selected)], record.mode, 1, record.bold,
                                record.wide);
}

}  // namespace

void RegisterGraphOptionsDialogWithTheKit() {
    AddTemplate();
    GraphOptionsDialogAccess access;
    access.RunOptionsDialog = RunOptionsDialog;
    RegisterGraphOptionsDialogAccess(access);
}
