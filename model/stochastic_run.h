// The state of one stochastic solve: the stochastic equations and the
// formulas they solve with, the innovation generator and draws, the
// accumulators and trackers of the tracked variables and the page of
// repetitions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/model_source.h"
#include "model/quantile_filter.h"
#include "model/simulation_innov.h"

class series;
class workfile;

// The state of one stochastic solve.
struct StochasticRun {
    std::vector<ModEquation*> stochastic;  // in innovation order
    std::vector<ModEquation*> tracked;
    // Per stochastic equation, the formula the deterministic solve uses
    // (given back at the end) and the scalar that carries its innovation.
    std::vector<ModFormula> savedFormulas;
    std::vector<std::string> savedSolveText;
    std::vector<int> innovationScalar;
    // Per stochastic equation, where a repetition's periods write its
    // innovation (the formula's and the implicit form's scalar, null for
    // none) and the equation when it filters the innovation through its
    // ARMA terms: gathered at the start of each repetition, so that the
    // period loop reads arrays rather than the equations.
    std::vector<double*> innovationTargets;
    std::vector<ModEquation*> armaFiltered;
    SimulationInnov generator;
    // The normal draws of several repetitions are made in one product when
    // nothing else takes numbers from the generator during a repetition
    // (no coefficient draws, shocked exogenous variables or random
    // functions in the formulas), so that the order of the generator's
    // numbers stays that of one repetition at a time. A batch is never
    // larger than the repetitions that must still be attempted, so a run
    // that ends normally leaves the generator where repetition-wise draws
    // would; only a break or missing data ends one with draws unused.
    bool batchDraws = false;
    int plannedBatch = 1;
    int batchLeft = 0;
    size_t batchAt = 0;
    std::vector<double> draws;
    std::vector<int> included;  // the solve sample's observations
    // The groups of statistics: 0 the active scenario, 1 the alternate, 2
    // the deviations active less alternate. The alternate is solved in
    // every repetition, with the same draws, when its group is on; with
    // deviations alone it is the actual series (an alternate "Actuals").
    static constexpr int kGroups = 3;
    bool group[kGroups] = {true, false, false};
    bool solveAlternate = false;
    // Welford's running mean and sum of squared deviations, per group,
    // tracked equation and included observation.
    std::vector<double> mean[kGroups], squares[kGroups];
    std::vector<std::unique_ptr<QuantileFilter>> trackers[kGroups];
    workfile* repetitionPage = nullptr;
    // The series of the page of repetitions, per tracked equation: the
    // active levels, and the alternate levels when the alternate is solved
    // or deviations are asked.
    std::vector<series*> repetitionSeries, alternateRepetitionSeries;
};

