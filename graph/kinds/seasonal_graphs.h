// Seasonal graphs of a dated series: the split graph (each season's observations in a block, with its mean) and the stacked graph (one line per season across the years).
#pragma once

#include <string>
#include <vector>

#include "graph/gr_series.h"

class vsample;

// The type words of the two seasonal kinds (special kinds 0x30 and 0x40).
inline constexpr uint32_t kSeasonalSplitType = 0x3000000;
inline constexpr uint32_t kSeasonalStackedType = 0x4000000;

// A dense matrix of rows by columns, row-major, NA where nothing was stored.
struct SeasonalMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> cells;
    double At(int row, int column) const { return cells[static_cast<size_t>(row) * columns + column]; }
    double& At(int row, int column) { return cells[static_cast<size_t>(row) * columns + column]; }
    const double* Row(int row) const { return cells.data() + static_cast<size_t>(row) * columns; }
};

// The season names of a frequency (semiannual, quarterly, monthly); empty
// for a frequency without seasons.
std::vector<std::string> SeasonNames(int frequency);

// The observations `included` marks (one byte per observation of `range`,
// which gives their dates) of `values`:
// split: 2 rows (the observations by season block, then each season's mean
// over its block) by S (Y + G) - G columns, Y the years spanned and G =
// trunc(Y / 15) + 1 empty columns between blocks; stacked: S rows (seasons)
// by Y columns (years). Nothing is stored without an included observation.
SeasonalMatrix SeasonalSplitMatrix(const double* values, const vsample& range, const std::vector<uint8_t>& included,
                                   int* years, int* gap);
SeasonalMatrix SeasonalStackMatrix(const double* values, const vsample& range, const std::vector<uint8_t>& included);
