// The pages of the graph options sheet by template name (the page templates
// are the files under templates/), and small helpers the pages share.
#include "ui/graph/graph_option_pages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graph/graph.h"
#include "ui/graph/element_style_pages.h"
#include "ui/graph/global_option_pages.h"
#include "ui/graph/graph_init_page.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/graph/graph_template_page.h"
#include "ui/graph/legend_page.h"
#include "ui/graph/scale_page.h"
#include "ui/graph/type_frame_pages.h"
#include "ui/kit/dialog.h"

// The caller's value is written only on success, so a rejected text leaves it as it was.
bool ParseNumberText(const std::string& text, double* value) {
    const char* start = text.c_str();
    while (*start == ' ') ++start;
    // An empty text or one of blanks alone stops here.
    if (!*start) return false;
    char* end = nullptr;
    const double parsed = std::strtod(start, &end);
    while (end && *end == ' ') ++end;
    // The whole text must be used up: "12 " passes once its blanks are skipped, while "12x" fails
    // because end rests on the x. When nothing converts, strtod leaves end at start.
    if (!end || *end || end == start) return false;
    *value = parsed;
    return true;
}

std::string FixedText(double value, int decimals) {
    char buffer[64];
    // Rounds to the given decimals: 3.14159 with 2 gives "3.14".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

void CheckRadio(TDialog& dialog, std::initializer_list<int> ids, int chosen) {
    int n = 0;
    // n counts positions in ids, not control ids, so a chosen of -1 matches none and clears the
    // whole group.
    for (int id : ids) dialog.SetControlValue(id, n++ == chosen ? 1 : 0);
}

int ChoiceOf(const DialogControl& control, int count) {
    // With a count of 3, values 0 to 2 pass through and 3 becomes -1.
    return control.value >= 0 && control.value < count ? control.value : -1;
}

bool RebuildViewGraphOnCancel(Graph* graph, const GrAttributes& snapshot) {
    auto* source = dynamic_cast<GraphViewSource*>(graph);
    // The cast gives null for a null graph as well as for other graph kinds, and the && then skips
    // the rebuild.
    return source && source->RebuildWithAttributes(snapshot);
}

TPropertyPage* MakeGraphOptionsPage(GraphPropertySheet* sheet, const std::string& name, uint32_t group,
                                    TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot,
                                    const GraphSheetPlan& plan) {
    // Borrows name's buffer, so the pointer holds only while name lives unchanged.
    const char* templateName = name.c_str();
    // Matches whole values, not bits: a group combining several bits goes to the default page.
    switch (group) {
    case 0x1: return new GrOptFramePage(sheet, owner, graph, snapshot);
    case 0x2: return new GrOptLines(sheet, templateName, owner, graph, snapshot);
    case 0x4: return new GrOptBars(sheet, owner, graph, snapshot);
    case 0x8: return new GrOptScalePage(sheet, templateName, owner, graph, snapshot, plan.axis);
    case 0x10: return new GrOptLegend(sheet, templateName, owner, graph, snapshot);
    case 0x40: return new GrSamplePage(sheet, owner, graph, snapshot);
    case 0x100: return new GrOptBoxPlot(sheet, owner, graph, snapshot);
    case 0x400: return new GrMetafilePage(sheet, owner);
    case 0x800: return new GrObjectPage(sheet, templateName, owner, graph, snapshot);
    case kTemplateGroup: return new GrTemplatePage(sheet, templateName, owner, graph, snapshot);
    case 0x20:
        // Both conditions are needed: a view source under another template name still gets the
        // type page below.
        if (auto* source = dynamic_cast<GraphViewSource*>(graph); source && name == "GR_INITGRAPH")
            return MakeGraphInitPage(sheet, owner, graph, snapshot, source);
        return new GrOptTypePage(sheet, owner, graph, snapshot);
    default: return new GrOptPage(sheet, templateName, owner, graph, snapshot, group);
    }
}
