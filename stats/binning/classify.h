// CLASSIFY, the procedure of a numeric series that cuts its values over a
// sample into bins (by step size, number of bins, quantiles or limit
// values), writes one bin value per observation into an output series and
// can attach a value map whose labels describe the bins.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

class ClassifyOptTrans;
class sample;
class series;
class vstring;
struct OptionList;

// The procedure as typed: "x.classify(options) arguments". The page holds
// the output series (a new one, or the existing series of that name with its
// values replaced) with the remark "Created by x.classify(...) ...", and,
// when the encoding is the bin index and a map name stands, a new value map
// of the bin labels attached to it. Errors of the record (713, or 80 while a
// program runs), of the grid and of the value list leave the page as it
// was. Returns nothing to show.
void ClassifySeries(series& source, const OptionList* options, const vstring& arguments);

// The classification itself: output (of the source's length) gets the bin
// value of every observation of the sample and NA elsewhere; labels one
// text per category, "NA" first when missing values have a category. More
// than a million classes is error 628. False with the error pending.
bool ClassifySeriesValues(const ClassifyOptTrans& record, const RealVector& source, const sample& range,
                          RealVector& output, std::vector<std::string>& labels);
