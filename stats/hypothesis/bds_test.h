// The BDS test of independence of a series: for embedding dimensions
// k = 2..m the gap between the correlation integral of k-histories and the
// k-th power of that of single observations, standardised by its
// asymptotic standard error, with normal and, on request, bootstrap
// probabilities.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/hypothesis/bds_count.h"

class series;
class viewObject;
struct OptionList;

// How epsilon is set; the numbers are those of the dialog's radio buttons.
enum BDSEpsilonMethodCode {
    kBDSFractionOfPairs = 2530,
    kBDSStandardDeviations = 2531,
    kBDSFractionOfRange = 2532,
    kBDSFixedValue = 2533,
};

struct BDSOptions {
    int method = kBDSFractionOfPairs;
    std::string epsilon = ".7";
    std::string dimension = "6";
    int bootstrap = 0;
    std::string repetitions;
    std::string outputName;  // O=: the vector that receives the z-statistics

    // The defaults for n observations, then the options (each the first
    // whose key begins with its letter): M=P|V|S|R, E=, D=, B or B=, O=.
    void Init(int observationCount, const OptionList* options);
};

// One run's statistics, k = 2..m at position k - 2.
struct BDSResult {
    int n = 0;
    int m = 0;
    double epsilon = 0;
    BDSCounts counts;
    double pairsV = 0;    // C = S1 / n^2
    double triplesV = 0;  // K = S2 / n^3
    std::vector<double> statistic, standardError, z, normalProbability, bootstrapProbability;

    bool AllMissing() const;
};

// The distance at which the fraction f of the n (n - 1) / 2 pairs of the
// sorted values lie within it, to within 0.005 of f.
double BDSEpsilonForPairFraction(const double* sorted, int n, double fraction);
// Epsilon of the method from eps0 over x and its ascending order.
double BDSEpsilon(int method, double eps0, const double* x, const int* order, int n);
// Counts and statistics of x (n values in sample order) for dimensions
// 2..m at epsilon eps0 of the method; with repetitions >= 1 the bootstrap
// probabilities. False with the error pending (a user break among them).
bool BDSCompute(const std::vector<double>& x, int m, int method, double eps0, int repetitions, BDSResult& result,
                BDSCountMethod countMethod = BDSCountMethod::kAutomatic);

// BDSTEST: the table over the page's current sample, a new table owned by
// the caller; null with the error pending (999 after a cancelled dialog).
viewObject* ViewBDSTest(series& shown, const OptionList* options);
