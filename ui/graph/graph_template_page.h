// The templates page of the graph options sheet ("GR_OptionTemplate"): the template list, the mode, bold and wide.
#pragma once

#include <string>
#include <vector>

class Graph;
class GraphPropertySheet;
class TBaseWindow;
class TPropertyPage;
struct GraphSnapshot;

// Control ids of the page.
constexpr int kTemplateList = 3900;
constexpr int kTemplateAttributesRadio = 3901;
constexpr int kTemplateWithObjectsRadio = 3902;
constexpr int kTemplateRecolourRadio = 3903;
constexpr int kTemplateBoldCheck = 3904;
constexpr int kTemplateWideCheck = 3905;

// What the page edits: the names it lists (the built-in list, then the
// page's graphs), the one chosen (-1 none), the mode (0 attributes only,
// 1 with the template's lines, shades and texts, 2 recolouring the graph's
// own) and the bold and wide adjustments.
struct GraphTemplatePageRecord {
    std::vector<std::string> names;
    int selected = -1;
    int mode = 0;
    int bold = 0;
    int wide = 0;
};

// The page of the sheet: a choice is recorded as an edit of every group and
// applied to the graph by Apply (and OK).
TPropertyPage* MakeGraphTemplatePage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner,
                                     Graph* graph, const GraphSnapshot* snapshot);
void RegisterGraphTemplatePageTemplates();

// Registers the options sheet with its pages and the graph library's
// options-dialog hook (start-up).
void RegisterGraphOptionsDialogWithTheKit();
