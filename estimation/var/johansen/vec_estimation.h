// The cointegration step of a VEC: the reduced-rank estimates of the
// cointegrating vectors beta and the adjustment coefficients alpha for the
// VEC's rank and trend case, unrestricted (normalised so that the first r
// variables of each relation form the identity) or under the user's linear
// restrictions, with their standard errors, the deterministic terms of the
// relations, the log likelihood and the test of binding restrictions.
#pragma once

#include <string>
#include <vector>

#include "estimation/var/johansen/vec_restrictions.h"
#include "estimation/var/var.h"

struct JohansenTest;

// The restricted estimates of one rank and what the VEC keeps of them.
struct VecCointegrationResult {
    VarMatrix beta;         // r x m, relation rows
    VarMatrix betaErrors;   // r x m
    VarMatrix alpha;        // r x k (alpha')
    VarMatrix alphaErrors;  // r x k
    VarMatrix omega;        // k x k, divisor T
    double logDetOmega = 0;
    double unrestrictedLogDetOmega = 0;
    int converged = 1;
    int identified = 1;
    int iterations = 1;
    int degrees = 0;
    double lr = 0;
};

// The switching maximum likelihood of alpha and beta under the free forms
// (already widened to r relations), from the test's eigen solution: beta by
// GLS given alpha, alpha given beta, Omega again, until the relative change
// of the free parameters is at most the tolerance or the limit is reached
// (converged 0, not an error). Standard errors with divisor T - p (p the
// coefficients of each VEC equation); false with error 15 or 998 pending.
bool EstimateRestrictedCointegration(const JohansenTest& test, int r, const CointRestrictions& restrictions,
                                     int maxIterations, double tolerance, int coefficientsPerEquation,
                                     VecCointegrationResult* out);

// The whole step for the VAR's specification: results into its
// cointegrating vectors (r x (m + t), the deterministic terms last), their
// errors, alpha' and its errors, the relation variable names and its
// cointegration record. False with the error pending; nothing is stored.
// Under restrictions, adjustmentForm receives the free form of alpha' (H
// transposed: one row per free parameter, A(i,j) in column (j - 1) + r (i -
// 1)), which the error correction regressions need to keep alpha
// restricted; without them it is cleared.
bool EstimateVecCointegration(VAR& var, VarMatrix* adjustmentForm = nullptr);
