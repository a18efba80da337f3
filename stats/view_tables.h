// Small helpers the statistical views share when they write their output
// tables: the bar cells of correlograms, the working sample of a view and
// its text.
#pragma once

class Table;
class sample;
class vstring;

// Justification flags of table cells.
constexpr unsigned kCellLeft = 0;
constexpr unsigned kCellRight = 2;
constexpr unsigned kCellCentred = 4;

// The position of a correlation v in [-1, 1] on the 0 .. 255 scale of bar
// cells: the integer part of 122 (v + 1) + 5 (-1 at 5, 0 at 127, 1 at 249).
int BarPosition(double v);
// A bar cell from the centre 127 to the position of v, with band marks at
// +-2 / sqrt(n), written into (column, row).
void WriteCorrelationBar(Table& table, int column, int row, double v, int observations);

// The current sample of the current page (null when no page is open: error
// 184 then), a copy owned by the caller.
sample* CopyOfCurrentSample();
// The text the headers show after "Sample: ".
vstring& SampleTextOf(sample& range);
// The sample lines as estimation output describes a sample after the
// exclusion of missing observations ("Sample (adjusted): ", "Included
// observations: ... after adjustments") from the row on, after the date
// line; the row counter ends past them.
void WriteAdjustedSampleHeader(Table& table, sample& range, int& row);
