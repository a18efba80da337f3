// The effects tests of an estimated panel equation: the redundant fixed
// effects test (the fit without the fixed effects against the fit with
// them) and the correlated random effects Hausman test (the fixed-effects
// fit against the random-effects one), each with its test equations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Equation;
class viewObject;

// The output tables, or null with the error pending (53 not estimated,
// 1301 ordinary estimates, 77 a redundant-effects test of TSLS or GMM,
// 1308 without the effects tested, or a test estimation's error). The
// tested equation keeps its estimates and the coefficient vectors their
// values in every case.
viewObject* TestRedundantFixedEffects(Equation& equation);
viewObject* TestCorrelatedRandomEffects(Equation& equation);

// The redundant fixed effects table of an estimated equation with the
// cross-section and/or period fixed effects named: estimateWithout(bits)
// gives the estimated test equation without the effects of the bits (1
// cross-section, 2 period, 3 both), null or with the error pending on a
// failure; the header names the equation as kind + ": " + its name.
viewObject* RedundantFixedEffectsTable(Equation& equation, const char* kind, bool cross, bool period,
                                       const std::function<std::unique_ptr<Equation>(int)>& estimateWithout);

// The Hausman table of an estimated equation with the cross-section
// and/or period random effects named (robust: its covariance is not the
// ordinary one): estimateFixed(which) gives the estimated fixed-effects
// counterpart of the test (1 cross-section, 2 period, 3 both), null or
// with the error pending on a failure.
viewObject* CorrelatedRandomEffectsTable(Equation& equation, const char* kind, bool cross, bool period, bool robust,
                                         const std::function<std::unique_ptr<Equation>(int)>& estimateFixed);
// The Hausman statistic of the equation against its estimated fixed-effects
// counterpart target, as CompareWithFixedEffects gives it after the
// estimation.
double HausmanAgainstFixedEffects(Equation& equation, Equation& target, std::vector<std::string>& names,
                                  std::vector<double>& fixedCoefficients, std::vector<double>& randomCoefficients,
                                  std::vector<double>& varianceDifferences, std::vector<int>& positions);

// The target becomes a copy of the equation without the fixed effects of
// the bits (1 cross-section, 2 period), with C inserted as the second word
// when the list holds no constant term, and is estimated from the
// equation's coefficients. Error 1738 when nothing was removed.
void EstimateWithoutFixedEffects(Equation& equation, Equation& target, int bits);

// The fixed-effects copy of a random-effects equation (which: 1
// cross-section, 2 period, 3 both; only the period option decides for 3),
// estimated into target; then the Hausman statistic of the two. positions
// receives what the statistic compares: its first entry the number of
// compared coefficients, then their positions among the target's
// coefficients (every coefficient but the constant, which the fixed
// effects absorb). NA with the error pending on failure (1738 without the
// random effect of the kind).
double CompareWithFixedEffects(Equation& equation, Equation& target, int which, std::vector<std::string>& names,
                               std::vector<double>& fixedCoefficients, std::vector<double>& randomCoefficients,
                               std::vector<double>& varianceDifferences, std::vector<int>& positions);

// H = d' (V_F - V_R)^-1 d over the positions of fixedEq's coefficients
// that the list gives (its first entry skipped), matched by label to
// randomEq's, d = b_F - b_R. Error 1309 and NA with fewer than one
// position; NA without an error when V_F - V_R is not positive definite.
// The list is only read.
double HausmanStatistic(const Equation& randomEq, const Equation& fixedEq, std::vector<std::string>& names,
                        std::vector<double>& randomCoefficients, std::vector<double>& fixedCoefficients,
                        std::vector<double>& varianceDifferences, const std::vector<int>& positions);
