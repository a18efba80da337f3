// The regression data of the least-squares benchmarks: Y and X1..X(k-1) on
// a page, standard normal x_j and e, y = 1 + sum_j x_j / (j + 1) + e (the
// peers' data, drawn by our own generator).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "data/series/series.h"
#include "workfile/pages/workfile.h"

// Adds the series to the page's first n observations and returns the list
// specification "Y C X1 ... X(k-1)".
inline std::string FillRegressionPage(workfile* page, int n, int k, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> normal;
    std::vector<series*> xs;
    std::string specification = "Y C";
    for (int j = 1; j < k; ++j) {
        auto* s = new series(("X" + std::to_string(j)).c_str(), 1, 1, kSeriesStored);
        page->AddObject(s);
        xs.push_back(s);
        specification += " X" + std::to_string(j);
    }
    auto* y = new series("Y", 1, 1, kSeriesStored);
    page->AddObject(y);
    for (int i = 0; i < n; ++i) {
        double value = 1.0 + normal(generator);
        for (int j = 1; j < k; ++j) {
            const double x = normal(generator);
            xs[static_cast<size_t>(j - 1)]->SetValue(i, x);
            value += x / (j + 1);
        }
        y->SetValue(i, value);
    }
    return specification;
}
