// The bootstrap covariance of quantile regression coefficients: residual,
// XY-pair and Markov chain marginal (plain and preconditioned) resampling,
// replications written straight into a draws matrix, and the sample
// covariance of the valid draws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "estimation/equation/quantile/quantile_fit.h"

class RndGen;

enum QregBootstrapMethod { kQregResidual = 0, kQregPair = 1, kQregMcmb = 2, kQregMcmbA = 3 };

// Where replication r's coefficient j goes: data[r * replicationStride + j
// * coefficientStride]. A k x R matrix object, stored a column at a time,
// takes replication r in its column r (strides k and 1).
struct QregDraws {
    double* data = nullptr;
    std::ptrdiff_t replicationStride = 0, coefficientStride = 1;
    double& operator()(int r, int j) const { return data[r * replicationStride + j * coefficientStride]; }
};

struct QregBootstrapSpec {
    int method = kQregPair;
    int replications = 100;
    int sampleSize = 0;   // XY-pair: m rows per replication (n when 0)
    int generator = 4;    // the generator codes of numerics/random
    long long seed = -1;  // -1: one is drawn
    int iterationLimit = 500;
};

// count entries source[floor(u |source|)], u uniform on [0, 1), into out
// (resized); the generator is reseeded first unless seed is -1.
void DrawIndicesFrom(std::vector<int>& out, int count, const std::vector<int>& source, RndGen& generator,
                     long long seed);
// count integers floor(u (top + 1)).
void DrawIntegers(std::vector<int>& out, int count, int top, RndGen& generator, long long seed);

// The R replications of one quantile's fit (results: its tau, estimates and
// basis; residuals as QregResiduals gives them) into the draws, starting
// with every entry NA; a replication that fails keeps NA. The generator is
// seeded by the caller. XY-pair draws are scaled by sqrt(m / n) when m < n.
// A user break stops the loop with error 1 pending; other errors inside a
// replication are cleared and only spoil its row. error 500 for a method
// outside 0-3.
void RunQregReplications(const QregDraws& draws, const QregBootstrapSpec& spec, const qreg_results& results,
                         const std::vector<double>& residuals, const QregProblem& problem, RndGen& generator);

// The sample covariance (divisor Rv - 1) of the rows of an R x c draws
// matrix that hold no NA, into v (c x c column-major, NA when Rv < 2);
// returns Rv.
int DrawsCovariance(std::vector<double>& v, const QregDraws& draws, int replications, int columns);

// "Warning: Only Rv bootstrap replications were valid" when 0 <= Rv < R
// ("replication was" for Rv < 2); empty otherwise.
std::string QregBootstrapWarning(int valid, int replications);

// The bootstrap covariance of one quantile: generator of the spec's kind
// seeded with its seed, the replications into draws (a temporary R x k
// matrix when draws.data is null), the covariance of the valid draws.
// Returns Rv. A user break returns 0 with the break pending, so that the
// command ends with it; any other error left after the replications is
// cleared ("Unable to compute boostrap covariances" in the status bar), v
// is NA and 0 is returned. Error 500 (a method outside 0-3) stays pending.
int BootstrapQregCovariance(std::vector<double>& v, const QregBootstrapSpec& spec, const qreg_results& results,
                            const std::vector<double>& residuals, const QregProblem& problem, QregDraws draws);
