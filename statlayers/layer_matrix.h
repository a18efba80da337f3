// The data matrix of a statistical layer: one row per plotted series (row 0
// the abscissa), one column per point, row-major.
#pragma once

#include <cstddef>
#include <vector>

struct LayerMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;

    void Shape(int rowCount, int columnCount, double fill) {
        rows = rowCount;
        columns = columnCount;
        values.assign(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount), fill);
    }
    double& At(int row, int column) { return values[static_cast<std::size_t>(row) * columns + column]; }
    double At(int row, int column) const { return values[static_cast<std::size_t>(row) * columns + column]; }
    double* Row(int row) { return values.data() + static_cast<std::size_t>(row) * columns; }
    const double* Row(int row) const { return values.data() + static_cast<std::size_t>(row) * columns; }
};
