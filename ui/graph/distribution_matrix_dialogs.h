// The "Distribution Plot Data" dialogs of series ("STAT_DISTMATRIX") and
// groups ("STAT_FITMATRIX"), which edit the specifications of the DISTDATA
// procedures.
#pragma once

// Control ids shared by both dialogs.
constexpr int kMatrixNameEdit = 100;
// The first dialog fills this list with eleven types and the second with four, so a position read
// from it has a meaning only together with its dialog.
constexpr int kMatrixTypeList = 6670;
// Histograms.
constexpr int kHistogramGroup = 6831;
constexpr int kHistogramScaleLabel = 6845;
constexpr int kHistogramScaleList = 6844;
constexpr int kHistogramWidthLabel = 6837;
// Position 5, the user-specified rule, makes kHistogramWidthEdit visible.
constexpr int kHistogramWidthList = 6835;
constexpr int kHistogramWidthEdit = 6839;
constexpr int kHistogramAnchorLabel = 6836;
constexpr int kHistogramAnchorEdit = 6838;
constexpr int kHistogramRightClosedCheck = 6808;
constexpr int kHistogramShiftsLabel = 6843;
constexpr int kHistogramShiftsEdit = 6842;
// Kernels.
constexpr int kKernelGroup = 6691;
constexpr int kKernelLabel = 6685;
constexpr int kKernelList = 6675;
constexpr int kKernelBandwidthLabel = 6687;
constexpr int kKernelAutomaticRadio = 6676;
// The button of its pair that is read back; kKernelAutomaticRadio is set as its opposite.
constexpr int kKernelUserRadio = 6677;
constexpr int kKernelBandwidthEdit = 6678;
constexpr int kKernelBracketCheck = 6682;
constexpr int kKernelOptionsGroup = 6692;
constexpr int kKernelGridLabel = 6688;
constexpr int kKernelGridEdit = 6681;
constexpr int kKernelMethodLabel = 6689;
constexpr int kKernelBinnedRadio = 6680;
// Read back as the exact flag, with kKernelBinnedRadio as its opposite.
constexpr int kKernelExactRadio = 6679;
constexpr int kKernelRegressionLabel = 6686;
// Position 2 shows the degree label and edit.
constexpr int kKernelRegressionList = 6683;
constexpr int kKernelDegreeLabel = 6690;
constexpr int kKernelDegreeEdit = 6684;
// Theoretical distributions.
constexpr int kTheoryGroup = 2521;
constexpr int kTheoryLabel = 2519;
constexpr int kTheoryList = 2506;
// The three parameter edits are reached through arrays of ids, unlike the pictures beside them,
// whose ids are computed from the first.
constexpr int kTheoryParameterEdit1 = 2501;
constexpr int kTheoryParameterEdit2 = 2502;
constexpr int kTheoryParameterEdit3 = 2503;
constexpr int kTheoryIterationsEdit = 613;
constexpr int kTheoryConvergenceEdit = 614;
constexpr int kTheoryStartList = 2508;
constexpr int kTheoryAlgorithmList = 2513;
constexpr int kTheoryFormulaPicture = 2509;
constexpr int kTheoryParameterPicture1 = 2510;  // 2510 to 2512, one beside each parameter edit
// Shown together with the formula picture by ShowDistributionPanel, not through the group's id
// array.
constexpr int kTheoryParameterNote = 2520;
// Empirical functions and quantile methods.
constexpr int kEmpiricalGroup = 6760;
constexpr int kEmpiricalMethodLabel = 6766;
constexpr int kEmpiricalMethodList = 6765;
constexpr int kEmpiricalIntervalCheck = 6761;
constexpr int kEmpiricalLevelEdit = 6762;
constexpr int kEmpiricalLevelNote = 6763;
constexpr int kQuantileQQLabel = 6770;
// Edits the same quantile choice as kEmpiricalMethodList; the first dialog reads the one that
// belongs to the current matrix type.
constexpr int kQuantileQQList = 6769;
// The group dialog's series handling and nearest-neighbour fits.
constexpr int kFitNameNote = 103;
// Enabled and disabled together with the list, for types 1 and 2 with at least three series.
constexpr int kFitHandlingLabel = 104;
constexpr int kFitHandlingList = 105;
constexpr int kNeighbourGroup = 6715;
constexpr int kNeighbourDegreeEdit = 6701;
constexpr int kNeighbourSpanEdit = 6702;
constexpr int kNeighbourBracketCheck = 6703;
constexpr int kNeighbourSymmetricCheck = 6704;
constexpr int kNeighbourWeightingCheck = 6705;
constexpr int kNeighbourRobustCheck = 6706;
constexpr int kNeighbourIterationsEdit = 6707;
constexpr int kNeighbourPointsEdit = 6708;
constexpr int kNeighbourExactRadio = 6709;
// Read back as the subsampling flag; it also enables the points label and edit.
constexpr int kNeighbourSubsampleRadio = 6710;
constexpr int kNeighbourPointsLabel = 6713;

// Registers both dialogs' runners (their templates are
// templates/distribution_matrix_dialogs.dlg).
void RegisterDistMatrixDialogsWithTheKit();
