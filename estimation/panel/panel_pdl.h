// Polynomial distributed lags of panel list specifications: the terms
// read out of the regression text and their constructed regressors, whose
// lags stay inside each cross-section.
#pragma once

#include <string>
#include <vector>

class EqEstimates;
class PDL_list;
class PackedSymMatrix;
class RealVector;

// Removes the words PDL(series, lags, order[, constraint]) from an
// upper-cased regression text into pdl, in the order written, their texts
// into words. False with error 71 set for lags or order below 1.
bool ExtractPanelPdlTerms(std::string& text, PDL_list& pdl, std::vector<std::string>& words);

// Appends the constructed regressors of every term to columns (one vector
// of count values per coefficient, by page observation): z_j(t) = sum over
// L of w_j(L) x(t - L), NA where a lag is missing or lies before the
// cross-section's first observation (crossKeys gives each observation's
// cross-section). False with the error pending.
bool AppendPanelPdlColumns(const PDL_list& pdl, const std::vector<int>& crossKeys,
                           std::vector<std::vector<double>>& columns);

// The lag coefficients of the terms appended to the estimates after the
// estimated coefficients b (covariance v), with their lag distribution
// (standard errors of the lags, the sum of lags and its standard error),
// as the equation's output reads them. firstPosition is the index in b of
// the first PDL coefficient. False with the error pending.
bool AddPanelLagDistribution(PDL_list& pdl, int firstPosition, const RealVector& b, const PackedSymMatrix& v,
                             EqEstimates& estimates);
