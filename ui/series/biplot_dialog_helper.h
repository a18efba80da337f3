// The controls of a component-graph option record (components to plot,
// arrangement, centring, scaling, observation labels and the loadings
// axis) wherever a dialog holds some of them: each optional control is
// tested before it is touched, so the principal-components pages and the
// factor score and loadings dialogs share one set of rules.
#pragma once

#include <initializer_list>

#include "ui/kit/dialog.h"

class BiplotSpec;

enum BiplotDialogControl {
    kBiplotComponentsEdit = 7054,
    kBiplotComponentsPrompt = 7055,
    kBiplotComponentsGroup = 7056,
    kBiplotArrangementCombo = 7057,
    kBiplotArrangementLabel = 7058,
    kBiplotCentreCheck = 7059,
    kBiplotScalingCombo = 7060,
    kBiplotWeightEdit = 7061,
    kBiplotScalingLabel = 7062,
    kBiplotSampleSizeCheck = 7064,
    kBiplotLabelsCombo = 7066,
    kBiplotLabelsLabel = 7067,
    kBiplotProbabilityEdit = 7068,
    kBiplotProbabilityLabel = 7069,
    kBiplotGraphOptionsGroup = 7070,
    kBiplotAxisCombo = 7071,
    kBiplotAxisEdit = 7072,
    kBiplotAxisLabel = 7073,
    kBiplotAxisSign = 7074,
};

// The graph kinds the visibility rules know: 2 loadings (or a factor line
// graph), 3 scores, 4 biplots; 0 and 1 show no graph controls.
class BiplotDlgHelper {
public:
    BiplotDlgHelper(TDialog& dialog, BiplotSpec& graph) : dialog_(dialog), graph_(graph) {}
    // The scaling, arrangement, label and axis choices, each selected.
    void Fill();
    void FillScaling();
    void Exchange(bool save);
    // The scaling choice, the user weight and the sample-size box.
    void ExchangeScaling(bool save);
    void ShowGraphControls(int kind);
    void ShowForOutput(int kind);
    void ShowScalingControls();

private:
    TDialog& dialog_;
    BiplotSpec& graph_;
    void Show(std::initializer_list<int> ids, bool visible);
};
