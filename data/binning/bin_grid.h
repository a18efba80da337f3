// Bin grids: the cutting of a range of numbers into bins, equally spaced
// (start, step, end) or by a list of limits, with the bin values, labels
// and range checks that classification and the histogram tables read.
//
// Every operation but Edge, Width and Midpoint returns at once (0, -1 or NA)
// while an error is pending; callers test the error channel after each call.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

// Limits of this size (the largest double, either sign) mark open-ended
// first and last bins of a limit grid.
inline constexpr double kOpenEndLimit = 1.7976931348623157e308;

class BaseGrid {
public:
    // 1: a bin is (lower, upper]; 0: [lower, upper).
    int rightClosed = 0;
    // 1: missing values form a category of their own, bin value 0 and the
    // first label "NA", ahead of the data bins.
    int naBin = 0;
    // 1: CheckDataRange reports data outside the grid as error 194.
    int rangeErrors = 0;

    virtual ~BaseGrid() = default;
    virtual int BinCount() const = 0;
    // Edge i for i = 0 .. BinCount; bin i lies between Edge(i) and Edge(i + 1).
    virtual double Edge(int i) const = 0;
    virtual double Width(int i) const = 0;
    // 1 when the grid is usable, else 0 with the error set.
    virtual int Validate() = 0;

    double Midpoint(int i) const { return Edge(i) + Width(i) * 0.5; }
    // Encoding 0: i; 1: left edge; 2: right edge; 3: midpoint; another code
    // is error 500 and NA.
    double BinValue(int i, int encoding) const;
    // 1 when [minimum, maximum] lies inside the grid by its closedness; 0
    // otherwise, with error 194 when rangeErrors is on (704 for a missing
    // bound, 500 for minimum > maximum, whatever rangeErrors says).
    int CheckDataRange(double minimum, double maximum) const;
    // One label per category ("NA" first with naBin): "[a, b)" or "(a, b]",
    // and "< b", "<= b", ">= a", "> a" for open-ended bins; numbers under
    // the display format text (FormatValue). A list of another size is
    // resized with allowResize, else error 16.
    bool MakeLabels(std::vector<std::string>& list, bool allowResize, const char* numberFormat) const;
    // out (resized to BinCount): Edge(i), Edge(i + 1), Midpoint(i).
    void FillLeftEdges(RealVector& out) const;
    void FillRightEdges(RealVector& out) const;
    void FillMidpoints(RealVector& out) const;

protected:
    BaseGrid(int closedRight, int missingBin, int errorsOnRange)
        : rightClosed(closedRight), naBin(missingBin), rangeErrors(errorsOnRange) {}
    BaseGrid(const BaseGrid&) = default;
    BaseGrid& operator=(const BaseGrid&) = default;
};

class EqualSpacedGrid : public BaseGrid {
public:
    double start = 0;
    double step = 1;
    double end = 1;

    // Stores the fields, then validates.
    EqualSpacedGrid(double gridStart, double gridStep, double gridEnd, int closedRight, int missingBin,
                    int errorsOnRange);
    // end = start + count x step, then validates; a count below 1 is error
    // 713 "for grid (number of steps must be > 0)".
    struct StepCount {};
    EqualSpacedGrid(StepCount, double gridStart, double gridStep, int count, int closedRight, int missingBin,
                    int errorsOnRange);

    // floor((end - start) / step), one more when the last whole step ends
    // before end. The last edge may lie beyond end. 0 with an error pending.
    int BinCount() const override;
    double Edge(int i) const override { return start + i * step; }
    double Width(int) const override { return step; }
    // 704 for a missing field, 194 for a step <= 0 or start >= end, 628 for
    // more bins than a 32-bit count holds, 625 for no bin.
    int Validate() override;

    // The bin of x, or -1: missing, below start (or at it, right-closed),
    // above end (or at it, left-closed). The division's rounding is
    // corrected against the edges.
    int BinIndexOf(double x) const;
    // Move start and end in whole steps; 1 when the grid changed. 704 for a
    // missing bound, 500 for minimum > maximum.
    int TrimToData(double minimum, double maximum);
    int ExtendToCover(double minimum, double maximum);
    int FitToData(double minimum, double maximum);
};

class UnEqualSpacedGrid : public BaseGrid {
public:
    // The limits are the edges (k + 1 limits for k bins); order, when given,
    // lists their positions in ascending order (the observations of a key
    // index over the limits), else they must already ascend. Both are
    // borrowed for the grid's life.
    UnEqualSpacedGrid(const RealVector& limits, int closedRight, int missingBin, int errorsOnRange,
                      const int* order);

    int BinCount() const override { return limits_.length - 1; }
    double Edge(int i) const override { return order_ ? limits_[order_[i]] : limits_[i]; }
    double Width(int i) const override { return Edge(i + 1) - Edge(i); }
    // 625 for fewer than one bin, 704 for a missing limit; equal limits give
    // empty bins.
    int Validate() override;

private:
    RealVector limits_;
    const int* order_ = nullptr;
};
