// TabulationLayout, the options of a printed classification table: a
// two-way layout (one block of rows by columns per combination of the
// further dimensions) or a list layout (one row per cell), with the rows,
// margins and labels they show. LabelledClassifier's table operations
// (classifier.h) write the labels and the values by these options.
#pragma once

#include <string>

struct TabulationLayout {
    int listLayout = 0;          // 1 forces the list layout
    int statistics = 1;          // statistics printed per cell (m); 0 prints nothing
    std::string marginText = "all";
    int extraRows = 0;           // rows after each block's body for the caller's lines
    int rowsBetweenBlocks = 2;
    int layerMargins = 1;        // two-way: blocks also for the margins of dimensions 2 up
    int rowMargin = 1;           // two-way: a margin row of dimension 0
    int columnMargin = 1;        // two-way: a margin column of dimension 1
    int listMargins = 0;         // list: rows for the margin positions too
    int labelsOncePerRun = 1;    // list: a label only on the first row of its run

    // Cell flag words of the printed cells.
    static constexpr unsigned kRight = 2;
    static constexpr unsigned kCentre = 4;
    static constexpr unsigned kLastHeader = 16;
};
