// Estimating an equation by hand: the loop of the estimation dialog and the
// estimation that the equation window's Estimate command runs, and the
// equation's panel operations (the effects tests through the panel library).
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "estimation/equation/core/edited_text_access.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/interactive_estimation_access.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "workfile/pages/workfile.h"

namespace {

// The longest texts the dialog's edits hold.
constexpr size_t kDialogSpecificationLimit = 32767;
constexpr size_t kDialogInstrumentLimit = 24575;
constexpr size_t kDialogSampleLimit = 4095;

// The panel operations read the estimates of a panel estimation with
// effects. Panel estimation is not built yet, so no equation holds such
// estimates and every panel operation is refused: error 53 when the
// equation is not estimated at all; on a page without panel structure
// error 1301, as the operation needs a panel workfile; on a panel page
// "Panel estimation with effects is not available yet".
void RefusePanelOperation(const Equation& equation) {
    if (ErrorPending()) return;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return;
    }
    if (!equation.IsPanelPage()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "This panel equation view or procedure requires a", "");
        return;
    }
    SetErrorWithChars(kErrorNotAvailableYet, "Panel estimation with effects", "");
}

}  // namespace

bool Equation::IsPanelPage() const {
    if (coarseMethod != kMethodLS && coarseMethod != kMethodTSLS && coarseMethod != kMethodArch &&
        coarseMethod != kMethodGMM)
        return false;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    return page && page->IsPanel();
}

bool Equation::ShowEstimationDialog() {
    if (ErrorPending()) return false;
    if (specification.size() > kDialogSpecificationLimit || sampleText.size() > kDialogSampleLimit ||
        (stepwiseSearchText && stepwiseSearchText->size() > kDialogSpecificationLimit) ||
        (instruments && instruments->size() > kDialogInstrumentLimit)) {
        SetError(kErrorSpecificationTooLongForDialog);
        return false;
    }
    if (!HasDialog("Equation Estimation")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The estimation dialog", "");
        return false;
    }
    EstimationDialogRecord record(*this);
    return RunSheet("Equation Estimation", record) == kDialogOk;
}

bool Equation::EstimateInteractive() {
    if (ErrorPending()) return false;
    // The whole state before the dialog, moved back when it is cancelled.
    std::unique_ptr<Equation> kept(Duplicate(nullptr));
    for (;;) {
        if (!ShowEstimationDialog()) {
            // A refused opening keeps its error for the caller.
            SavedError saved;
            kept->Duplicate(this);
            return false;
        }
        if (!ErrorPending()) {
            const EstimationWindowAccess& access = GetEstimationWindowAccess();
            if (access.BeginBusy) access.BeginBusy();
            Estimate();
            if (access.EndBusy) access.EndBusy();
        }
        if (!ErrorPending()) {
            if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->SetDefaultEquation(this);
            return true;
        }
        // The failure is shown and the dialog opens again over what the
        // user gave, which the equation still holds.
        ShowError();
    }
}

viewObject* Equation::ShowRedundantFixedEffectsTest() {
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (panel.TestRedundantFixedEffects && !ErrorPending()) return panel.TestRedundantFixedEffects(*this);
    RefusePanelOperation(*this);
    return nullptr;
}

Equation* Equation::EstimateWithoutEffects(bool /*periodEffects*/) {
    RefusePanelOperation(*this);
    return nullptr;
}

viewObject* Equation::ShowHausmanTest() {
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (panel.TestCorrelatedRandomEffects && !ErrorPending()) return panel.TestCorrelatedRandomEffects(*this);
    RefusePanelOperation(*this);
    return nullptr;
}

viewObject* Equation::ShowPanelEffects(bool period) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (!panel.ShowPanelEffects || estimates->panelMethodTitle.empty()) {
        SetError(kErrorNoSuchEffects);
        return nullptr;
    }
    return panel.ShowPanelEffects(*this, period);
}

bool Equation::RestrictedEffectsEstimation(std::vector<double>& /*coefficients*/, PackedSymMatrix& /*covariance*/,
                                           SummaryStatList& /*statistics*/) {
    RefusePanelOperation(*this);
    return false;
}
