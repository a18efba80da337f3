// The templates page of the graph options sheet, which applies the chosen template to the graph on Apply.
#include "ui/graph/graph_template_page.h"

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_templates.h"
#include "ui/dialog_template.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sheet_support.h"
#include "workfile/pages/workfile.h"

namespace {

void AddTemplate(const char* name) {
    DialogTemplate t;
    t.name = name;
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
    add(kUndoEditsBase + PageIndexOfGroup(kTemplateGroup), ControlKind::kButton, "Undo Edits", 270, 226, 80, 23);
    RegisterDialogTemplate(t);
}

constexpr int kModeRadios[] = {kTemplateAttributesRadio, kTemplateWithObjectsRadio, kTemplateRecolourRadio};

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

class GraphTemplatePage : public GrOptPage {
public:
    GraphTemplatePage(GraphPropertySheet* sheet_, const char* name, TBaseWindow* owner, Graph* graph_,
                      const GraphSnapshot* snapshot_)
        : GrOptPage(sheet_, name, owner, graph_, snapshot_, kTemplateGroup), record_(RecordFor(graph_)) {}

    int OnInitDialog() override {
        SetControlItems(kTemplateList, record_.names);
        return GrOptPage::OnInitDialog();
    }

    void LoadControls() override {
        SetControlValue(kTemplateList, record_.selected);
        for (int mode = 0; mode < 3; ++mode) SetControlValue(kModeRadios[mode], record_.mode == mode ? 1 : 0);
        SetControlValue(kTemplateBoldCheck, record_.bold);
        SetControlValue(kTemplateWideCheck, record_.wide);
    }

    bool OnApply() override {
        const int chosen = record_.selected;
        if (graph && chosen >= 0 && chosen < static_cast<int>(record_.names.size())) {
            record_.selected = -1;
            SetControlValue(kTemplateList, -1);
            graph->ApplyTemplate(record_.names[static_cast<size_t>(chosen)], record_.mode, 1, record_.bold,
                                 record_.wide);
        }
        return GrOptPage::OnApply();
    }

    void UndoEdits() override {
        record_.selected = -1;
        GrOptPage::UndoEdits();
    }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (control.id == kTemplateList) {
            record_.selected = control.value;
        } else if (control.id == kTemplateBoldCheck) {
            record_.bold = control.value ? 1 : 0;
        } else if (control.id == kTemplateWideCheck) {
            record_.wide = control.value ? 1 : 0;
        } else {
            bool isMode = false;
            for (int mode = 0; mode < 3; ++mode) {
                if (control.id != kModeRadios[mode]) continue;
                isMode = true;
                if (!control.value) return;
                record_.mode = mode;
                // The three modes are one group.
                for (int other : kModeRadios)
                    if (other != control.id) SetControlValue(other, 0);
            }
            if (!isMode) return;
        }
        MarkEdited();
    }

private:
    GraphTemplatePageRecord record_;
};

}  // namespace

TPropertyPage* MakeGraphTemplatePage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner,
                                     Graph* graph, const GraphSnapshot* snapshot) {
    return new GraphTemplatePage(sheet, templateName, owner, graph, snapshot);
}

void RegisterGraphTemplatePageTemplates() {
    AddTemplate("GR_OptionTemplate");
    AddTemplate("GR_GlobalTemplate");
}

void RegisterGraphOptionsDialogWithTheKit() { RegisterGraphOptionsSheet(); }
