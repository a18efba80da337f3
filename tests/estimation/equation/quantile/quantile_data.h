// Sixty observations of y = 2 + 1.5 x + uniform(-2, 2) noise for the
// quantile regression tests, and a helper that makes the problem of y on a
// constant and x.
//   R: set.seed(11); n <- 60; x <- round(runif(n, 0, 5), 3)
//      y <- round(2 + 1.5*x + runif(n, -2, 2), 3)
#pragma once

#include <vector>

#include "estimation/equation/quantile/quantile_fit.h"

namespace quantile_data {

inline const std::vector<double> kX = {
    1.386, 0.003, 2.553, 0.07,  0.323, 4.774, 0.432, 1.45,  4.403, 0.616, 0.876, 2.204, 4.536, 4.255, 3.67,
    2.868, 2.409, 1.653, 0.788, 2.401, 1.019, 3.402, 1.819, 1.752, 0.31,  2.415, 1.996, 0.081, 0.625, 1.991,
    2.525, 1.638, 2.059, 1.012, 4.063, 3.21,  1.384, 0.518, 1.28,  0.289, 1.237, 1.075, 2.468, 3.267, 1.645,
    4.319, 3.189, 0.069, 2.646, 4.172, 2.514, 2.989, 2.128, 1.561, 1.11,  2.217, 2.063, 4.079, 0.813, 2.985};
inline const std::vector<double> kY = {
    2.618, 3.014, 4.526, 2.424, 3.49,  7.892, 0.877, 4.169, 7.373, 3.403, 4.058, 5.008, 8.509, 7.201, 9.261,
    6.445, 4.695, 3.809, 2.638, 4.483, 1.732, 7.088, 4.761, 3.572, 3.72,  5.299, 3.76,  2.717, 4.191, 3.889,
    5.249, 5.515, 3.146, 3.423, 9.337, 5.772, 5.138, 1.549, 4.268, 1.326, 4.996, 4.321, 5.338, 6.536, 3.294,
    7.534, 7.549, 3.065, 6.222, 6.83,  6.596, 4.843, 4.943, 5.63,  4.343, 4.537, 6.821, 7.913, 3.315, 5.458};

inline QregProblem Problem() {
    QregProblem problem;
    problem.n = static_cast<int>(kY.size());
    problem.k = 2;
    problem.y = kY;
    problem.x.assign(kY.size(), 1.0);
    problem.x.insert(problem.x.end(), kX.begin(), kX.end());
    return problem;
}

}  // namespace quantile_data
