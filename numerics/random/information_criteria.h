// The information criteria of a fitted model from its log likelihood, the
// number of estimated parameters and the number of observations.
#pragma once

// (2k - 2 log L) / n, (k ln n - 2 log L) / n and (2k ln ln n - 2 log L) / n;
// NA when log L or n is NA or n <= 0.
double AkaikeCriterion(double logLikelihood, double parameterCount, double observationCount);
double SchwarzCriterion(double logLikelihood, double parameterCount, double observationCount);
double HannanQuinnCriterion(double logLikelihood, double parameterCount, double observationCount);
