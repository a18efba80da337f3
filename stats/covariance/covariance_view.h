// The covariance analysis view of groups and of matrices, vectors and
// symmetric matrices, and the plain covariance and correlation views,
// which are the same view with fixed options.
#pragma once

#include "core/objects/option_list.h"

class nobject;
class nvMatrix;
class series_list;
class viewObject;

// The view of the statistic keywords in the arguments (optionally followed
// by "@partial" and a conditioning list): a table in the record's layout or
// the spreadsheet of one statistic; the statistics are saved under the
// "out=" basename. Null with the error pending (or nothing for a group
// without members or a matrix without columns). The caller owns the view.
viewObject* ViewCovarianceAnalysis(series_list& group, const char* arguments, const OptionList& options);
viewObject* ViewMatrixCovarianceAnalysis(nvMatrix& matrix, const char* arguments, const OptionList& options);
// The plain views: the spreadsheet of the correlations or covariances,
// over pairwise samples when the options hold "I".
viewObject* ViewCovarianceOrCorrelation(nobject& object, const OptionList& options, bool correlation);

// The hook entry of the matrix objects: the plain view for codes 91 and 92
// without arguments, else the covariance analysis (options joined by
// commas).
viewObject* MatrixCovarianceView(nvMatrix* object, int code, const char* options, const char* arguments);
// The option words of a comma-joined option text.
OptionList SplitOptionText(const char* options);
