// The customize dialogs of statistical layer lists (distribution,
// quantile-quantile and scatter-fit layers), the add-element dialogs that
// pick the kind of a new layer, and the pictures of the theoretical
// distribution panel.
#pragma once

#include <string>
#include <vector>

class DistribLayerList;
class QuantileLayerList;
class ScatplotLayerList;
class TBaseWindow;

// Control ids shared by the customize dialogs.
inline constexpr int kLayerElementList = 6670;
inline constexpr int kLayerAddButton = 6671;
inline constexpr int kLayerRemoveButton = 6672;
inline constexpr int kAddElementCombo = 6674;
// Histograms.
inline constexpr int kLayerScaleCombo = 6844;
inline constexpr int kLayerBinWidthCombo = 6835;
inline constexpr int kLayerBinWidthEdit = 6839;
inline constexpr int kLayerAnchorEdit = 6838;
inline constexpr int kLayerShiftsEdit = 6842;
inline constexpr int kLayerRightClosedCheck = 6808;
inline constexpr int kLayerHistogramLegend = 6778;
inline constexpr int kLayerHistogramFill = 6847;
// Kernel densities (the kernel controls serve the kernel fit too): the
// bandwidth choice (program's, user's with its edit), bracketing, the grid
// and the evaluation method (linear binning or exact).
inline constexpr int kLayerKernelCombo = 6675;
inline constexpr int kLayerBandwidthAutoRadio = 6676;
inline constexpr int kLayerBandwidthUserRadio = 6677;
inline constexpr int kLayerBandwidthEdit = 6678;
inline constexpr int kLayerBinningRadio = 6679;
inline constexpr int kLayerExactRadio = 6680;
inline constexpr int kLayerGridPointsEdit = 6681;
inline constexpr int kLayerBracketCheck = 6682;
inline constexpr int kLayerKernelLegend = 6775;
inline constexpr int kLayerKernelFill = 6753;
// The distribution panel of theoretical densities and quantiles.
inline constexpr int kLayerDistributionCombo = 2506;
inline constexpr int kLayerParameterEdit1 = 2501;
inline constexpr int kLayerFormulaPicture = 2509;
inline constexpr int kLayerParameterPicture1 = 2510;
inline constexpr int kLayerTheoryFill = 2522;
inline constexpr int kLayerTheoryLegend = 6773;
// The estimation options of a fitted distribution (shown for those whose
// fit iterates): iterations, convergence, start values (program's or the
// C vector's) and the algorithm (Marquardt or BHHH, fixed).
inline constexpr int kLayerMaxIterationsEdit = 613;
inline constexpr int kLayerConvergenceEdit = 614;
inline constexpr int kLayerStartValuesCombo = 2508;
inline constexpr int kLayerAlgorithmCombo = 2513;
// Empirical functions.
inline constexpr int kLayerQuantileMethodCombo = 6765;
inline constexpr int kLayerIntervalCheck = 6761;
inline constexpr int kLayerIntervalEdit = 6762;
inline constexpr int kLayerIntervalNote = 6763;
inline constexpr int kLayerEmpiricalLegend = 6780;
// Quantile-quantile plots.
inline constexpr int kLayerTheoryMethodCombo = 6769;
inline constexpr int kLayerFitLineCheck = 6768;
inline constexpr int kLayerRegressionLineCheck = 6764;
// Regression lines: the radios of the Y transformations (none, log,
// inverse, power, Box-Cox) and of the X ones (the same and polynomial),
// each parameter edit, and the robustness iterations.
inline constexpr int kLayerYTransformRadio = 6720;  // to 6724
inline constexpr int kLayerXTransformRadio = 6725;  // to 6730
inline constexpr int kLayerYPowerEdit = 1476;
inline constexpr int kLayerYBoxCoxEdit = 1468;
inline constexpr int kLayerXPowerEdit = 1478;
inline constexpr int kLayerXBoxCoxEdit = 1473;
inline constexpr int kLayerXDegreeEdit = 6735;
inline constexpr int kLayerRobustCheck = 6737;
inline constexpr int kLayerRobustEdit = 6738;
// Kernel fits: the regression method and the polynomial degree.
inline constexpr int kLayerKernelMethodCombo = 6683;
inline constexpr int kLayerKernelDegreeEdit = 6684;
// Nearest neighbour fits.
inline constexpr int kLayerNeighbourDegreeEdit = 6701;
inline constexpr int kLayerNeighbourBandwidthEdit = 6702;
inline constexpr int kLayerNeighbourBracketCheck = 6703;
inline constexpr int kLayerSymmetricCheck = 6704;
inline constexpr int kLayerLocalWeightingCheck = 6705;
inline constexpr int kLayerNeighbourRobustCheck = 6706;
inline constexpr int kLayerNeighbourRobustEdit = 6707;
inline constexpr int kLayerEvalPointsEdit = 6708;
inline constexpr int kLayerFullSampleRadio = 6709;
inline constexpr int kLayerSubsampleRadio = 6710;
// Confidence ellipses: the probability basis.
inline constexpr int kLayerEllipseFRadio = 6745;
inline constexpr int kLayerEllipseChiSquareRadio = 6746;
// The quantile definition dialog: five radios, definitions 0 to 4.
inline constexpr int kQuantRankitRadio = 1428;
// Scatter fits: the legend combo of each kind, and the ellipse levels.
inline constexpr int kLayerRegressionLegend = 6763;
inline constexpr int kLayerKernelFitLegend = 6760;
inline constexpr int kLayerNeighbourLegend = 6755;
inline constexpr int kLayerOrthogonalLegend = 6766;
inline constexpr int kLayerEllipseLegend = 6758;
inline constexpr int kLayerEllipseLevelsEdit = 6744;

// What the distribution panel shows for a distribution (the order of the
// distribution combo): the formula picture, the parameter symbols with
// their edits (2501 to 2503), whether the first edit is fixed at "0", and
// whether the estimation options are shown. An unknown code sets internal
// error 500 and gives an empty panel.
struct TheoryPanel {
    std::string formula;
    std::vector<std::string> symbols;
    bool firstFixed = false;
    bool estimationShown = false;
};
TheoryPanel TheoryPanelFor(int distribution);

// Each edits a working copy of the list, opening at the first element (the
// scatter dialog at `start`, its first element for -1); OK stores the shown
// element and copies the working list into `list`, Cancel leaves `list` as
// it was. The end code (1 OK, 2 Cancel).
int RunDistribLayerDialog(TBaseWindow* owner, DistribLayerList& list, int start);
int RunQQPlotLayerDialog(TBaseWindow* owner, QuantileLayerList& list, int seriesCount, int start);
int RunScatplotLayerDialog(TBaseWindow* owner, ScatplotLayerList& list, int start);
// OK adds a default element of the chosen kind (not forced) and sets
// *index to it; Cancel, or an addition the list refuses, sets *index to -1.
int RunDistribAddElementDialog(TBaseWindow* owner, DistribLayerList& list, int* index, const std::string& caption);
int RunScatplotAddElementDialog(TBaseWindow* owner, ScatplotLayerList& list, int* index);

// "CDF options": the empirical quantile definition (0 Rankit, 1 ordinary,
// 2 Van der Waerden, 3 Blom, 4 Tukey) in and out; OK stores the chosen
// one, Cancel leaves it. The end code.
int RunQuantOptionsDialog(TBaseWindow* owner, int* definition);
