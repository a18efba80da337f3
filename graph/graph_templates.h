// Graph templates: the reserved names, the built-in template files of the settings folder, and the records of the graph options, sort order, lines and shading and alignment dialogs.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

class Graph;
class TBaseWindow;

// Names that stand for the global default attribute set, in lookup order.
inline constexpr const char* kReservedTemplateNames[] = {"GLOBAL DEFAULTS", "GLOBAL", "DEFAULT", "RESET"};
// The selection masks of a template copy: a graph's own set (which keeps
// its own shared-legend bit), and members of a multiple graph or RESET.
inline constexpr unsigned kTemplateMask = 0x430FD9F;
inline constexpr unsigned kTemplateMemberMask = 0x420FD9F;
// The page of the options dialog that shows the templates.
inline constexpr int kOptionsPageTemplates = 15;

// The list the template dialogs show: "Global Defaults", then the eight
// built-in templates in preset order (preset n is entry n).
const std::vector<std::string>& GraphTemplateNames();
// The settings folder of the settings store, without a trailing "/".
std::string TemplateSettingsFolder();
// The file of the settings folder that keeps the default graph attributes
// from one run to the next: a workfile file whose first object is a graph.
inline constexpr const char kGraphDefaultsFileName[] = "Graph60.ini";
// Takes the attributes of that file's graph as the defaults of new graphs
// (frame size clamped); without the file, or when it cannot be read, the
// defaults stay and no error is left.
void LoadGraphDefaultsFile();
// The file of a template: the settings folder, "/", the name, then "T.in6"
// or (legacy) "T.ini"; a file already there whose name matches without
// regard to case is that file, whatever its case. Empty when the name is no
// valid object name, so that no name can reach outside the settings folder.
std::string TemplateFilePath(const std::string& name, bool legacyExtension);
// Writes the file of every built-in template that the settings folder does
// not hold yet (a one-graph workfile whose graph carries the preset); files
// already there are left as they are. Errors of the writing are cleared:
// a template that cannot be written is looked up as a page graph instead.
void WriteBuiltInTemplateFiles();

// The records of the dialogs the graphs run through the dialog host.
// Without the window kit either dialog is "not available yet".
//
// The graph options sheet ("Graph Options") over the graph, over `owner`
// (null: the command window), opened at the page of the request code (-1
// the default, 15 the templates).
struct GraphOptionsSheetRecord : DialogRecord {
    Graph* graph = nullptr;
    TBaseWindow* owner = nullptr;
    int requestCode = -1;
};
// The sort order dialog ("GROUP_SORT") over the graph: OK fills the three
// keys (-1 the observation labels, n series n) and orders (0 ascending, 1
// descending).
struct GraphSortRecord : DialogRecord {
    Graph* graph = nullptr;
    int keys[3] = {-1, -1, -1};
    int orders[3] = {0, 0, 0};
};
// The dialogs of a graph window's Proc menu that work on the graph itself,
// over `owner`: the lines and shading dialog ("GR_LineAndShade") adds the
// line or shade it describes, the alignment dialog ("GR_MultAlign") places
// a multiple graph's members. OK when the graph changed.
struct GraphWindowDialogRecord : DialogRecord {
    Graph* graph = nullptr;
    TBaseWindow* owner = nullptr;
};
