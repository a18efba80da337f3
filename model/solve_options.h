// The options of a model's solve (ModelSolveSpec): the solver and its
// controls, the simulation kind, the tracking flags, the stochastic
// settings and the rounding, with the option parsers of SOLVE, SOLVEOPT and
// STOCHASTIC and the suffix rule of scenario output names.
#pragma once

#include <string>

struct OptionList;

// Every field of a model's solve; the defaults are those of a new model.
// Named apart from the solvers' own SolveSpec (expr/solvers/rpn_solver.h),
// which holds the subset a solver reads and is filled from this one.
struct ModelSolveSpec {
    int stochastic = 0;
    std::string solveSample;
    double convergence = 1e-8;
    int maxIterations = 5000;
    int stopOnMissing = 1;
    int startFromActuals = 1;
    int dynamic = 1;
    int extendedSearch = 0;
    int interactions = 1;
    int structural = 0;
    int solver = 2;  // 0 Gauss-Seidel, 1 Newton, 2 Broyden
    int analyticDerivatives = 1;
    int minimumFeedbackOrder = 1;
    // Group g (0 active, 1 alternate, 2 deviations): flag 3g produced,
    // 3g+1 its standard deviation, 3g+2 its bounds. Flag 0 is always 1.
    int track[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    int detailedMessages = 0;
    int trackAll = 1;
    std::string tracedList;
    std::string trackedList;
    std::string innovationSample;
    std::string repetitionPage;
    int replacePage = 0;
    double tailProbability = 0.05;
    int fullSampleQuantiles = 0;
    int repetitions = 1000;
    double failureFraction = 0.02;
    int diagonalCovariance = 0;
    int scaleToInnovationSD = 1;
    int coefficientUncertainty = 0;
    int bootstrap = 0;
    double covarianceMultiplier = 1.0;
    int digitsOn = 1;
    int significantDigits = 7;
    int zeroOn = 1;
    double zeroThreshold = 1e-7;
    int bothDirections = 1;
    int terminalCondition = 0;  // 0 data, 1 levels, 2 difference, 3 growth
    int initExcludedFromActuals = 1;

    // Copies every field into target except structural, repetitionPage,
    // replacePage and bootstrap, which keep the target's values.
    void CopyTo(ModelSolveSpec& target) const;
    // Whether the alternate scenario is solved along with the active one.
    bool WithAlternate() const { return track[3] != 0; }
};

// SOLVE and SOLVEOPT options into spec. A bad option is error 854 with its
// text and stops the reading; 294 and 295 for convergence and iterations
// out of range. Returns false with the error pending.
bool ParseSolveOptions(ModelSolveSpec& spec, const OptionList& options);
// STOCHASTIC and STOCHASTICOPT options; 854 with the option's text.
bool ParseStochasticOptions(ModelSolveSpec& spec, const OptionList& options);

// The suffix of a scenario output series of slot code k (6 x group +
// statistic; 18 and 19 have none) from the active and alternate suffixes.
std::string ScenarioSlotSuffix(int slot, const std::string& active, const std::string& alternate);

// The rounding of solutions: digits (-1 when off) and the zero threshold
// (1e-150 when off); true when either is on.
bool GetRoundingSettings(const ModelSolveSpec& spec, int* digits, double* threshold);
