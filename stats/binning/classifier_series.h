// The classification of a sample by classifier series, as the views by
// classification (STATBY, TESTBY) read them: the classifier text turned
// into series (groups expanded), the observations where they are missing
// left out, and one dimension per classifier, a numeric one of many values
// grouped into tidy ranges.
#pragma once

#include <string>
#include <vector>

class LabelledClassifier;
class sample;
class series;

// The most ranges a binned classifier asks for: as many cells as the views
// take after their second question, and a bound on the edges and labels a
// typed bin count (B=2000000000) would otherwise allocate.
constexpr int kLargestBinCount = 100000;

// When a numeric classifier without a value map goes into at most maxBins
// ranges (and never more than kLargestBinCount): more distinct values than
// valuesLimit (with byValues), or fewer observations per value on average
// than averageLimit (with byAverage).
struct ClassifierBinning {
    bool byValues = true;
    int valuesLimit = 100;
    bool byAverage = true;
    double averageLimit = 2;
    int maxBins = 5;
};

// The series of the classifier text (upper-cased, groups expanded); false
// with the error pending (29 for a member that is no series).
bool ReadClassifierSeries(const std::string& text, std::vector<series*>& classifiers);
// Excludes the included observations of the sample where any of the series
// is missing (NA, or an empty text).
void ExcludeWhereMissing(sample& range, const std::vector<series*>& members);
// One dimension per classifier, named by its upper-cased name, binned by
// the rule; the names joined by " and " into title. The missing categories
// stay (code 0) for the caller to keep or drop. False with the error
// pending (a user break included).
bool AddClassifierDimensions(LabelledClassifier& classifier, const std::vector<series*>& classifiers,
                             const ClassifierBinning& binning, std::string* title);
