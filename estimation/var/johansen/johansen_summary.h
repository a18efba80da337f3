// The Johansen test's summary over the five deterministic trend
// assumptions.
#pragma once

#include <vector>

#include "estimation/var/johansen/johansen_test.h"

class Table;
class workfile;

// Rows are the models in table order (A, B, C, D, E), columns ranks 0..k.
struct JohansenSummary {
    int k = 0;
    int T = 0;
    VarMatrix logLikelihood, akaike, schwarz;
    std::vector<int> selectedTrace, selectedMaximum;
    bool criticalValuesExist = false;
    workfile* page = nullptr;
    std::vector<int> rows;
};

// Each model's test on the endogenous, lag and exogenous texts of base,
// with its critical-value kind and size; false with the error of the
// first model that fails.
bool ComputeJohansenSummary(JohansenTest& base, JohansenSummary* out);
// Its table; null with the error pending.
Table* MakeJohansenSummary(JohansenTest& base);
