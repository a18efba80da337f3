// The model object: construction from nothing or a list of names, copy,
// the specification text, the trace table and the message log.
#include "model/model.h"

#include <cstdio>

#include "core/files/record_types.h"
#include "core/numbers/na.h"
#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/rpn_solver.h"
#include "model/model_window_access.h"

// Holds a model in two forms, the source text and the entries compiled from it, and keeps clear
// which one is current. While the compiled flag is set, copying and the specification text
// regenerate the source from the entries; otherwise they read the stored text. Both first commit
// edits pending in a window, and replacing the text invalidates the entries before compiling
// again. Most of these operations stop early when an error is already pending, so callers check
// the error state as well as the result.
int IsModelLinkType(int typeCode) {
    return typeCode == kTypeEquation || typeCode == kTypeModel || typeCode == kTypeSystem || typeCode == kTypeVar ||
                   typeCode == kTypePool || typeCode == kTypeSspace || typeCode == kTypeLogl
               ? 1
               : 0;
}

void ModelTraceTable::Reset(int rows, int columns) {
    cells.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(columns)));
}

void ModelTraceTable::AddRows(int rows) {
    // New rows take the width of the first row, or one column when the table is empty.
    const size_t width = cells.empty() ? 1 : cells[0].size();
    cells.resize(cells.size() + static_cast<size_t>(rows), std::vector<std::string>(width));
}

void ModelTraceTable::SetText(int row, int column, const std::string& text) {
    // A row outside the table is ignored, so rows must be added first, but a column past the end
    // widens that one row: column 4 in a row of 2 cells leaves it with 5. Rows can therefore
    // differ in length.
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= cells.size()) return;
    std::vector<std::string>& line = cells[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= line.size()) line.resize(static_cast<size_t>(column) + 1);
    line[static_cast<size_t>(column)] = text;
}

void ModelTraceTable::SetNumber(int row, int column, double value) {
    char buffer[40];
    if (IsMissing(value)) std::snprintf(buffer, sizeof buffer, "NA");
    else std::snprintf(buffer, sizeof buffer, "%.10g", value);
    SetText(row, column, buffer);
}

ModFormula::ModFormula() = default;
ModFormula::~ModFormula() = default;
ModFormula::ModFormula(ModFormula&&) noexcept = default;
ModFormula& ModFormula::operator=(ModFormula&&) noexcept = default;

ModEquation::ModEquation(ModNode* node) : owner(node), innovationScale(NA), estimatedInnovationScale(NA) {}

ModEquation::~ModEquation() { ReleaseAttachments(); }

void ModEquation::ReleaseAttachments() {
    exclusion[0].reset();
    exclusion[1].reset();
    exclusionData[0] = exclusionData[1] = nullptr;
    innovationIndex = -1;
    armaComponent.clear();
    armaInnovations.clear();
    armaErrors.clear();
    armaShocks.clear();
}

bool ModEquationNode::IsTraced() const { return equation_.traced != 0; }

// Asks for the non-alternate exclusion only, whichever scenario is being solved.
bool ModEquationNode::IsFixedAt(int obs) const { return equation_.IsExcludedAt(obs, false); }

// The sample decides alone when there is one, and being inside it means excluded. Without it, the
// data series excludes the observations where it has a value: for 5, NA, 7 these are 0 and 2,
// while 1 and anything past the end are not.
bool ModEquation::IsExcludedAt(int obs, bool alternate) const {
    const int k = alternate ? 1 : 0;
    if (exclusion[k]) return exclusion[k]->IsIncluded(obs);
    if (exclusionData[k]) return obs >= 0 && obs < exclusionData[k]->GetLength() && !IsMissing(exclusionData[k]->Data()[obs]);
    return false;
}

Model::Model(const char* nameList) : RPNModel(0), log(this, false, false) {
    seriesSelection.mode = kOutputModeSelection;
    if (nameList) {
        std::string words(nameList), text;
        size_t at = 0;
        while (!ErrorPending()) {
            // The last word leaves at as npos, and searching from there finds nothing, which ends
            // the loop. "eq1  var2" gives ":eq1" and ":var2", each on its own line.
            at = words.find_first_not_of(" \t\r\n", at);
            if (at == std::string::npos) break;
            const size_t end = words.find_first_of(" \t\r\n", at);
            text += ":" + words.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\r\n";
            at = end;
        }
        SetText(text.c_str());
    }
    ResetSolveState();
}

Model::~Model() {
    ClearSolveSamples();
    ReleaseAllBindings();
    // These are plain pointers, dropped before the entries are destroyed.
    equations_.clear();
    entries.clear();
    block_.reset();
}

int Model::RecordType() const { return kRecordModel; }

// Leaves the entries and variables alone; the trace shrinks to one empty cell.
void Model::ResetSolveState() {
    compiled_ = compiling_ = progress_ = 0;
    solvingAlternate = 0;
    solveSample_.reset();
    requestedSample_.reset();
    trace.Reset(1, 1);
    block_.reset();
}

void Model::ClearSolveSamples() {
    solveSample_.reset();
    requestedSample_.reset();
}

void Model::LogMessage(const std::string& text) { log.AddMessage(vstring(text.c_str()), MessageLog::kDefaultMaximumLine); }

ModSeries* Model::FindVariable(const std::string& name) const {
    // Lookup ignores case only because names are indexed in upper case; a key stored otherwise
    // would never be found.
    const auto found = variableIndex_.find(UpperAscii(name));
    return found == variableIndex_.end() ? nullptr : found->second;
}

// A result of 1 means go on, and it is also returned with an error pending, so callers test the
// error themselves.
int Model::CommitSourceEdits(bool ask) {
    if (ErrorPending()) return 1;
    const ModelWindowAccess& windows = GetModelWindowAccess();
    return windows.CommitSourceEdits ? windows.CommitSourceEdits(*this, ask) : 1;
}

void Model::TakeEditedSource(const std::string& text) {
    if (ErrorPending()) return;
    // The entries stop being the master copy before the edited text
    // replaces the one they were written back to.
    Invalidate();
    SetText(text.c_str());
    MarkModified();
    if (!ErrorPending()) CompileSource();
}

bool Model::HasOpenWindow() {
    const ObjectHeader* header = Header();
    return header && header->window;
}

vstring* Model::GetSpecificationText() {
    if (ErrorPending() || !CommitSourceEdits(true)) return nullptr;
    // The regenerated string is a temporary that lives until the vstring is constructed. The
    // caller owns the result.
    return new vstring(compiled_ ? WriteSource().c_str() : Text());
}

nobject* Model::Copy(const vstring& nameCommand) {
    if (ErrorPending() || !CommitSourceEdits(true)) return nullptr;
    auto copy = std::make_unique<Model>();
    if (ErrorPending()) return nullptr;
    copy->SetText(compiled_ ? WriteSource().c_str() : Text());
    // Actuals and Baseline are the new model's own; user scenarios are
    // copied into the same positions, their roles with them.
    for (int i = 2; i < scenarios.Count(); ++i) {
        const Scenario* source = scenarios.At(i);
        // A position the new model lacks gives null, and the clone is then appended.
        Scenario* target = copy->scenarios.At(i);
        if (target) source->CloneInto(target);
        else target = copy->scenarios.Append(std::unique_ptr<Scenario>(source->CloneInto(nullptr)));
        // Roles are matched by address and moved to the copy's own scenario, so the copy never
        // points into this model.
        if (scenarios.active == source) copy->scenarios.active = target;
        if (scenarios.alternate == source) copy->scenarios.alternate = target;
    }
    options.CopyTo(copy->options);
    if (nameCommand.IsEmpty()) return copy.release();
    vstring name(nameCommand);
    name.MakeUpperAll();
    copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    // The copy is still held by its smart pointer here, so a failed store destroys it.
    if (ErrorPending()) return nullptr;
    return copy.release();
}
