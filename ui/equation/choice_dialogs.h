// The cutoff dialog of the binary expectation-prediction table and the
// options dialog of the binary goodness-of-fit test.
#pragma once

// Control ids of the dialogs.
constexpr int kBinaryCutoffEdit = 645;
constexpr int kFitByRiskRadio = 646;
constexpr int kFitBySeriesRadio = 647;
constexpr int kFitSeriesEdit = 648;
constexpr int kFitQuantilesRadio = 649;
constexpr int kFitGroupsEdit = 650;
constexpr int kFitRandomizeCheck = 651;
constexpr int kFitDistinctRadio = 652;
constexpr int kFitMaxCellsEdit = 653;

// Registers the two dialogs' runners.
void RegisterChoiceDialogsWithTheKit();
