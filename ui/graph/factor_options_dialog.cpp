// The factor options dialog: the factor list (within factors, then across
// factors), the selected factor's settings written into the creation
// options as they change, and the options of the whole graph.
#include "ui/graph/factor_options_dialog.h"

#include <string>
#include <vector>

#include "graph/categorical/by_create_opt.h"
#include "ui/graph/graph_init_page.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

namespace {

// Runs the modal editor for the factors of a categorical graph. Opening it builds a table from
// list rows to factor indices and fills the combos; ShowSelected then copies the selected factor's
// flag bits and bin fields into the controls. OnControlChanged goes the other way and writes a
// change straight into the caller's options, calling ShowSelected again where one setting affects
// other controls. Cancelling assigns back the copy taken by the constructor, so the caller's
// options must outlive the dialog.
const int kBinCounts[] = {2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 100};
// Stored in uniqueCount; ShowSelected resolves it to 1 when there are two or more within factors
// and to 0 otherwise.
constexpr int kAutomaticUnique = -1;

// Types are matched by name, so the callers do not depend on the order of the table. An index
// outside it, -1 included, matches nothing.
bool TypeIs(int typeIndex, const char* name) {
    const auto& names = GraphInitTypeNames();
    return typeIndex >= 0 && typeIndex < static_cast<int>(names.size()) && names[static_cast<size_t>(typeIndex)] == name;
}

bool IsDistributionLike(int typeIndex) {
    return TypeIs(typeIndex, "Distribution") || TypeIs(typeIndex, "Quantile - Quantile") || TypeIs(typeIndex, "Boxplot");
}

// Case fields hold 0, 1, 2 or 4; the combos show them as 0 to 3.
int CaseEntry(uint32_t code) { return code == 4 ? 3 : static_cast<int>(code & 3); }
// The inverse of CaseEntry: entry 3 is stored as 4, and a value outside 1 to 3, such as -1 for no
// selection, becomes 0.
uint32_t CaseCode(int entry) { return entry == 3 ? 4u : entry == 1 || entry == 2 ? static_cast<uint32_t>(entry) : 0u; }

class GrFactorOptionDlg : public TDialog {
public:
    GrFactorOptionDlg(TBaseWindow* owner, ByCreateOpt& options, int statistic, int typeIndex)
        : TDialog(owner, "GR_BYFACTOROPTIONS"), options_(options), saved_(options), statistic_(statistic),
          typeIndex_(typeIndex) {
        // Totals are withheld for raw data, except in the three distribution-like types.
        totalsAllowed_ = !(statistic == kStatisticRawData && !IsDistributionLike(typeIndex));
    }

    int OnInitDialog() override {
        // Within factors first, then the across ones.
        for (int k = options_.acrossCount; k < options_.FactorCount(); ++k) slots_.push_back(k);
        // With 2 across factors out of 5, rows 0 to 4 map to factor indices 2, 3, 4, 0, 1. A row
        // must therefore go through slots_ before it is used on factors.
        for (int k = 0; k < options_.acrossCount; ++k) slots_.push_back(k);
        std::vector<std::string> names;
        for (int slot : slots_) names.push_back(options_.factors[slot].name);
        SetControlItems(kFactorList, names);
        SetControlItems(kFactorOrderCombo, {"Ascending", "Descending"});
        SetControlItems(kFactorLabelCombo, {"Automatic", "Factor name & value", "Factor value only"});
        SetControlItems(kFactorNameCase, {"Preserve case", "Upper case", "Lower case", "Title case"});
        SetControlItems(kFactorValueCase, {"Preserve case", "Upper case", "Lower case", "Title case"});
        SetControlItems(kFactorBinTypeCombo, {"Automatic", "Quantile bins", "Value bins", "No binning"});
        std::vector<std::string> counts;
        for (int count : kBinCounts) counts.push_back(std::to_string(count));
        SetControlItems(kFactorBinsCombo, counts);
        SetControlItems(kFactorLegendCombo, {"Maximize use of axis labels", "Maximize use of legends"});
        // Entry 0 means a uniqueCount equal to withinCount; picking the n-th within factor lowers
        // it by n, down to 0 for the last one.
        std::vector<std::string> unique{"None"};
        for (int k = options_.acrossCount; k < options_.FactorCount(); ++k) unique.push_back(options_.factors[k].name);
        SetControlItems(kFactorUniqueCombo, unique);
        EnableControl(kFactorUniqueCombo, options_.withinCount > 0 ? 1 : 0);
        const bool scatterLike = TypeIs(typeIndex_, "Scatter") || TypeIs(typeIndex_, "XY Line") ||
                                 TypeIs(typeIndex_, "XY Area") || TypeIs(typeIndex_, "Distribution") ||
                                 TypeIs(typeIndex_, "Quantile - Quantile");
        // The Y box is renamed only while the separate X box stays beside it; in other cases the X
        // box is hidden and the Y box keeps its template caption.
        if (scatterLike && options_.acrossCount > 0) SetControlText(kFactorScaleY, "Individual &Y axes scales");
        else ShowControl(kFactorScaleX, kShowHide);
        // A count above withinCount would give a negative combo entry in ShowSelected. The reset
        // reaches the caller's options even if nothing is edited, unless the dialog is cancelled.
        if (options_.uniqueCount > options_.withinCount) options_.uniqueCount = kAutomaticUnique;
        ShowControl(kFactorTotalsCheck, totalsAllowed_ ? kShowNormal : kShowHide);
        const int result = TDialog::OnInitDialog();
        // Without factors the selection is -1, and ShowSelected then refreshes just the controls
        // of the whole graph.
        selected_ = slots_.empty() ? -1 : 0;
        SetControlValue(kFactorList, selected_);
        ShowSelected();
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        const int value = control.value;
        if (control.id == kFactorList) {
            selected_ = value;
            ShowSelected();
            return;
        }
        // The two graph-wide combos are handled before the factor lookup, so they also work while
        // no factor is selected.
        if (control.id == kFactorUniqueCombo && value >= 0) {
            const int w = options_.withinCount;
            const int u = w - value;
            // A count of 1 with several within factors is stored as automatic, which resolves to
            // the same 1. With 3 within factors, entry 1 stores 2, entry 2 stores -1 and entry 3
            // stores 0.
            options_.uniqueCount = u == 1 && w > 1 ? kAutomaticUnique : u;
            // The legend combo is enabled only while the resolved count is above 0, so it has to
            // be refreshed.
            ShowSelected();
            return;
        }
        if (control.id == kFactorLegendCombo && value >= 0) {
            options_.favorLegend = value == 1;
            return;
        }
        ByFactor* factor = Selected();
        if (!factor) return;
        // A reference into the factor itself: setBit and the masked assignments below take effect
        // in the caller's options at once.
        uint32_t& flags = factor->flags;
        auto setBit = [&flags](uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; };
        switch (control.id) {
        // The box says include while the flag says exclude, so the sense is inverted here and
        // again in ShowSelected.
        case kFactorIncludeNA: setBit(kFactorExcludeNA, value == 0); break;
        case kFactorTotalsCheck: setBit(kFactorTotal, value != 0); break;
        case kFactorDisplayName: setBit(0x40000, value != 0); break;
        case kFactorScaleY: setBit(kFactorIndependentY, value != 0); break;
        case kFactorScaleX: setBit(kFactorIndependentX, value != 0); break;
        case kFactorOrderCombo: setBit(0x1, value == 1); break;
        case kFactorLabelCombo:
            // Bits 16 and 17 hold the label choice. Entry 2 gives 0x20000; no selection gives 0,
            // the automatic label.
            flags = (flags & ~0x30000u) | (static_cast<uint32_t>(value == 1 || value == 2 ? value : 0) << 16);
            break;
        // Bits 20 to 22 hold the case code of the name: title case, entry 3, becomes 4 and is
        // stored as 0x400000.
        case kFactorNameCase: flags = (flags & ~0x700000u) | CaseCode(value) << 20; break;
        // The same code for the value sits in bits 23 to 25, so title case is stored as 0x2000000.
        case kFactorValueCase: flags = (flags & ~0x3800000u) | CaseCode(value) << 23; break;
        case kFactorBinTypeCombo:
            if (value >= 0) factor->binType = static_cast<uint8_t>(value);
            // The bin type decides whether the bin count can be edited and how its label reads.
            ShowSelected();
            break;
        case kFactorBinsCombo:
            if (value >= 0 && value < static_cast<int>(std::size(kBinCounts))) factor->binCount = kBinCounts[value];
            break;
        default: break;
        }
    }

    void OnCancel() override {
        // What was changed while the dialog was open goes back.
        options_ = saved_;
        TDialog::OnCancel();
    }

private:
    // Null when the row is outside the list. The result points into the caller's options, not to a
    // copy.
    ByFactor* Selected() {
        if (selected_ < 0 || selected_ >= static_cast<int>(slots_.size())) return nullptr;
        return &options_.factors[slots_[static_cast<size_t>(selected_)]];
    }

    void ShowSelected() {
        const int w = options_.withinCount;
        // With 3 within factors, automatic resolves to 1 and the combo shows entry 2.
        const int u = options_.uniqueCount == kAutomaticUnique ? (w > 1 ? 1 : 0) : options_.uniqueCount;
        SetControlValue(kFactorUniqueCombo, w - u);
        const bool graphOptions = statistic_ != kStatisticRawData && !IsDistributionLike(typeIndex_);
        for (int id : {kFactorUniqueCombo, kFactorLegendCombo}) ShowControl(id, graphOptions ? kShowNormal : kShowHide);
        SetControlValue(kFactorLegendCombo, options_.favorLegend ? 1 : 0);
        EnableControl(kFactorLegendCombo, u > 0 ? 1 : 0);
        ByFactor* factor = Selected();
        if (!factor) return;
        const uint32_t flags = factor->flags;
        // The series factor is recognised by its name alone, not by its position.
        const bool series = factor->name == kSeriesFactorName;
        const bool across = slots_[static_cast<size_t>(selected_)] < options_.acrossCount;
        SetControlValue(kFactorIncludeNA, (flags & kFactorExcludeNA) ? 0 : 1);
        SetControlValue(kFactorTotalsCheck, (flags & kFactorTotal) ? 1 : 0);
        SetControlValue(kFactorDisplayName, (flags & 0x40000) ? 1 : 0);
        SetControlValue(kFactorScaleY, (flags & kFactorIndependentY) ? 1 : 0);
        SetControlValue(kFactorScaleX, (flags & kFactorIndependentX) ? 1 : 0);
        SetControlValue(kFactorOrderCombo, (flags & 0x1) ? 1 : 0);
        SetControlValue(kFactorLabelCombo, static_cast<int>((flags >> 16) & 3));
        SetControlValue(kFactorNameCase, CaseEntry((flags >> 20) & 7));
        SetControlValue(kFactorValueCase, CaseEntry((flags >> 23) & 7));
        SetControlValue(kFactorBinTypeCombo, factor->binType);
        // Shows the first listed count that is not below the stored one: 7 shows as 8, and 250
        // falls back to the last entry, 100. The stored count stays as it is until an entry is
        // picked.
        int entry = static_cast<int>(std::size(kBinCounts)) - 1;
        for (int k = 0; k < static_cast<int>(std::size(kBinCounts)); ++k)
            if (kBinCounts[k] >= factor->binCount) {
                entry = k;
                break;
            }
        SetControlValue(kFactorBinsCombo, entry);
        // The series factor has no categories of its own to form.
        EnableControl(kFactorIncludeNA, series ? 0 : 1);
        EnableControl(kFactorTotalsCheck, !series && totalsAllowed_ ? 1 : 0);
        EnableControl(kFactorBinTypeCombo, series ? 0 : 1);
        EnableControl(kFactorOrderCombo, series ? 0 : 1);
        // Only quantile bins (1) and value bins (2) take a count.
        const bool bins = !series && (factor->binType == 1 || factor->binType == 2);
        EnableControl(kFactorBinsCombo, bins ? 1 : 0);
        EnableControl(kFactorBinsLabel, bins ? 1 : 0);
        SetControlText(kFactorBinsLabel, factor->binType == 2 ? "Max bins:" : "Bins:");
        EnableControl(kFactorScaleY, across ? 1 : 0);
        EnableControl(kFactorScaleX, across ? 1 : 0);
    }

    ByCreateOpt& options_;
    // Taken at construction, before OnInitDialog can reset uniqueCount, so that cancelling undoes
    // this as well.
    const ByCreateOpt saved_;
    int statistic_;
    int typeIndex_;
    bool totalsAllowed_ = true;
    // List row to index in options_.factors.
    std::vector<int> slots_;
    int selected_ = -1;
};

}  // namespace

int RunFactorOptionsDialog(TBaseWindow* owner, ByCreateOpt& options, int statistic, int typeIndex) {
    return RunModalDialog(new GrFactorOptionDlg(owner, options, statistic, typeIndex), 1);
}

