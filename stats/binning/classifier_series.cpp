// Classifier series of the views by classification: reading them, the
// working sample without their missing values, and their dimensions.
#include "stats/binning/classifier_series.h"

#include <algorithm>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "stats/classifier.h"

namespace {

// A position past the member's end counts as missing, and that test comes first so that neither
// read below goes beyond the series.
bool IsMissingAt(series& member, int obs) {
    if (obs >= member.Count()) return true;
    if (member.IsTextValued()) return member.GetText(obs).IsEmpty();
    return IsMissing(member.Value(obs));
}

std::string UpperName(nobject& object) {
    if (!object.HasName()) return "Untitled";
    vstring name(object.GetNameText());
    name.MakeUpperAll();
    return name.c_str();
}

}  // namespace

// Appends to the vector without clearing it; when a later member fails, the series before it are
// already in there, so the result counts only on true.
bool ReadClassifierSeries(const std::string& text, std::vector<series*>& classifiers) {
    if (ErrorPending()) return false;
    vstring upper(text.c_str());
    upper.MakeUpperAll();
    series_list listed(30);
    listed.AddItems(upper.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return false;
    series_list group(listed, true);
    if (ErrorPending()) return false;
    for (int i = 0; i < group.Count(); ++i) {
        series* member = group.GetMemberSeries(i);
        if (!member) {
            // An error already pending from the lookup is kept, and the general one is set only
            // when there is none.
            if (!ErrorPending()) SetError(kErrorInsufficientObservations);
            return false;
        }
        classifiers.push_back(member);
    }
    return true;
}

void ExcludeWhereMissing(sample& range, const std::vector<series*>& members) {
    unsigned char* mask = range.Mask();
    for (int i = std::max(0, static_cast<int>(range.first)); i <= range.last && i < range.count; ++i) {
        // Observations are only ever taken out: one already excluded stays so, whatever the
        // members hold there.
        if (!mask[i]) continue;
        for (series* member : members)
            if (IsMissingAt(*member, i)) {
                mask[i] = 0;
                break;
            }
    }
    range.UpdateBounds();
}

// The loop index serves as the dimension number, so the classifier must arrive without dimensions.
// The title is appended to, and after a failure holds the names handled so far.
bool AddClassifierDimensions(LabelledClassifier& classifier, const std::vector<series*>& classifiers,
                             const ClassifierBinning& binning, std::string* title) {
    const int observations = classifier.CountMatched();
    for (size_t i = 0; i < classifiers.size(); ++i) {
        if (PumpMessages() == kErrorUserBreak) return false;
        series& member = *classifiers[i];
        const std::string name = UpperName(member);
        const int d = static_cast<int>(i);
        if (!classifier.AddSeriesDimension(member, name.c_str())) return false;
        classifier.FinalizeKeepingMissing();
        // Alphanumeric series and series with a value map keep their
        // categories.
        if (!member.IsTextValued() && !member.GetValueMap()) {
            std::vector<int> counts;
            classifier.CountByDimension(counts, d);
            const int distinct = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
            // With the default limits, 150 observations over 100 values are binned: 100 is not
            // above 100, but the average 1.5 is below 2. With 200 observations the average is
            // exactly 2 and the values stay. Testing distinct first keeps the division from a zero
            // divisor.
            const bool bin = distinct > 0 && ((binning.byValues && distinct > binning.valuesLimit) ||
                                              (binning.byAverage &&
                                               static_cast<double>(observations) / distinct < binning.averageLimit));
            if (bin) {
                // Prefilled with NA so that observations past the end of a shorter series stay
                // missing.
                std::vector<double> values(static_cast<size_t>(classifier.ObservationCount()), NA);
                for (int t = 0; t < classifier.ObservationCount() && t < member.Count(); ++t) values[t] = member.Value(t);
                // The dimension of single values is the last one added, so dropping it before
                // adding the ranges keeps number d for this classifier.
                classifier.RemoveDimension(d);
                if (!classifier.AddAutoBinDimension(values.data(), std::min(binning.maxBins, kLargestBinCount),
                                                    name.c_str()))
                    return false;
                classifier.FinalizeKeepingMissing();
            }
        }
        if (title) *title += (i ? " and " : "") + name;
    }
    // For an empty classifier list the loop never runs, and this is the only finalizing call.
    classifier.FinalizeKeepingMissing();
    return !ErrorPending();
}
