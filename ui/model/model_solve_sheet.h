// The "Model Solution" sheet of models: the basic, stochastic, tracking,
// diagnostic and solver pages over the solve options' page record, with
// the active and alternate scenario chosen on the first page.
#pragma once

// Control ids of the pages.
constexpr int kSolveDeterministicRadio = 805;
constexpr int kSolveStochasticRadio = 806;
constexpr int kSolveStructuralCheck = 796;
constexpr int kSolveDynamicRadio = 802;
constexpr int kSolveStaticRadio = 803;
constexpr int kSolveFitRadio = 804;
// The nine flags take ids 813 + n for n from 0 to 8, so they can be reached by offset from this
// first one. The range has to stay contiguous.
constexpr int kSolveTrackFirstCheck = 813;  // 813 to 821: the nine tracking flags
// 816 also falls in the tracking range, as 813 + 3. An id therefore identifies a control only
// together with its page.
constexpr int kSolveAlternateLabel = 816;
constexpr int kSolveDeviationLabel = 829;
constexpr int kSolveActualsWarning = 830;
constexpr int kSolveAlternateActualsWarning = 831;
// Shares 2240 with the scenario sheet's list, so code that handles both sheets must know which one
// sent the id.
constexpr int kSolveActiveCombo = 2240;
constexpr int kSolveAlternateCombo = 2242;
constexpr int kSolveSampleEdit = 799;
constexpr int kSolveScenariosButton = 828;
constexpr int kSolveEditActiveButton = 2250;
constexpr int kSolveEditAlternateButton = 2251;
constexpr int kSolveMethodCombo = 853;
constexpr int kSolveRepetitionsEdit = 822;
constexpr int kSolveFailureEdit = 838;
constexpr int kSolveConfidenceEdit = 807;
constexpr int kSolveFullSampleRadio = 808;
constexpr int kSolveSolveSampleRadio = 809;
constexpr int kSolveScaleCheck = 839;
constexpr int kSolveDiagonalCheck = 840;
constexpr int kSolveCoefficientCheck = 841;
constexpr int kSolveInnovationSampleEdit = 842;
constexpr int kSolveMultiplierEdit = 843;
constexpr int kSolveSampleLabel = 850;
constexpr int kSolveDiagonalLabel = 851;
constexpr int kSolveMultiplierLabel = 852;
constexpr int kSolveRepetitionPageEdit = 858;
constexpr int kSolveReplacePageCheck = 859;
constexpr int kSolveTrackAllRadio = 824;
constexpr int kSolveTrackListedRadio = 825;
constexpr int kSolveTrackedEdit = 826;
constexpr int kSolveDetailedCheck = 844;
constexpr int kSolveTracedEdit = 827;
constexpr int kSolveSolverCombo = 795;
constexpr int kSolveAnalyticCheck = 861;
constexpr int kSolveTerminalCombo = 847;
constexpr int kSolveIterationsEdit = 798;
constexpr int kSolveConvergenceEdit = 800;
constexpr int kSolveFromActualsRadio = 845;
constexpr int kSolveFromPreviousRadio = 846;
constexpr int kSolveExtendedCheck = 801;
constexpr int kSolveStopOnMissingCheck = 810;
constexpr int kSolveFeedbackCheck = 862;
constexpr int kSolveBothDirectionsCheck = 863;
constexpr int kSolveInitExcludedCheck = 848;
constexpr int kSolveDigitsCheck = 832;
// The edit follows its check box by one, 832 and 833, as the next pair does with 834 and 835.
constexpr int kSolveDigitsEdit = 833;
constexpr int kSolveZeroCheck = 834;
constexpr int kSolveZeroEdit = 835;

// The scenario sheet's pages.
constexpr int kScenarioList = 2240;
constexpr int kScenarioRenameButton = 2241;
constexpr int kScenarioCreateButton = 2243;
constexpr int kScenarioDeleteButton = 2244;
constexpr int kScenarioProtectCheck = 2249;
constexpr int kScenarioCopyButton = 2300;
constexpr int kScenarioApplyButton = 2307;
constexpr int kScenarioNameEdit = 340;
// Has the same value as the rename button, 2241. The two can't be separate cases of one switch,
// since duplicate case values don't compile. A handler has to know the page first.
constexpr int kScenarioGroupBox = 2241;
constexpr int kScenarioOverridesEdit = 2245;
constexpr int kScenarioExcludesEdit = 2246;
constexpr int kScenarioWhereActualsCheck = 2252;
constexpr int kScenarioAliasEdit = 2265;
// Six consecutive ids, so example n is 2255 + n for n from 0 to 5. A new control numbered inside
// that span would be taken for an example.
constexpr int kScenarioAliasFirstExample = 2255;  // 2255 to 2260
// The "Scenario Copy" dialog.
constexpr int kScenarioCopyReplaceRadio = 2301;
// The copy dialog's ids lie between the scenario page's copy button, 2300, and its apply button,
// 2307, so there is no room to extend them upwards.
constexpr int kScenarioCopyMergeRadio = 2302;
constexpr int kScenarioCopyDestinationCombo = 2304;
constexpr int kScenarioCopySourceCombo = 2305;
constexpr int kScenarioCopySeriesCheck = 2306;

// Registers the sheets in the model library's hook (the pages' templates
// are templates/model_solve_sheet.dlg).
void RegisterModelSolveSheetWithTheKit();
