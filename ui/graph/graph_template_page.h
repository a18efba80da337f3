// The Template page of the "Graph Options" sheet and the template management dialog: listing the predefined templates and the page's graphs, applying one, adding graphs as templates and removing user templates.
#pragma once

#include <string>
#include <vector>

#include "graph/graph.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/kit/dialog.h"

// Controls of the page and the manager.
inline constexpr int kTemplatePredefinedList = 425;
inline constexpr int kTemplateGraphList = 426;
inline constexpr int kTemplateNote = 421;
inline constexpr int kTemplateGraphCaption = 446;
inline constexpr int kTemplateNoObjectsRadio = 430;
inline constexpr int kTemplateObjectDefaultsRadio = 431;
inline constexpr int kTemplateReplaceObjectsRadio = 432;
inline constexpr int kTemplateBoldCheck = 434;
inline constexpr int kTemplateWideCheck = 435;
inline constexpr int kTemplateWarning = 436;
inline constexpr int kTemplateManageButton = 424;
inline constexpr int kManageNameLabel = 422;
inline constexpr int kManageNameEdit = 423;
inline constexpr int kManageRemoveButton = 427;
inline constexpr int kManageRemoveAllButton = 428;
inline constexpr int kManageRemoveAllLabel = 429;
inline constexpr int kManageAddButton = 437;
inline constexpr int kManageAddLabel = 438;
inline constexpr int kManageRemoveLabel = 439;

// A sample graph carrying a copy of an attribute set, the object a
// template file holds.
class GrConfigGraph : public Graph {
public:
    explicit GrConfigGraph(const GrAttributes& attributes);
};

// Fills lists 425 (the predefined templates from built-in `start`, then the
// template files of the settings folder) and 426 (the current page's graphs
// in lower case, `graph` left out). True when a graph was left out because
// a predefined template bears its name.
bool FillTemplateList(TDialog& dialog, const Graph* graph, int start);
// Removes the template files of the name (both extensions, any case).
void RemoveTemplateFiles(const std::string& name);

class GrTemplatePage : public GrOptPage {
public:
    GrTemplatePage(GraphPropertySheet* sheet, const char* templateName, TBaseWindow* owner, Graph* graph,
                   const GraphSnapshot* snapshot);
    int OnInitDialog() override;
    void LoadControls() override;
    bool OnSetActive() override;
    void UndoEdits() override;

    void RefreshLists();
    void ResetTemplateSelection(bool resetReplace);
    void UpdatePendingObjects();
    void ApplySelectedTemplate();

    bool global = false;
    int graphListHeight = 0;

protected:
    void OnPageControl(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    std::string SelectedName() const;
    void ManageTemplates();
};

// Set when the manager deleted the template it was opened on.
bool& TemplateRemoved();

class GrTemplateManage : public TDialog {
public:
    GrTemplateManage(TBaseWindow* owner, const std::string& selectedName);
    int OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

    void UpdateButtons();
    // Saves the attributes of the page's graph as the template file of the
    // name; true on success (also when an existing template is kept).
    bool AddGraphAsTemplate(const std::string& graphName, const std::string& templateName);

private:
    void Refill();
    void Remove();
    void RemoveAll();
    void Add();
    std::string selectedName_;
};

// Registers the options sheet with its pages and the graph library's
// options-dialog hook (start-up).
void RegisterGraphOptionsDialogWithTheKit();
