// The Template page and the template management dialog over the template files of the settings folder and the graphs of the current page.
#include "ui/graph/graph_template_page.h"

#include <algorithm>
#include <filesystem>

#include "core/files/paths.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "graph/graph_templates.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"
#include "workfile/file/database_records.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workfile.h"

namespace {

// Lists the templates a graph can take its look from, applies the chosen one to the graph being
// edited, and keeps user templates as files in the settings folder. FillTemplateList fills the
// lists of both the page and the manager. On the page, a choice runs from OnPageControl through
// ApplySelectedTemplate, which changes the graph and then records in the shared edit state how
// existing objects are to be treated. The manager writes and deletes template files, and the flag
// behind TemplateRemoved tells the page afterwards whether the name it had selected may be
// selected again.
constexpr size_t kBuiltInCount = 9;
constexpr int kNoteHeight = 44;

// Template names fold as object names do, Windows-1252 letters too.

bool SameWithoutCase(const std::string& a, const std::string& b) { return Lower1252(a) == Lower1252(b); }

bool IsBuiltInName(const std::string& name) {
    for (const std::string& builtIn : GraphTemplateNames())
        if (SameWithoutCase(builtIn, name)) return true;
    return false;
}

// Compares exactly, so the caller must pass the name already in upper case.
bool IsReservedName(const std::string& upper) {
    for (const char* reserved : kReservedTemplateNames)
        if (upper == reserved) return true;
    return false;
}

using TemplateFileList = std::vector<std::pair<std::string, std::string>>;

// The template files of the settings folder, as (template name, file path)
// in the order of their names: those ending in "T.in6" and those ending in
// "T.ini" (matched without case), from one listing of the folder.
std::pair<TemplateFileList, TemplateFileList> ListTemplateFiles() {
    std::pair<TemplateFileList, TemplateFileList> lists;
    const std::string folder = TemplateSettingsFolder();
    std::error_code failure;
    // The overload with an error code turns a folder that cannot be opened into an empty listing
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        const std::string file = entry.path().filename().string();
        // Five is the length of both suffixes. "SalesT.in6" has ten characters and gives the name
        // "Sales"; a file called just "T.in6" would give an empty name and is skipped.
        if (file.size() <= 5 || !entry.is_regular_file(failure)) continue;
        const std::string suffix = Lower1252(file.substr(file.size() - 5));
        TemplateFileList* list = suffix == "t.in6" ? &lists.first : suffix == "t.ini" ? &lists.second : nullptr;
        if (list) list->emplace_back(file.substr(0, file.size() - 5), entry.path().string());
    }
    for (TemplateFileList* list : {&lists.first, &lists.second})
        std::sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return Lower1252(a.first) < Lower1252(b.first); });
    return lists;
}

// Any suffix other than "T.in6" gets the "T.ini" list. Each call reads the folder again and
// returns its own list, so a caller can delete files while it walks the result.
TemplateFileList TemplateFiles(const std::string& suffix) {
    return Lower1252(suffix) == "t.in6" ? ListTemplateFiles().first : ListTemplateFiles().second;
}

std::vector<std::string> Items(const TDialog& dialog, int id) { return dialog.Control(id).items; }

// An empty string stands for no selection, also when the stored position lies outside the list.
// Callers test for the empty string and not for the position.
std::string SelectedItem(const TDialog& dialog, int id) {
    const DialogControl& list = dialog.Control(id);
    return list.value >= 0 && list.value < static_cast<int>(list.items.size()) ? list.items[static_cast<size_t>(list.value)]
                                                                              : std::string();
}

// The -1 for a missing name is also the list value for no selection, so the result can go straight
// into SetControlValue.
int IndexWithoutCase(const std::vector<std::string>& items, const std::string& name) {
    for (size_t n = 0; n < items.size(); ++n)
        if (SameWithoutCase(items[n], name)) return static_cast<int>(n);
    return -1;
}

}  // namespace

GrConfigGraph::GrConfigGraph(const GrAttributes& attributes) : Graph(nullptr) {
    GrAttributes& own = *GetAttributes();
    attributes.CopyTo(1, &own);
    // The whole copy leaves out what binds an element to a series; the
    // template keeps the set exactly as the graph has it.
    own.elementTotal = attributes.elementTotal;
    // Walks just the elements that both sets have, in case the copy holds fewer or more than its
    // source.
    const int count = std::min(own.ElementCount(), attributes.ElementCount());
    for (int n = 0; n < count; ++n) {
        const GraphElementStyle* from = const_cast<GrAttributes&>(attributes).GetElement(n, 0);
        GraphElementStyle* to = own.GetElement(n, 0);
        to->seriesFlag = from->seriesFlag;
        to->kind = from->kind;
    }
}

// One flag for the whole program, handed out by reference so that callers can assign to it.
// RemoveTemplateFiles does not touch it; the manager's own methods set it, and it keeps its value
// until the next manager opens.
bool& TemplateRemoved() {
    static bool removed = false;
    return removed;
}

// Goes on after a match, because a name can have a file under both suffixes or in several
// spellings, and one left behind would put the template back into the list.
void RemoveTemplateFiles(const std::string& name) {
    for (const char* suffix : {"T.ini", "T.in6"})
        for (const auto& [fileName, path] : TemplateFiles(suffix))
            if (SameWithoutCase(fileName, name)) RemoveFile(vstring(path.c_str()));
}

bool FillTemplateList(TDialog& dialog, const Graph* graph, int start) {
    const std::vector<std::string>& builtIns = GraphTemplateNames();
    // The start is clamped to the number of built-ins, so a start past the end gives no built-ins
    // rather than an invalid range.
    std::vector<std::string> predefined(builtIns.begin() + std::min<size_t>(static_cast<size_t>(start), builtIns.size()),
                                        builtIns.end());
    const auto [in6Files, iniFiles] = ListTemplateFiles();
    for (const auto& entry : in6Files)
        if (!IsBuiltInName(entry.first) && entry.first != "Classic") predefined.push_back(entry.first);
    // Runs after the "T.in6" files so that a name found under both suffixes is listed once: with
    // "SalesT.in6" and "salesT.ini" present, the second is found without regard to case and
    // dropped.
    for (const auto& entry : iniFiles)
        if (entry.first != "Classic" && IndexWithoutCase(predefined, entry.first) < 0) predefined.push_back(entry.first);
    dialog.SetControlItems(kTemplatePredefinedList, predefined);

    bool leftOut = false;
    std::vector<std::string> graphs;
    workfile* page = GetCurrentWorkfile();
    if (page && page->objects) {
        for (int k = 0; k < page->objects->Count(); ++k) {
            auto* candidate = dynamic_cast<Graph*>(page->objects->At(k));
            if (!candidate || !*candidate->GetNameChars()) continue;
            const std::string name = Lower1252(candidate->GetNameChars());
            // Tested before the comparison with `graph`, so the graph being edited also counts as
            // left out when it shares its name with a predefined template, and the page then shows
            // its note.
            if (IndexWithoutCase(predefined, name) >= 0) {
                leftOut = true;
                continue;
            }
            if (candidate != graph) graphs.push_back(name);
        }
    }
    dialog.SetControlItems(kTemplateGraphList, graphs);
    return leftOut;
}

// --- the page -----------------------------------------------------------------------------

GrTemplatePage::GrTemplatePage(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* owner, Graph* graph_,
                               const GraphSnapshot* snapshot_)
    : GrOptPage(sheet_, templateName, owner, graph_, snapshot_, kTemplateGroup) {
    global = std::string(templateName) == "GR_GlobalTemplate";
}

int GrTemplatePage::OnInitDialog() {
    WriteBuiltInTemplateFiles();
    // Must be read before the first RefreshLists, which sets the list's height from this value.
    // Read later, it could already contain the extra height.
    graphListHeight = Control(kTemplateGraphList).rect.Height();
    CheckRadio(*this, {kTemplateNoObjectsRadio, kTemplateObjectDefaultsRadio, kTemplateReplaceObjectsRadio}, 1);
    ResetTemplateSelection(true);
    return GrOptPage::OnInitDialog();
}

void GrTemplatePage::RefreshLists() {
    const bool leftOut = FillTemplateList(*this, graph, global ? 1 : 0);
    ShowControl(kTemplateNote, leftOut ? kShowNormal : kShowHide);
    SetControlText(kTemplateGraphCaption, leftOut ? "Graphs as templates:*" : "Graphs as templates:");
    UiRect rect = Control(kTemplateGraphList).rect;
    // Computed from the stored height and not from the current one, so repeated calls do not make
    // the list grow. With a stored height of 100 the list is 100 high while the note shows and 144
    // when it is hidden and its room is free.
    rect.bottom = rect.top + graphListHeight + (leftOut ? 0 : kNoteHeight);
    SetControlRect(kTemplateGraphList, rect);
}

void GrTemplatePage::ResetTemplateSelection(bool resetReplace) {
    RefreshLists();
    SetControlValue(kTemplatePredefinedList, -1);
    SetControlValue(kTemplateGraphList, -1);
    // Replacing objects needs a selected graph, and the selection has just been cleared, so the
    // choice falls back to the object defaults, index 1.
    if (resetReplace && Control(kTemplateReplaceObjectsRadio).value)
        CheckRadio(*this, {kTemplateNoObjectsRadio, kTemplateObjectDefaultsRadio, kTemplateReplaceObjectsRadio}, 1);
    // Comes last because it enables the controls according to the two selections cleared above.
    LoadControls();
}

void GrTemplatePage::LoadControls() {
    const bool predefined = Control(kTemplatePredefinedList).value >= 0;
    const bool graphChosen = Control(kTemplateGraphList).value >= 0;
    for (int id : {kTemplateBoldCheck, kTemplateWideCheck, kTemplateNoObjectsRadio, kTemplateObjectDefaultsRadio,
                   kTemplateWarning})
        EnableControl(id, predefined || graphChosen);
    // Stays off for a predefined template: the graph whose objects are to be used is taken from
    // the graph list alone.
    EnableControl(kTemplateReplaceObjectsRadio, graphChosen);
}

// The predefined list wins if both lists have a selection, so whoever selects a graph has to clear
// the predefined list first.
std::string GrTemplatePage::SelectedName() const {
    const std::string predefined = SelectedItem(*this, kTemplatePredefinedList);
    return predefined.empty() ? SelectedItem(*this, kTemplateGraphList) : predefined;
}

// Records the choice without touching any object. The first radio gives false for both flags and
// no graph name; the second gives true and no name; the third gives true and the name selected in
// the graph list.
void GrTemplatePage::UpdatePendingObjects() {
    GraphEditState& state = GraphOptionsEditState();
    const bool objects = Control(kTemplateNoObjectsRadio).value == 0;
    state.pendingLineShadeToExisting = objects;
    state.pendingTextToExisting = objects;
    LoadControls();
    state.pendingTemplateGraph =
        Control(kTemplateReplaceObjectsRadio).value ? SelectedItem(*this, kTemplateGraphList) : std::string();
}

void GrTemplatePage::ApplySelectedTemplate() {
    const std::string name = SelectedName();
    // Without a selection this does nothing, so the check boxes can call it at any time.
    if (name.empty() || !graph) return;
    graph->ApplyTemplate(name, 0, 0, Control(kTemplateBoldCheck).value, Control(kTemplateWideCheck).value);
    UpdatePendingObjects();
    MarkEdited();
    // Applying to a multiple graph leaves an apply-all pending on the sheet; UndoEdits takes it
    // back.
    if (graph->IsMultiple()) sheet->SetPendingApplyAll(1);
}

void GrTemplatePage::UndoEdits() {
    ResetTemplateSelection(true);
    sheet->SetPendingApplyAll(0);
    GrOptPage::UndoEdits();
}

bool GrTemplatePage::OnSetActive() {
    // After edits made elsewhere in the sheet the selected name no longer describes the graph, so
    // the selection is dropped. The object radios keep their state, since this path does not reset
    // them.
    if (sheet->editedSinceTemplate) {
        RefreshLists();
        SetControlValue(kTemplatePredefinedList, -1);
        SetControlValue(kTemplateGraphList, -1);
        LoadControls();
    }
    sheet->editedSinceTemplate = 0;
    return GrOptPage::OnSetActive();
}

void GrTemplatePage::OnPageControl(const DialogControl& control) {
    switch (control.id) {
    case kTemplatePredefinedList: {
        // A list that reports no selection asks for nothing; without this test, clearing a
        // selection could lead to the question below.
        if (control.value < 0) return;
        SetControlValue(kTemplateGraphList, -1);
        const int answer = ShowMsgDialog(
            "MSG_QUESTION_YN",
            "Applying this template will change all options in the dialog to those of the template.\r\rContinue?", 0, 0);
        if (answer != kIdYes) {
            // Declining leaves both lists without a selection; the earlier choice is not brought
            // back.
            ResetTemplateSelection(true);
            return;
        }
        // Has to happen before ApplySelectedTemplate, whose call to UpdatePendingObjects reads the
        // radios and would otherwise record a replacement with no graph name.
        if (Control(kTemplateReplaceObjectsRadio).value)
            CheckRadio(*this, {kTemplateNoObjectsRadio, kTemplateObjectDefaultsRadio, kTemplateReplaceObjectsRadio}, 1);
        EnableControl(kTemplateReplaceObjectsRadio, 0);
        ApplySelectedTemplate();
        return;
    }
    case kTemplateGraphList: {
        if (control.value < 0) return;
        // Cleared before applying, because SelectedName prefers the predefined list and would
        // otherwise return the older choice.
        SetControlValue(kTemplatePredefinedList, -1);
        const int answer = ShowMsgDialog(
            "MSG_QUESTION_YN",
            "Applying this template will change all options in the dialog to those of the template. Proceed?", 0, 0);
        if (answer != kIdYes) {
            ResetTemplateSelection(true);
            return;
        }
        ApplySelectedTemplate();
        EnableControl(kTemplateReplaceObjectsRadio, 1);
        return;
    }
    case kTemplateNoObjectsRadio:
    case kTemplateObjectDefaultsRadio:
    case kTemplateReplaceObjectsRadio:
        // A radio reporting that it went off is ignored; the one that went on does the work.
        if (!control.value) return;
        // The index comes from the control id: 432 - 430 is 2, the third radio. The three ids must
        // therefore stay consecutive and in the order of this list.
        CheckRadio(*this, {kTemplateNoObjectsRadio, kTemplateObjectDefaultsRadio, kTemplateReplaceObjectsRadio},
                   control.id - kTemplateNoObjectsRadio);
        UpdatePendingObjects();
        MarkEdited();
        return;
    case kTemplateBoldCheck:
    // Both boxes are arguments of ApplyTemplate, so changing one applies the whole selected
    // template again, without a new question.
    case kTemplateWideCheck: ApplySelectedTemplate(); return;
    default: return;
    }
}

bool GrTemplatePage::OnCommand(int id) {
    if (id != kTemplateManageButton) return GrOptPage::OnCommand(id);
    ManageTemplates();
    return true;
}

void GrTemplatePage::ManageTemplates() {
    // Taken before the manager runs, because the lists are refilled and their selections cleared
    // afterwards.
    const std::string name = SelectedName();
    RunModalDialog(new GrTemplateManage(ownerWindow, name), 0);
    RefreshLists();
    SetControlValue(kTemplatePredefinedList, -1);
    SetControlValue(kTemplateGraphList, -1);
    if (!TemplateRemoved() && !name.empty()) {
        // The name is looked up in both lists, and the one without it gets -1. A graph "sales"
        // that was just added as a template now stands in the predefined list and is left out of
        // the graph list, so the selection moves over.
        SetControlValue(kTemplatePredefinedList, IndexWithoutCase(Items(*this, kTemplatePredefinedList), name));
        SetControlValue(kTemplateGraphList, IndexWithoutCase(Items(*this, kTemplateGraphList), name));
    }
    LoadControls();
}

// --- the manager --------------------------------------------------------------------------

GrTemplateManage::GrTemplateManage(TBaseWindow* owner, const std::string& selectedName)
    : TDialog(owner, "GR_TemplateManage"), selectedName_(selectedName) {}

int GrTemplateManage::OnInitDialog() {
    const int result = TDialog::OnInitDialog();
    // Cleared on opening, so that a deletion from an earlier run does not cost the page its
    // selection.
    TemplateRemoved() = false;
    Refill();
    SetControlTextLimit(kManageNameEdit, 35);
    return result;
}

void GrTemplateManage::Refill() {
    // Null leaves no graph out, and start 0 lists the built-ins from the first one, which the
    // position test in UpdateButtons relies on.
    FillTemplateList(*this, nullptr, 0);
    SetControlValue(kTemplatePredefinedList, -1);
    SetControlValue(kTemplateGraphList, -1);
    UpdateButtons();
}

void GrTemplateManage::UpdateButtons() {
    const std::string graphName = SelectedItem(*this, kTemplateGraphList);
    for (int id : {kManageAddButton, kManageAddLabel, kManageNameEdit, kManageNameLabel}) EnableControl(id, !graphName.empty());
    // Without a selected graph this empties the field. OnOK takes a non-empty field for a graph
    // still waiting to be added, so the field has to follow the selection.
    SetControlText(kManageNameEdit, graphName);
    // The built-ins fill positions 0 to 8, so position 9 is the first that can be removed. This
    // holds as long as kBuiltInCount agrees with the number of names in GraphTemplateNames().
    const bool removable = Control(kTemplatePredefinedList).value > static_cast<int>(kBuiltInCount) - 1;
    EnableControl(kManageRemoveButton, removable);
    EnableControl(kManageRemoveLabel, removable);
    const bool userTemplates = Control(kTemplatePredefinedList).items.size() > kBuiltInCount;
    EnableControl(kManageRemoveAllButton, userTemplates);
    EnableControl(kManageRemoveAllLabel, userTemplates);
}

void GrTemplateManage::OnControlChanged(const DialogControl& control) {
    if (control.id == kTemplatePredefinedList || control.id == kTemplateGraphList) {
        // A new selection clears the other list, so a template to remove and a graph to add are
        // not selected together. A change to -1 leaves the other list alone.
        if (control.value >= 0)
            SetControlValue(control.id == kTemplatePredefinedList ? kTemplateGraphList : kTemplatePredefinedList, -1);
        UpdateButtons();
    }
}

void GrTemplateManage::Remove() {
    const std::string name = SelectedItem(*this, kTemplatePredefinedList);
    if (!name.empty() &&
        ShowMsgDialog("MSG_QUESTION_YN", ("Delete template '" + name + "'?").c_str(), 0, 0) == kIdYes) {
        RemoveTemplateFiles(name);
        if (SameWithoutCase(name, selectedName_)) TemplateRemoved() = true;
    }
    Refill();
}

void GrTemplateManage::RemoveAll() {
    // Declared outside both loops, so "Yes to all" covers the remaining files of either suffix.
    bool yesToAll = false;
    for (const char* suffix : {"T.ini", "T.in6"}) {
        for (const auto& [fileName, path] : TemplateFiles(suffix)) {
            const std::string name = Lower1252(fileName);
            // Files bearing a built-in name are passed over without a question, even after "Yes to
            // all".
            if (IsBuiltInName(name)) continue;
            if (!yesToAll) {
                const int answer =
                    ShowMsgDialog("MSG_QUESTION_YANC", ("Delete template '" + name + "'?").c_str(), 0, 0);
                if (answer == kIdYesToAll) {
                    yesToAll = true;
                } else if (answer != kIdYes) {
                    // "No" and "Cancel" end the whole run; what went stays gone.
                    Refill();
                    return;
                }
            }
            RemoveFile(vstring(path.c_str()));
            if (SameWithoutCase(name, selectedName_)) TemplateRemoved() = true;
        }
    }
    Refill();
}

bool GrTemplateManage::AddGraphAsTemplate(const std::string& graphName, const std::string& templateName) {
    if (templateName.empty()) return false;
    // The name is checked before any path is built from it: a name that is
    // no object name never reaches the file system.
    const std::string upper = Upper1252(templateName);
    if (CheckObjectName(upper.c_str(), false) != 0) {
        ShowMsgDialog("MSG_ERROR", ("'" + templateName + "' is an illegal or reserved name.").c_str(), 0, 0);
        return false;
    }
    const std::string reservedMessage = "'" + upper + "' is a reserved Ostrel template name. Please change the name to continue.";
    if (IsReservedName(upper)) {
        ShowMsgDialog("MSG_ERROR", reservedMessage.c_str(), 0, 0);
        return false;
    }
    // The file found may differ from the target, for example in its suffix, since new templates
    // are written as "T.in6".
    const std::string existing = TemplateFilePath(templateName, false);
    const std::string target = TemplateSettingsFolder() + "/" + templateName + "T.in6";
    bool replacing = false;
    if (!existing.empty() && FileExists(vstring(existing.c_str()))) {
        // Loading is the test that the file really holds a template; the questions below and
        // `replacing` depend on it. The loaded helper is needed just for that and is freed at the
        // end of this block.
        std::unique_ptr<HelperWF> held(LoadObjectFileAsHelper(existing));
        ClearError();
        if (held) {
            if (IsBuiltInName(templateName)) {
                ShowMsgDialog("MSG_ERROR", reservedMessage.c_str(), 0, 0);
                return false;
            }
            const int answer = ShowMsgDialog(
                "MSG_QUESTION_YNC",
                ("A predefined template with the name '" + templateName + "' already exists. Replace?").c_str(), 0, 0);
            // "No" keeps the old template and still counts as done, so OnOK can go on to close the
            // manager. Any other answer but "Yes" returns false, and the manager stays open.
            if (answer == kIdNo) return true;
            if (answer != kIdYes) return false;
            replacing = true;
        }
    }
    workfile* page = GetCurrentWorkfile();
    auto* found = dynamic_cast<Graph*>(page ? page->FindObject(Upper1252(graphName).c_str(), 4, false) : nullptr);
    // An error left by the lookup must not reach the ErrorPending test below, which is meant for
    // the writing of the file.
    ClearError();
    // A template holds the attributes of a single graph, so a multiple graph is represented by its
    // first member. One without members ends the loop with null, and nothing is written.
    while (found && found->IsMultiple()) {
        const std::vector<Graph*> members = MemberGraphs(found);
        found = members.empty() ? nullptr : members.front();
    }
    if (!found) return false;
    // The sample is a separate graph with its own copy of the attributes, so naming and storing it
    // leaves the graph on the page as it was.
    GrConfigGraph sample(*found->GetAttributes());
    sample.SetName(upper.c_str(), 0);
    std::filesystem::create_directories(TemplateSettingsFolder());
    // The file is written beside its place and renamed over it when whole:
    // a failed write leaves no partial template and keeps the one replaced.
    const bool written = StoreObjectInFile(target, &sample, true);
    // Replacing "SalesT.ini" writes "SalesT.in6", and the old file goes once the new one is
    // written. When both paths are the same, the file there is the new template and has to stay.
    if (written && replacing && existing != target) RemoveFile(vstring(existing.c_str()));
    // A replaced template counts as removed for the page: the name is still there but stands for
    // other attributes, so the page does not select it again.
    if (replacing && written && SameWithoutCase(templateName, selectedName_)) TemplateRemoved() = true;
    if (ErrorPending()) ShowError(Owner());
    return written;
}

void GrTemplateManage::Add() {
    const std::string name = ControlText(kManageNameEdit).substr(0, 35);
    const std::string graphName = SelectedItem(*this, kTemplateGraphList);
    // On failure the selection and the typed name stay, so the user can correct the name and try
    // again.
    if (!AddGraphAsTemplate(graphName, name)) return;
    FillTemplateList(*this, nullptr, 0);
    SetControlValue(kTemplatePredefinedList, IndexWithoutCase(Items(*this, kTemplatePredefinedList), name));
    SetControlValue(kTemplateGraphList, -1);
    // With the graph list cleared, this empties the name field, so OnOK does not ask about the
    // graph just added. It also enables removal of the new template, now selected.
    UpdateButtons();
}

bool GrTemplateManage::OnCommand(int id) {
    switch (id) {
    case kManageRemoveButton: Remove(); return true;
    case kManageRemoveAllButton: RemoveAll(); return true;
    case kManageAddButton: Add(); return true;
    default: return TDialog::OnCommand(id);
    }
}

void GrTemplateManage::OnOK() {
    const std::string name = ControlText(kManageNameEdit);
    if (!name.empty()) {
        const int answer = ShowMsgDialog(
            "MSG_QUESTION_YNC",
            ("Graph '" + name + "' has not been added to the predefined template list. Add before exiting?").c_str(), 0, 0);
        if (answer == kIdYes) {
            // If adding fails, the manager stays open with the name still in the field, so the
            // graph is not lost unnoticed.
            if (!AddGraphAsTemplate(SelectedItem(*this, kTemplateGraphList), name)) return;
        } else if (answer != kIdNo) {
            return;
        }
    }
    TDialog::OnOK();
}

void RegisterGraphOptionsDialogWithTheKit() { RegisterGraphOptionsSheet(); }
