// The residuals of one residual view or procedure of a system, read from a
// fresh handler at the estimates and optionally standardised.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graph/gr_series.h"

class Graph;
class GraphObject;
class System;
class multivariateDiagnostics;
class sample;

struct SystemResidualWork {
    explicit SystemResidualWork(System& owner) : system(owner) {}

    // Loads the estimates for the time of the handler, reads the residuals
    // (and with conditional the conditional covariances of an ARCH system)
    // and puts the coefficient vectors back. kind 0 leaves the residuals
    // ordinary; 1 Cholesky, 2 correlation and 3 covariance standardise
    // them by the residual covariance, or by each position's conditional
    // covariance when those were read. False with the error pending (15
    // when the residual covariance is not positive definite); a
    // conditional covariance without a factor makes that position NA.
    bool Run(int kind, bool conditional);
    // The diagnostics over the residuals, spread over the range of the
    // estimation rows.
    std::unique_ptr<multivariateDiagnostics> Diagnostics() const;
    // The equations' names, or "Comp1", "Comp2", ... for components.
    std::vector<std::string> Labels(bool components) const;
    std::string SpanText() const;

    // Standardises the residuals that Run read (kind as for Run): by the
    // system's residual covariance, or position by position by the
    // conditional covariances when those are held. A position with a
    // missing residual is left as it is; one whose conditional covariance
    // has no factor becomes NA.
    bool Standardise(int kind);

    System& system;
    int M = 0, T = 0;
    std::vector<double> residuals;    // M x T, equation-major by position
    std::vector<int> rows;            // the page observation of each position
    std::vector<std::string> dependents;  // each equation's dependent variable, empty when none
    std::vector<double> covariances;  // ARCH: T packed H(t), when read
    std::vector<double> presample;    // ARCH: the presample matrix, packed
};

// The inclusion mask of a sample over its range from its first to its
// last included observation.
GraphSampleMask SampleMask(const sample& shown);
// A line graph of one series of values over that range (NA where none),
// its observation axis labelled by the sample's dates, without a legend,
// under parent (null for none). Null with the error pending.
std::unique_ptr<Graph> SampleLineGraph(GraphObject* parent, const std::vector<double>& values, const GraphSampleMask& mask,
                                       const sample& shown);
