// Model variables: the slot naming rule, the slots' series (found, made in
// the page or temporary), their preparation before a solve and the labels
// of new solution series.
#include "model/model_variables.h"

#include <algorithm>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "model/model.h"
#include "workfile/pages/workfile.h"

// Binds a model variable's twenty slots to series, which either belong to the current workfile
// page or are temporaries the variable owns. SlotName turns a slot number into a page name,
// FindSlotSeries looks that name up or creates it, and SetSlot records the binding together with
// its ownership flag. Before a solve PrepareSolutionSeries sets up endogenous variables and
// PrepareExogenous the other kinds; both give up once an error is pending. The ownership flags
// decide what is deleted when a slot is rebound or cleared, so a series must not be marked
// temporary while the page holds it.
ModSeries::~ModSeries() { ClearSlots(); }

std::string ModSeries::SlotName(int n) const {
    const Scenario* active = model->scenarios.active;
    const Scenario* alternate = model->scenarios.alternate;
    // A variable that is not endogenous uses its plain name unless the scenario overrides it. With
    // overrideBits 2, slot 0 gives the plain name while slot 6 goes on to the suffix rule.
    if (kind != kModEndogenous) {
        if (n == kSlotActive && !(overrideBits & 1)) return name;
        if (n == kSlotAlternate && !(overrideBits & 2)) return name;
    }
    const std::string a = active ? active->aliasSuffix : std::string();
    const std::string b = alternate ? alternate->aliasSuffix : std::string();
    return name + ScenarioSlotSuffix(n, a, b);
}

std::string ModSeries::ExistingSlotName(int n, bool mustExist) const {
    std::string slotName = SlotName(n);
    if (!mustExist) return slotName;
    // Without a page the result is empty, as it is when the name belongs to an object that is not
    // a series; unlike FindSlotSeries, neither case raises an error.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(slotName.c_str(), 0, false) : nullptr;
    return found && found->IsSeries() ? slotName : std::string();
}

void ModSeries::ClearSlots() {
    for (int n = 0; n < kSlotCount; ++n) {
        if (temporarySlot[n]) {
            // A temporary may sit in two slots (the mean and the working
            // copy); it is deleted once.
            series* made = slots[n];
            for (int m = n + 1; m < kSlotCount; ++m)
                if (slots[m] == made) slots[m] = nullptr, temporarySlot[m] = false;
            delete made;
        }
        slots[n] = nullptr;
        temporarySlot[n] = false;
    }
    // bound is a plain copy of a slot pointer and may refer to a temporary just deleted, so it is
    // dropped with the slots.
    bound = nullptr;
}

void ModSeries::SetSlot(int n, series* s, bool temporary) {
    // Rebinding the same series must not delete it, hence the comparison. A caller that hands a
    // temporary on to another slot has to clear this slot's flag first, or the series is deleted
    // here.
    if (temporarySlot[n] && slots[n] != s) delete slots[n];
    slots[n] = s;
    temporarySlot[n] = temporary && s;
}

series* ModSeries::NewTemporarySlot(int n, const series* initial) {
    if (ErrorPending()) return nullptr;
    auto* made = new series(kSeriesStored);
    // The constructor reports failure through the pending error, so the half-made series is
    // dropped and the slot keeps what it had.
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    if (initial) {
        const int length = std::min(made->GetLength(), initial->GetLength());
        std::copy(initial->Data(), initial->Data() + length, made->Data());
    }
    // Binding comes after the copy, because SetSlot deletes the slot's former temporary and
    // initial may be that very series.
    SetSlot(n, made, true);
    return made;
}

series* ModSeries::FindSlotSeries(int n, bool mustExist, bool create) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return nullptr;
    const std::string slotName = SlotName(n);
    nobject* found = page->FindObject(slotName.c_str(), 0, false);
    series* result = found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
    // An object of another type under this name is an error only when a series is required or
    // about to be created; a plain lookup treats it as missing.
    if (found && !result && (mustExist || create)) {
        SetErrorWithChars(kErrorNotASeries, slotName.c_str(), "");
        return nullptr;
    }
    if (!result && create) {
        auto* made = new series(slotName.c_str(), 1, 1, kSeriesStored);
        if (ErrorPending()) {
            delete made;
            return nullptr;
        }
        result = made;
        // This record is what later allows PrepareSolutionSeries to delete the series once the
        // variable is no longer tracked.
        model->CreatedSeries().insert(slotName);
        if (n != kSlotActual) LabelSolutionSeries(n, result);
    } else if (!result && mustExist) {
        SetErrorWithChars(kErrorNotDefined, slotName.c_str(), "");
        return nullptr;
    }
    // A lookup that finds nothing leaves the slot's earlier binding in place; only a found or new
    // series replaces it, and the page keeps ownership.
    if (result) SetSlot(n, result, false);
    return result;
}

series* ModSeries::FindOrTemporary(int n, const series* initial) {
    series* found = FindSlotSeries(n, false, false);
    if (found || ErrorPending()) return found;
    return NewTemporarySlot(n, initial);
}

// Makes the variable ready to be classified again. The standard-error and innovation texts are not
// touched, so they outlive a reset.
void ModSeries::Reset() {
    kind = kModUnclassified;
    equation = nullptr;
    lagSpan = leadSpan = 0;
    overrideBits = 0;
    dependents.clear();
    ClearSlots();
}

void ModSeries::AddDependent(ModSeries* endogenous) {
    // Compilation adds an equation's dependents one equation after
    // another, so a repeat can only be the last one added; a search of the
    // whole list would make a variable that 300,000 equations read cost
    // quadratic time.
    if (dependents.empty() || dependents.back() != endogenous) dependents.push_back(endogenous);
}

bool ModSeries::IsTracked() const { return kind == kModEndogenous && equation && equation->tracked; }

void ModSeries::LabelSolutionSeries(int n, series* target) {
    series* source = slots[kSlotActual];
    if (!source || !target || source == target) return;
    // A display name already present is kept, along with the description.
    if (!target->GetDisplayNameField().IsEmpty()) return;
    const ScenarioList& list = model->scenarios;
    // The slot's group picks the scenario and its remainder by 6 the statistic. For an endogenous
    // GDP without a display name, slot 8 under an alternate called "Scenario 1" gives "GDP
    // (Scenario 1 S.D.)".
    std::string what = n < 6 ? (list.active ? list.active->name : "") : n < 12 ? (list.alternate ? list.alternate->name : "")
                                                                              : std::string("Deviation");
    static const char* const kWords[6] = {"", " Mean", " S.D.", " Upper", " Lower", ""};
    if (kind == kModEndogenous) what += kWords[n % 6];
    const vstring& shown = source->GetDisplayNameField();
    const std::string base = shown.IsEmpty() ? std::string(source->GetNameChars()) : std::string(shown.c_str());
    target->SetDescription(source->GetDescriptionText().c_str());
    target->SetDisplayName((base + " (" + what + ")").c_str());
}

void ModSeries::PrepareSolutionSeries(const ModelSolveSpec& spec) {
    if (ErrorPending() || kind != kModEndogenous || !equation) return;
    const ScenarioList& list = model->scenarios;
    const bool tracked = equation->tracked != 0;
    const bool withAlternate = spec.WithAlternate() && list.alternate != list.active;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // The actual series is bound before the loop because both the labelling of new solution series
    // and the fill at the end read it. A lagSpan of -1 already makes it compulsory; without lags
    // or leads it may be missing.
    series* actual = FindSlotSeries(kSlotActual, lagSpan != 0 || leadSpan != 0, false);
    if (ErrorPending()) return;
    for (int g = 0; g < 2 && !ErrorPending(); ++g) {
        if (g == 1 && !withAlternate) break;
        const Scenario* scenario = g == 0 ? list.active : list.alternate;
        // Set for each group prepared, also to null, so that no pointer from an earlier solve
        // remains there.
        equation->exclusionData[g] = scenario && scenario->excludeWhereActuals ? actual : nullptr;
        series* working = nullptr;
        if (spec.stochastic) {
            // Repetitions solve into a temporary: the page keeps the
            // deterministic solution, and the statistics go to their own
            // series.
            working = NewTemporarySlot(6 * g, nullptr);
        } else if (tracked) {
            working = FindSlotSeries(6 * g, true, true);
        } else {
            // An untracked variable solves into a temporary. A solution
            // series of the name that this model made is stale and goes;
            // one it did not make stays untouched, and the log says so.
            const std::string stale = SlotName(6 * g);
            // A scenario with an empty alias suffix skips this search, so nothing is removed from
            // the page for it; it solves into the page series of the slot's name below.
            nobject* found = page && !(scenario && scenario->aliasSuffix.empty())
                                 ? page->FindObject(stale.c_str(), 0, false)
                                 : nullptr;
            if (found && model->CreatedSeries().count(stale)) {
                // The object leaves the page before it is deleted, so that the page does not keep
                // a pointer to it. Its name is then struck from the created list, or a later
                // series of that name made by someone else would count as the model's own.
                page->TakeOut(found);
                delete found;
                model->CreatedSeries().erase(stale);
            } else if (found) {
                model->AddSolveNote("Series " + stale + " was not made by this model: " + name +
                                  " is solved into a temporary series");
            }
            working = (scenario && scenario->aliasSuffix.empty()) ? FindSlotSeries(6 * g, true, true)
                                                                 : NewTemporarySlot(6 * g, nullptr);
        }
        // When the solution series is the actual series itself there is nothing to copy.
        if (!working || !actual || working == actual) continue;
        const sample* excluded = equation->exclusion[g].get();
        const int length = std::min(working->GetLength(), actual->GetLength());
        // Copies actual values as starting values. If the exclusion sample covers t = 3 and the
        // spec flag is off, element 3 keeps what the working series held and the others take the
        // actuals.
        for (int t = 0; t < length; ++t)
            if (!excluded || spec.initExcludedFromActuals || !excluded->IsIncluded(t)) working->Data()[t] = actual->Data()[t];
    }
}

void ModSeries::PrepareExogenous(const ModelSolveSpec& spec) {
    if (ErrorPending() || kind == kModEndogenous) return;
    // The actual series is optional here, whereas the active level, and the alternate one when it
    // is solved, must exist.
    FindSlotSeries(kSlotActual, false, false);
    FindSlotSeries(kSlotActive, true, false);
    const ScenarioList& list = model->scenarios;
    if (spec.WithAlternate() && list.alternate != list.active) FindSlotSeries(kSlotAlternate, true, false);
    // The variable's own standard-error text takes precedence; the innovation text serves only
    // when that is empty.
    const std::string& error = !exogenousStandardError.empty() ? exogenousStandardError : innovationText;
    if (ErrorPending() || kind != kModExogenous || !spec.stochastic || error.empty() || !slots[kSlotActive]) return;
    // A shocked exogenous variable: its values become the base (slot 1),
    // the repetitions draw into a copy (slot 0) around them with the
    // standard error series (slot 2), a number giving a constant one.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return;
    nobject* named = page->FindObject(error.c_str(), 0, false);
    series* deviation = named && named->IsSeries() ? static_cast<series*>(named) : nullptr;
    // Text that is not the name of a page series is evaluated as an expression, which is how a
    // plain number becomes a constant series.
    if (!deviation) deviation = page->GetAutoSeries(error.c_str(), true, false, nullptr);
    if (!deviation || ErrorPending()) return;
    series* base = slots[kSlotActive];
    const bool baseTemporary = temporarySlot[kSlotActive];
    // Ownership moves to slot 1 along with the series. If the flag stayed set, NewTemporarySlot
    // would make SetSlot delete the base that slot 1 now holds.
    temporarySlot[kSlotActive] = false;
    SetSlot(1, base, baseTemporary);
    NewTemporarySlot(kSlotActive, base);
    SetSlot(2, deviation, false);
    // The alternate scenario draws around its own values (slot 7) with the
    // same deviates.
    if (model->SolvesAlternateStochastically() && slots[kSlotAlternate]) {
        series* alternateBase = slots[kSlotAlternate];
        const bool alternateTemporary = temporarySlot[kSlotAlternate];
        // The same hand-over as for the active scenario: the flag is cleared before slot 6
        // receives its copy, so the base in slot 7 survives.
        temporarySlot[kSlotAlternate] = false;
        SetSlot(kSlotAlternate + 1, alternateBase, alternateTemporary);
        NewTemporarySlot(kSlotAlternate, alternateBase);
    }
}
