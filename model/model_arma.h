// The ARMA error terms of a model equation: the bracket of AR, MA, SAR and
// SMA terms that closes an estimated equation's text ("Y = C + B*X +
// [AR(1)=0.6, MA(1)=@COEF(4)]"), read into terms whose coefficients are
// numbers or the equation's own coefficients, and multiplied out into the
// lag polynomials that the solve and the stochastic filter apply.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/eval/scalar_table.h"

struct ModArmaTerms {
    enum TermKind { kAR = 0, kMA = 1, kSAR = 2, kSMA = 3 };
    struct Term {
        int kind = kAR;
        int lag = 1;
        // The equation's coefficient (0-based, the formula's @COEF(k + 1))
        // that holds the value, or -1 for a number written in the bracket.
        int coefficient = -1;
        double value = 0;
        // The value the polynomials were last loaded with.
        double current = 0;
    };
    std::vector<Term> terms;
    // The bracket as written, upper case ("[AR(1)=@COEF(3)]").
    std::string text;
    // The error u of the equation follows
    //   u_t = sum_k ar[k] u_(t - arLags[k]) + e_t + sum_j ma[j] e_(t - maLags[j])
    // with the seasonal terms multiplied into the ordinary ones:
    // (1 - sum a L^i)(1 - sum A L^s) and (1 + sum b L^i)(1 + sum B L^s).
    std::vector<int> arLags, maLags;
    std::vector<double> ar, ma;

    // The expanded polynomials from the coefficient values (an index past
    // the end reads 0).
    void LoadLagPolynomials(const std::vector<double>& coefficients);
    void LoadLagPolynomials(const ScalarTable& coefficients) {
        LoadLagPolynomials(std::vector<double>(coefficients.data(), coefficients.data() + coefficients.size()));
    }
    // The largest lag of either polynomial once loaded.
    int MaxLag() const;
    // The text with every @COEF reference replaced by its value.
    std::string SubstitutedText(const std::vector<double>& coefficients) const;
};

// Splits a closing bracket of ARMA terms off an equation text ("... +
// [AR(1)=0.6]" leaves "..." and the terms). A text without a bracket gives
// no terms. A bracket whose items are not AR, MA, SAR or SMA with a lag in
// brackets and "=" a number or @COEF(k) is error 702 with the item; a lag
// that is not a positive integer 430; more than 24 terms 30. False with the
// error pending, the text unchanged.
bool SplitArmaBracket(std::string& text, std::unique_ptr<ModArmaTerms>& terms);

// The innovations of structural residuals r (NA where missing): the AR
// filter x_t = r_t - sum ar r_(t-l) (NA where r_t or a lagged r is missing or
// before the start), then over the last unbroken run of x the MA filter
// e_t = x_t - sum ma e_(t-l) with the pre-sample innovations backcast, as the
// estimation of the equation did (zero when the MA roots lie too near the
// unit circle); NA outside that run.
std::vector<double> ArmaInnovations(const ModArmaTerms& terms, const std::vector<double>& residuals);

// The ARMA part of the error over observations first..last (every other
// place NA): dynamic, u_t = sum ar u_(t-l) + sum ma e_(t-l) with u the
// residuals r and e the innovations before first, and the forecasts u and
// zero innovations from first on; static, the same sums over the residuals
// and innovations of the data at every t. A missing lagged residual gives
// NA; a missing innovation counts as 0.
std::vector<double> ArmaComponent(const ModArmaTerms& terms, const std::vector<double>& residuals,
                                  const std::vector<double>& innovations, int first, int last, bool dynamic);

// One period of a stochastic repetition: the drawn innovation a becomes the
// error u = a + sum ar * errors[lag] + sum ma * shocks[lag]; both histories
// (MaxLag() + 1 places, place k lag k) move on by one, lag 1 taking u and a.
double FilterArmaInnovation(const ModArmaTerms& terms, std::vector<double>& errors, std::vector<double>& shocks,
                            double innovation);
