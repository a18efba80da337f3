// Graph templates: TEMPLATE, the template options of type changes, the lookup of a template by name and the copy of its attributes and objects.
#include "graph/graph_templates.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "command/command_processor.h"
#include "command/option_lists.h"
#include "core/files/paths.h"
#include "core/files/work_io_file.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "graph/graph.h"
#include "platform/folders.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workfile.h"

namespace {

std::string SettingsFolder() { return TemplateSettingsFolder(); }

// Expects the name already in upper case, because the reserved list is upper case and the
// comparison is exact; "Default" as typed would not match "DEFAULT".
bool IsReservedTemplateName(const std::string& upper) {
    for (const char* reserved : kReservedTemplateNames)
        if (upper == reserved) return true;
    return false;
}

// Writes one graph as the only member of a workfile at `path`.
bool WriteOneGraphFile(const std::string& path, Graph& graph) {
    workIOFile file;
    if (!file.CreateForWrite(path, 1, false)) return false;
    // The graph carries a name only while its entry is written; it is cleared again straight
    // after, whether or not the write succeeded. The return value counts an error left pending by
    // any step as a failure, so the caller can remove the file.
    graph.SetName("TEMPLATE", 0);
    WriteWithEntry(&file, &graph);
    graph.SetName("", 0);
    file.SetLastPage(true);
    return file.EndPage() && file.Finish(false) && !ErrorPending();
}

// The template attributes of a file: the attribute set of its first
// object, when that is a graph, in a helper page the caller deletes.
struct LoadedTemplate {
    std::unique_ptr<HelperWF> page;
    // Points into the object held by `page`, so it is valid only as long as `page` lives.
    // LoadTemplateFile sets both or leaves both null.
    Graph* graph = nullptr;
};

LoadedTemplate LoadTemplateFile(const std::string& path) {
    LoadedTemplate loaded;
    if (path.empty() || ErrorPending()) return loaded;
    if (!FileExists(vstring(path.c_str()))) return loaded;
    loaded.page.reset(LoadObjectFileAsHelper(path));
    if (!loaded.page) return loaded;
    loaded.graph = dynamic_cast<Graph*>(HelperObject(loaded.page.get()));
    if (!loaded.graph) loaded.page.reset();
    return loaded;
}

// The window belongs to the outermost graph, so a member of a multiple graph refreshes the whole
// picture. Does nothing when no window shows it.
void RefreshShowingWindow(Graph* graph) {
    Graph* root = graph->GetRootGraph();
    TBaseWindow* window = root ? root->GetViewWindow() : nullptr;
    if (window) RefreshObjectWindow(window, 1);
}

void CopyMemberMaskFromDefaults(Graph* graph) {
    graph->GetAttributes()->CopySelected(GlobalGraphDefaults(), kTemplateMemberMask);
}

}  // namespace

// The position in this list is the preset number given to ApplyPreset, so entries must not be
// reordered: "Global Defaults" is 0 and has no file, "Modern" is 4 and "Monochrome" is 8.
const std::vector<std::string>& GraphTemplateNames() {
    static const std::vector<std::string> names{"Global Defaults", "Ostrel6_Gray", "Ostrel6_Yellow", "Ostrel5",
                                                "Modern",          "Reverse",      "Midnight",       "Spartan",
                                                "Monochrome"};
    return names;
}

// For "Modern" without the legacy flag the folder is searched for MODERNT.IN6 in any case, and a
// match is returned with its stored spelling. Without a match the result is the path ending in
// ModernT.in6, so a path that comes back does not mean that the file exists.
std::string TemplateFilePath(const std::string& name, bool legacyExtension) {
    const std::string upper = UpperAscii(name);
    if (upper.empty() || CheckObjectName(upper.c_str(), false) != 0) return std::string();
    const std::string folder = SettingsFolder();
    if (folder.empty()) return std::string();
    const std::string wanted = upper + (legacyExtension ? "T.INI" : "T.IN6");
    // Names keep their case in the folder and match without it.
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        const std::string file = entry.path().filename().string();
        if (UpperAscii(file) == wanted && entry.is_regular_file(failure)) return folder + "/" + file;
    }
    return folder + "/" + name + (legacyExtension ? "T.ini" : "T.in6");
}

void LoadGraphDefaultsFile() {
    // Another error waiting to be shown is not the reader's to clear.
    SavedError kept;
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;
    const std::string path = folder + "/" + kGraphDefaultsFileName;
    if (!FileExists(vstring(path.c_str()))) return;
    LoadedTemplate loaded = LoadTemplateFile(path);
    // The defaults are touched only after a complete read. The copy must be made while `loaded`
    // still owns the page, and the clamp comes after it because it has to act on the values taken
    // from the file.
    if (loaded.graph && !ErrorPending()) {
        loaded.graph->GetAttributes()->CopyTo(1, &GlobalGraphDefaults());
        GlobalGraphDefaults().ClampFrameSize();
    }
    ClearError();
}

void WriteBuiltInTemplateFiles() {
    if (ErrorPending()) return;
    const std::vector<std::string>& names = GraphTemplateNames();
    // The folder is listed once: the page opens with every file there.
    std::vector<std::string> present;
    std::error_code failure;
    // A folder that cannot be listed leaves `present` empty, so every preset then goes through the
    // FileExists test below.
    for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder(), failure))
        present.push_back(UpperAscii(entry.path().filename().string()));
    bool folderMade = false;
    // Starts at 1 because entry 0, the global defaults, is kept in memory and not as a template
    // file.
    for (size_t preset = 1; preset < names.size(); ++preset) {
        const std::string wanted = UpperAscii(names[preset]) + "T.IN6";
        if (std::find(present.begin(), present.end(), wanted) != present.end()) continue;
        const std::string path = TemplateFilePath(names[preset], false);
        if (path.empty() || FileExists(vstring(path.c_str()))) continue;
        // The folder is created at most once, and only when some template is really missing.
        if (!folderMade) {
            platform::CreateDirectories(SettingsFolder());
            folderMade = true;
        }
        // A fresh graph for each file, so that nothing from one preset carries over into the next.
        Graph graph(nullptr);
        graph.GetAttributes()->ApplyPreset(static_cast<int>(preset), 0, 0);
        if (!WriteOneGraphFile(path, graph)) {
            // A half-written file would be read as a broken template next time.
            ClearError();
            RemoveFile(vstring(path.c_str()));
        }
    }
}

int Graph::ShowOptionsDialog(int page) { return ShowOptionsDialog(nullptr, page); }

int Graph::ShowOptionsDialog(TBaseWindow* owner, int requestCode) {
    if (!HasDialog("Graph Options")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The graph options dialog", "");
        return 0;
    }
    GraphOptionsSheetRecord record;
    record.graph = this;
    record.owner = owner;
    record.requestCode = requestCode;
    return RunSheet("Graph Options", record) == kDialogOk ? 1 : 0;
}

// T also copies the template's objects, E applies the default drawing and text settings, and
// neither means attributes alone. E is tested last and wins when both are given. B and W are
// independent of the mode.
int Graph::ExecuteTemplateProc(const vstring& name, const OptionList& options) {
    int mode = 0;
    if (IsOptionInList("T", options.items, options.count)) mode = 1;
    if (IsOptionInList("E", options.items, options.count)) mode = 2;
    const int bold = IsOptionInList("B", options.items, options.count) ? 1 : 0;
    const int wide = IsOptionInList("W", options.items, options.count) ? 1 : 0;
    vstring trimmed(name);
    trimmed.Trim();
    trimmed.Dequote();
    return ApplyTemplate(trimmed.c_str(), mode, 1, bold, wide);
}

// Looks the name up as a reserved name, then as a legacy file, then as a current file, then as a
// graph of the current page, so a file hides a page graph of the same name. Returns 0 when no
// template was applied, and 1 once the attributes have been changed, even if an error came up
// afterwards.
int Graph::ApplyTemplate(const std::string& name, int mode, int refresh, int bold, int wide) {
    if (ErrorPending()) return 0;
    WriteBuiltInTemplateFiles();
    if (name.empty()) {
        if (!CanShowDialog()) {
            SetError(kErrorIncompleteInBatch);
            return 0;
        }
        // The sheet opens over the window that shows the whole graph.
        Graph* root = GetRootGraph();
        ShowOptionsDialog(root ? root->GetViewWindow() : nullptr, kOptionsPageTemplates);
        return 0;
    }
    const std::string upper = UpperAscii(name);
    Graph* templateGraph = nullptr;
    const GrAttributes* templateAttributes = nullptr;
    // Declared out here because `templateAttributes` may point into its page and is used down to
    // the type comparison near the end.
    LoadedTemplate loaded;
    if (IsReservedTemplateName(upper)) {
        templateAttributes = &GlobalGraphDefaults();
    } else {
        // Only a valid object name becomes a file path; any other name is
        // looked up among the page's graphs alone.
        for (bool legacy : {false, true}) {
            loaded = LoadTemplateFile(TemplateFilePath(upper, legacy));
            // A legacy file that fails to load must not block the next try, since LoadTemplateFile
            // returns at once while an error is pending.
            if (ErrorPending()) ClearError();
            if (loaded.graph) break;
        }
        if (loaded.graph) {
            templateAttributes = loaded.graph->GetAttributes();
        } else {
            workfile* page = GetCurrentWorkfile();
            nobject* found = page ? page->FindObject(upper.c_str(), 4, false) : nullptr;
            if (ErrorPending()) ClearError();
            auto* graph = dynamic_cast<Graph*>(found);
            Graph* root = GetRootGraph();
            // A graph cannot serve as its own template, nor can the multiple graph that contains
            // it.
            if (!graph || graph == this || graph == root) return 0;
            // A multiple graph is replaced by its first member, repeatedly if members are nested,
            // until a single graph is reached.
            while (graph->IsMultiple()) {
                Graph* first = nullptr;
                for (int n = 0; n < graph->GetChildCount() && !first; ++n) first = CastToGraph(graph->GetChild(n));
                if (!first) return 0;
                graph = first;
            }
            graph->UpdateLayout();
            // Set only for a page graph. With a reserved name or a template file it stays null,
            // and mode 1 then copies attributes but no objects.
            templateGraph = graph;
            templateAttributes = graph->GetAttributes();
        }
    }
    Graph* root = GetRootGraph();
    Graph* target = FirstLeafGraph(root ? root : this);
    if (ErrorPending() || !target || !templateAttributes) return 0;
    // The two low flag bits belong to this graph and are taken before the template overwrites
    // them. With saved bits 2 and a copied value of 0x51, restoring gives 0x52.
    const uint16_t savedFlags = static_cast<uint16_t>(attributes->attributeFlags & 0x03);
    const auto restoreFlags = [savedFlags](Graph* graph) {
        GrAttributes* set = graph->GetAttributes();
        set->attributeFlags = static_cast<uint16_t>((set->attributeFlags & ~0x03u) | savedFlags);
    };
    ApplyTemplateAttributes(templateGraph, *templateAttributes, mode, bold, wide);
    if (IsObjectView()) restoreFlags(this);
    if (IsMultiple()) {
        // Gathered after the call above, which in mode 1 rebuilds the child list, and held
        // separately so that the loop does not depend on that list while members change.
        std::vector<Graph*> members;
        for (int n = 0; n < GetChildCount(); ++n)
            if (Graph* member = CastToGraph(GetChild(n))) members.push_back(member);
        for (Graph* member : members) {
            if (ErrorPending()) break;
            // Each member looks the name up again. Refresh is 0 so that the window is redrawn
            // once, by the outer call. A member that is itself the named graph returns 0 and stays
            // as it is, which does not stop the others.
            member->ApplyTemplate(name, mode, 0, bold, wide);
        }
        if (IsObjectView()) {
            // The multiple graph's own set follows the first leaf, which by now may have the
            // template's attributes; the flag bits are put back again after this second copy.
            attributes->CopySelected(*target->GetAttributes(), kTemplateMemberMask);
            restoreFlags(this);
        }
    } else if (IsObjectView()) {
        const GraphTypePair& wanted = templateAttributes->Pair(0);
        const GraphTypePair& have = target->GetAttributes()->Pair(0);
        // Layers are prepared again only if the leaf's first type pair still differs from the
        // template's.
        if (!TypeWordMatches(have.type, have.flags, wanted.type, wanted.flags)) target->PrepareLayers();
    }
    if (ErrorPending()) return 1;
    // The redraw comes last, so that it shows the stored attributes and the new layout.
    NotifyChanged(0);
    if (root) root->StoreAttributesToSource();
    Relayout();
    if (refresh) RefreshShowingWindow(this);
    return 1;
}

void Graph::ApplyTemplateAttributes(Graph* templateGraph, const GrAttributes& templateAttributes, int mode, int bold,
                                    int wide) {
    if (&templateAttributes != attributes) attributes->CopySelected(templateAttributes, kTemplateMask);
    // Follows the copy, so that bold and wide adjust the template's values and are not overwritten
    // by them.
    attributes->AdjustBoldWide(bold, wide);
    if (ErrorPending()) return;
    if (mode == 1 && templateGraph) {
        CopyTemplateObjects(*templateGraph);
    } else if (mode == 2) {
        ApplyDrawDefaults(nullptr);
        ApplyTextDefaults(nullptr);
    }
}

// Replaces the free objects of the graph with copies of the template's. Objects with bit 4 of
// drawPassFlags are neither deleted here nor copied from the template, and they end up last: with
// free children A (bit set) and B, and a template holding C, the result is C, A.
void Graph::CopyTemplateObjects(const Graph& templateGraph) {
    // In a single graph the first kFixedChildCount entries are fixed parts and stay in place; a
    // multiple graph has its whole list sorted through.
    const int firstFree = IsMultiple() ? 0 : kFixedChildCount;
    std::vector<GraphObject*> kept;
    for (int n = firstFree; n < GetChildCount(); ++n) {
        GraphObject* child = children[static_cast<size_t>(n)];
        if (!child) continue;
        if (child->drawPassFlags & 4) kept.push_back(child);
        else delete child;
    }
    // Drops the pointers to deleted objects before any copy is appended.
    if (GetChildCount() > firstFree) children.resize(static_cast<size_t>(firstFree));
    if (&templateGraph != this) {
        for (int n = kFixedChildCount; n < templateGraph.GetChildCount(); ++n) {
            const GraphObject* child = templateGraph.GetChild(n);
            if (!child || (child->drawPassFlags & 4)) continue;
            if (GraphObject* copy = child->CloneInto(this)) children.push_back(copy);
        }
    }
    for (GraphObject* child : kept) children.push_back(child);
    // The child list has changed, so the chain of leaf graphs must be built anew.
    ResetLeafGraphChain();
}

// A reset and a template name can come in one request; the reset runs first and the template is
// then applied on top of it.
void Graph::ApplyTemplateOptions(const OptionList& options) {
    const TemplateRequest request = ReadTemplateOptions(options);
    if (request.reset) {
        CopyMemberMaskFromDefaults(this);
        // The walk is finished before any leaf is changed, because NextLeafGraph takes no argument
        // and relies on a position kept between calls.
        std::vector<Graph*> leaves;
        for (Graph* leaf = FirstLeafGraph(this); leaf; leaf = NextLeafGraph()) leaves.push_back(leaf);
        for (Graph* leaf : leaves)
            if (leaf != this) CopyMemberMaskFromDefaults(leaf);
        if (Graph* root = GetRootGraph()) root->StoreAttributesToSource();
        NotifyChanged(0);
        Relayout();
        RefreshShowingWindow(this);
    }
    if (request.name.empty() || ErrorPending()) return;
    // Passes on just the mode letter, so other options of the type change do not reach the
    // template step. A letter that ExecuteTemplateProc does not test means attributes alone.
    OptionList only;
    const char letter[2] = {request.mode, '\0'};
    only.Add(letter);
    ExecuteTemplateProc(vstring(request.name.c_str()), only);
}
