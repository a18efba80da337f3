// ResidTable, the table of an equation's residual view: for each
// observation of the estimation sample the date, the actual value, the
// fitted value (actual - residual), the residual and a one-line plot of the
// residual against a zero line and marks at plus and minus one standard
// error of the regression. Observations outside the sample are hidden rows.
#pragma once

#include <vector>

#include "output/views/spread_sheet.h"

class Equation;

class ResidTable : public SpreadSheet {
public:
    // Values by page observation; included marks the sample's observations
    // (one byte each). standardError is 0 when the bands are left out.
    ResidTable(std::vector<double> actual, std::vector<double> residual, std::vector<unsigned char> included,
               double standardError, viewObject* page);

    cell* GetCell(int column, int row) override;
    int GetColumnKind(int column) override { return column >= 1 && column <= 3 ? 2 : 0; }

    // The plot's scale and centre on the 0-253 positions: scale = 233 / 2m
    // for the largest absolute residual m, centre = m * scale + 12. A
    // perfect fit (m = 0) plots every point at the centre.
    double PlotScale() const { return scale_; }
    double PlotCentre() const { return centre_; }
    // The position of a value on the plot, or 255 for a missing value.
    int PlotPosition(double residual) const;

private:
    std::vector<double> actual_;
    std::vector<double> residual_;
    std::vector<unsigned char> included_;
    double standardError_;
    double scale_ = 0;
    double centre_ = 128.5;
    strRefCell text_;
};

// The ordinary residuals of the equation's estimates (NA off the rows the
// estimation used) and the actual values of its dependent variable (a list
// specification's dependent, a formula's left side), one value each per
// page observation; false with the error pending.
bool ResidualsAndActuals(Equation& equation, std::vector<double>& residuals, std::vector<double>& actual);
// The residual table of the equation's estimates; null with the error
// pending (53 without estimates).
ResidTable* MakeResidTable(Equation& equation);
