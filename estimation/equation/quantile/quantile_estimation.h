// What the QREG estimation shares with the quantile process views: the
// settings read from an equation's options and the quantile statistics.
#pragma once

#include "estimation/equation/quantile/quantile_bootstrap.h"
#include "estimation/equation/quantile/quantile_fit.h"

class Equation;
class QregOptionsTran;
class SummaryStatList;

// The equation's quantile regression options, validated (error 1310 and
// the others of ValidateQregOptions pending on failure), resolved into the
// fit's settings and the bootstrap's, with the equation's iteration limit.
bool LoadQregSettings(const Equation& equation, QregOptionsTran& options, QregSettings& settings,
                      QregBootstrapSpec& bootstrap);

// Replaces least squares' statistics by the quantile ones: pseudo
// R-squared 1 - S/R (code 0 shown as 109) and its adjusted form, the
// objective S (113), the quantile of the dependent variable (108), the
// restricted objective R (114), the sparsity (112), the rank (115) and,
// with an intercept, the quasi-LR statistic 2 (R - S) / (tau (1 - tau) s)
// (110) with its chi-square probability on rank - 1 d.f. (111).
void SetQuantileStatistics(SummaryStatList& list, const qreg_results& results, double quantile, double restricted,
                           int n, bool hasIntercept);
