// The graph's keyword table, its answers to the object framework (class descriptor, menus, views) and the procedure dispatcher.
#include "graph/commands/graph_procedures.h"

#include "core/files/file_prompt_access.h"
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/graph_templates.h"
#include "graph/pane/graph_pane.h"
#include "graph/pane/pane_edit_access.h"

namespace {

#define GRAPH_KEYWORDS_1(code, a) {a, code},
#define GRAPH_KEYWORDS_2(code, a, b) {a, code}, {b, code},
#define GRAPH_KEYWORDS_3(code, a, b, c) {a, code}, {b, code}, {c, code},
#define GRAPH_KEYWORDS_PICK(a, b, c, chosen, ...) chosen
constexpr KeywordEntry kGraphKeywords[] = {
#define GRAPH_PROC(code, name, ...) \
    GRAPH_KEYWORDS_PICK(__VA_ARGS__, GRAPH_KEYWORDS_3, GRAPH_KEYWORDS_2, GRAPH_KEYWORDS_1, )(code, __VA_ARGS__)
#include "graph/commands/graph_procedures.def"
#undef GRAPH_PROC
    kEndOfKeywords,
};
#undef GRAPH_KEYWORDS_1
#undef GRAPH_KEYWORDS_2
#undef GRAPH_KEYWORDS_3
#undef GRAPH_KEYWORDS_PICK

const ObjectClassInfo& GraphClassInfo() { return *KindClassInfo(kClassGraph, kGraphKeywords); }

// The first word of the table with the code ("" for none).
const char* WordOfCode(int code) {
    for (const KeywordEntry* row = kGraphKeywords; row->keyword; ++row)
        if (row->token == code) return row->keyword;
    return "";
}

}  // namespace

const KeywordEntry* GraphKeywordTable() { return kGraphKeywords; }

const ObjectClassInfo* Graph::GetClassInfo() const { return &GraphClassInfo(); }

int Graph::GetProcMenuIndex() const {
    if (!IsMultiple()) return 18;
    // A multiple graph's popup follows what its window has selected: the
    // graph itself (or nothing), a member graph, or another object.
    GraphObject* selected = FindPaneSelection(const_cast<Graph*>(this));
    if (!selected || selected == this) return 50;
    return GraphObject::CastToGraph(selected) ? 51 : 68;
}

viewObject* Graph::MakeView(int viewCode, int) {
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    return viewCode == kGraphView ? this : nullptr;
}

viewObject* Graph::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    return ExecuteProc(code, options, arguments);
}

viewObject* Graph::ExecuteProc(int* code, const OptionList& options, const vstring& arguments) {
    if (*code < 0) *code = Header() ? GetCurrentViewCode() : 0;
    // A command may remove or rebuild what a pane shows or has selected:
    // the panes stop drawing and forget their selections first.
    WaitForGraphRender(this);
    switch (*code) {
    case kGraphProcMetafile: ExecuteMetafileProc(arguments, options); break;
    case kGraphProcPostScript: ExecutePostScriptProc(arguments, options); break;
    case kGraphProcSave: ExecuteSaveProc(arguments, options); break;
    case kGraphProcOption: ExecuteOptionProc(arguments, options); break;
    case kGraphProcScale: ExecuteScaleProc(arguments, options); break;
    case kGraphProcDateLabel: ExecuteDateLabelProc(arguments, options); break;
    case kGraphProcAddText: ExecuteAddTextProc(arguments, options); break;
    case kGraphProcDraw: ExecuteDrawProc(arguments, options); break;
    case kGraphProcDrawDefault: ExecuteDrawDefaultProc(arguments); break;
    case kGraphProcTextDefault: ExecuteTextDefaultProc(arguments); break;
    case kGraphProcSetElem: ExecuteSetElemProc(arguments, options); break;
    case kGraphProcSetBPElem: ExecuteSetBPElemProc(arguments, options); break;
    case kGraphProcLegend: ExecuteLegendProc(arguments, options); break;
    case kGraphProcName: ExecuteNameProc(arguments, options); break;
    case kGraphProcBPLabel: ExecuteBPLabelProc(arguments, options); break;
    case kGraphProcType: ExecuteTypeProc(arguments, options); break;
    case kGraphProcSort: ExecuteSortProc(options); break;
    case kGraphProcSetObsLabel: ExecuteSetObsLabelProc(arguments, options); break;
    case kGraphProcAlign: ExecuteAlignProc(options); break;
    case kGraphProcTemplate: ExecuteTemplateProc(arguments, options); break;
    default:
        if (*code >= kGraphProcFirstType && *code <= kGraphProcLastType && *WordOfCode(*code) != '\0') {
            ChangeType(*code - 200, options);
            break;
        }
        return nobject::RunProc(code, options, arguments);
    }
    return this;
}

namespace {

// A dialog of the graph window that no window kit runs: "not available
// yet", answered as Cancel.
int Unavailable(const char* what) {
    SetErrorWithChars(kErrorNotAvailableYet, what, "");
    return kDialogCancel;
}

// The graph that "Sort" sorts: from the window's selection up the parent
// links, the first graph that is not an axis' border graph; else `graph`.
Graph* SortTargetOf(Graph* graph) {
    for (GraphObject* object = FindPaneSelection(graph); object; object = object->GetParent())
        if (Graph* candidate = GraphObject::CastToGraph(object); candidate && candidate->borderIndex < 0) return candidate;
    return graph;
}

}  // namespace

int Graph::RunMenuAction(int action) {
    if (action > 9 || action < 0) return action;
    // The dialogs stand over the window that shows the whole graph.
    Graph* root = GetRootGraph();
    if (!root) root = this;
    TBaseWindow* owner = root->GetViewWindow();
    switch (action) {
    case 0:
    case 1: return ShowOptionsDialog(owner, -1);
    case 4: return ShowOptionsDialog(owner, kOptionsPageTemplates);
    case 8: SaveAsDialog(); return 0;
    default: break;
    }
    // Text, lines and shading and sorting change what a view of an object
    // would rebuild: they wait for the graph to be frozen.
    const char* frozenOnly = nullptr;
    if (action == 3 || action == 6)
        frozenOnly = "Lines && shading can only be applied to frozen graphs.\n\nFreeze this graph and then add lines/shading.";
    else if (action == 5)
        frozenOnly = "Text can only be applied to frozen graphs.\n\nFreeze this graph and then add text.";
    else if (action == 9)
        frozenOnly = "Sorting can only be done on frozen graphs.\n\nFreeze this graph and then sort.";
    if (frozenOnly && IsObjectView()) {
        ShowPromptDialog("MSG_EXCLAMATION", frozenOnly, 0, 0);
        return 0;
    }
    // Every action below changes the graph on this thread: the renders stop
    // first, and the windows keep their selections, which the actions read.
    StopRendersForRelayout(this);
    GraphWindowDialogRecord record;
    record.graph = this;
    record.owner = owner;
    switch (action) {
    case 2:
        return (HasDialog("GR_MultAlign") ? RunDialog("GR_MultAlign", record)
                                          : Unavailable("The graph alignment dialog")) == kDialogOk;
    case 3:
    case 6: {
        // Adding to all graphs starts from no selection; adding to the
        // selected one keeps it.
        if (action == 3) SelectInPanes(root, nullptr);
        const int added = (HasDialog("GR_LineAndShade") ? RunDialog("GR_LineAndShade", record)
                                                        : Unavailable("The lines and shading dialog")) == kDialogOk;
        if (added) NotifyChanged(0);
        Relayout();
        return added ? 1 : 0;
    }
    case 5: return AddTextInteractive();
    case 7: {
        // The editor of the window's selection, or of the graph without one.
        if (GraphPane* pane = FindShowingPane(root)) return pane->EditSelection();
        const auto edit = GetGraphObjectEditAccess().EditObject;
        if (!edit) {
            SetErrorWithChars(kErrorNotAvailableYet, "The graph object editor", "");
            return 0;
        }
        const int changed = edit(root);
        root->NotifyChanged(0);
        root->Relayout();
        return changed;
    }
    case 9: SortTargetOf(this)->SortInteractive(); return 0;
    default: return 0;
    }
}

int Graph::AddTextInteractive() {
    // A free text in the graph's text style, as ADDTEXT makes one, that the
    // user writes in its dialog; left empty there, it goes again.
    GrTextObject* text = NewFreeText();
    Graph* root = GetRootGraph();
    AddChild(text);
    SelectInPanes(root ? root : this, text);
    const auto edit = GetGraphObjectEditAccess().EditObject;
    if (!edit) {
        SelectInPanes(root ? root : this, nullptr);
        text->RemoveFromParent();
        SetErrorWithChars(kErrorNotAvailableYet, "The text label dialog", "");
        return 0;
    }
    const int added = edit(text);
    // The dialog removes a text that ended empty: the window lets go of it.
    bool kept = false;
    for (int n = 0; n < GetChildCount() && !kept; ++n) kept = GetChild(n) == text;
    if (!kept) SelectInPanes(root ? root : this, nullptr);
    if (kept) NotifyChanged(0);
    Relayout();
    return kept ? added : 0;
}
