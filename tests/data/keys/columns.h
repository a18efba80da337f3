// Columns of numbers for the tests of the key kernels: a vector made from a
// list and read back into one.
#pragma once

#include <vector>

#include "matrix/dense/dense_views.h"

inline RealVector Column(const std::vector<double>& values) {
    RealVector v;
    v.Allocate(static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v[static_cast<int>(i)] = values[i];
    return v;
}

inline std::vector<double> Values(const RealVector& v) {
    std::vector<double> out;
    for (int i = 0; i < v.length; ++i) out.push_back(v[i]);
    return out;
}
