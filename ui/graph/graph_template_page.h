// The templates page of the graph options dialog ("GR_Templates"): the template list, the mode, bold and wide.
#pragma once

#include <string>
#include <vector>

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

// Registers the page's template and the graph library's options-dialog
// hook: the sheet opens at its templates page (the other pages come with
// the rest of the sheet, which says "not available yet") and applies the
// chosen template to the graph.
void RegisterGraphOptionsDialogWithTheKit();
