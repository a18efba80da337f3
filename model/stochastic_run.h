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
    SimulationInnov generator;
    std::vector<double> draws;
    std::vector<int> included;  // the solve sample's observations
    // Welford's running mean and sum of squared deviations, per tracked
    // equation and included observation.
    std::vector<double> mean, squares;
    std::vector<std::unique_ptr<QuantileFilter>> trackers;
    workfile* repetitionPage = nullptr;
    std::vector<series*> repetitionSeries;
};

