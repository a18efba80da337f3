// The small tables that the spool benchmarks fill their spools with.
#pragma once

#include "output/table/dense_table.h"

// A 2 x 2 table of a label, the number k, a label and k / 2.
inline DenseSheet* SmallTable(int k) {
    auto* table = new DenseSheet(2, 2, 100, 0);
    table->SetText(0, 0, vstring("label"));
    table->SetNumber(1, 0, k, CellFormatFromDigits(3));
    table->SetText(0, 1, vstring("value"));
    table->SetNumber(1, 1, 0.5 * k, CellFormatFromDigits(3));
    return table;
}
