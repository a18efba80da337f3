// The graph's keyword table, its answers to the object framework (class descriptor, menus, views) and the procedure dispatcher.
#include "graph/commands/graph_procedures.h"

#include "core/files/file_prompt_access.h"
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"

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
    // Without a window selection, a multiple graph shows its no-selection popup.
    return IsMultiple() ? 50 : 18;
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

int Graph::RunMenuAction(int action) {
    if (action > 9 || action < 0) return action;
    if (action == 8) {
        SaveAsDialog();
        return 0;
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
        if (const auto show = GetFilePromptAccess().ShowMsgDialog) show("MSG_EXCLAMATION", frozenOnly, 0);
        return 0;
    }
    if (action == 9) {
        SortInteractive();
        return 0;
    }
    // The options, alignment, lines and shading, template, text
    // dialogs come with their procedures.
    SetErrorWithChars(kErrorNotAvailableYet, "This graph command", "");
    return 0;
}
