// The estimation run of censored and truncated regression: the rows and
// limits of one run, the categories of its observations, and the index and
// expectation texts of an estimated equation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/limited_dependent/censored_models.h"

// One censored model over the included rows of an equation.
struct CensoredRun {
    CensoredData data;
    // The page observation of every row.
    std::vector<int> rows;
    // The rows where the data and the limits have values, before a
    // truncated sample drops its censored rows, and (truncated only) their
    // data: the least-squares start runs over them.
    std::vector<int> startRows;
    ChoiceData start;
    // The regressors as the output names them (the constant as C); empty
    // for an index given as a formula.
    std::vector<std::string> names;
    bool formula = false;
    // The dependent variable per row: the model's y plus the formula's part
    // without coefficients (the model works on y less that part, with its
    // limits shifted alike).
    std::vector<double> dependent;
    // The coefficients as the coefficient list names them, the scale last,
    // and where their values live (for a start from the current values).
    std::vector<std::string> coefficientNames;
    std::vector<double*> coefficientValues;
    int interceptIndex = -1;
    IndexDistributionKind kind = IndexDistributionKind::kNormal;
    bool indicator = false, truncated = false;
    // The limit texts as given ("0" on the left without limit options).
    std::string leftText, rightText;
    bool limitOptions = false;
    // Per row 0 left-censored (y <= L), 1 uncensored, 2 right-censored.
    std::vector<int> category;
    std::unique_ptr<CensoredModel> model;
};

// The 8-row matrix (row-major) of the categories: rows 0-2 the
// categories and 3 all rows; column 0 the counts, and without countsOnly a
// column per variable (the dependent, then the regressors but the
// constant) with the means in rows 0-3 and the standard deviations (NA
// below two observations) in rows 4-7.
std::vector<double> CensoredCategoryStats(const CensoredRun& run, bool countsOnly);

// The starting scale from a least-squares (or, for a start fraction of 0,
// the dependent variable's) standard deviation: 1e-6 when that is missing
// or not positive, times sqrt(3)/pi for the logistic, over the fraction
// unless it is 0 or 1.
double CensoredStartingScale(IndexDistributionKind kind, double scale, double fraction);

// The expectation of y written over the index name and the scale
// coefficient's name, for limit texts (empty for an absent limit).
std::string CensoredExpectationFormula(IndexDistributionKind kind, const std::string& index, const std::string& scale,
                                       const std::string& leftText, const std::string& rightText, bool truncated);

// The expectation part of an expectation text ("I_EQ = x'b", an empty line,
// "Y = f(I_EQ)") with the index name replaced by its parenthesised right
// side: the forecasting equation. The text itself when it has no index
// equation.
std::string InlineIndexEquation(const std::string& expectationText);
