// TESTBY and TESTBTW: their options, samples and cells, and the six tables
// built from the equality-test sections.
#include "stats/hypothesis/equality_tests.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "stats/binning/classifier_series.h"
#include "stats/classifier.h"
#include "stats/hypothesis/equality_sections.h"
#include "stats/hypothesis/group_statistics.h"
#include "stats/hypothesis/hypothesis_dialog_records.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"

namespace {

// Turns the text and options of two commands into a finished test table. Each view fills an
// EqualityTestOptions record, has it confirmed, narrows a copy of the current sample and sorts the
// observations into cells. Both then meet in WriteBody, which runs the one chosen test and passes
// the next free row from writer to writer. Values and classifier must share one index, since the
// fills read both at the same observation number. Failures travel as the pending error, so a view
// checks it after the body is written and hands out the table only if there is none.
constexpr int kFirstCellLimit = 10000;
constexpr int kSecondCellLimit = 100000;
constexpr int kColumnWidth = 110;

// Only a real name is put in capitals; the stand-by text for an unnamed object is returned in
// mixed case.
std::string UpperName(nobject& object) {
    if (!object.HasName()) return "Untitled";
    vstring name(object.GetNameText());
    name.MakeUpperAll();
    return name.c_str();
}

// Zero means "not a positive integer", so callers need a single comparison. A value of 2.5 differs
// from its floor and gives 0, while 3.0 gives 3. The upper bound is tested before the cast because
// converting a double outside the range of int is undefined.
int PositiveInteger(const std::string& text) {
    const double value = OptionNumber(text);
    if (IsMissing(value) || value < 1 || value != std::floor(value) || value > 2147483647.0) return 0;
    return static_cast<int>(value);
}

// With no test word in the options, the default set by the caller stands. Words that carry a value
// are passed over, so MEAN=1 chooses nothing.
void ParseTestWords(EqualityTestOptions& record, const OptionList* options) {
    if (!options) return;
    // The first test named wins: means, then medians, then variances.
    bool means = false, medians = false, variances = false;
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        if (hasValue) continue;
        if (key == "MEAN") means = true;
        if (key == "MED" || key == "MEDIAN") medians = true;
        if (key == "VAR") variances = true;
    }
    // All three flags are rewritten together, which keeps exactly one set. MED and VAR together
    // give medians only, whichever was typed first.
    if (means || medians || variances) {
        record.testMeans = means;
        record.testMedians = !means && medians;
        record.testVariances = !means && !medians && variances;
    }
}

// Typed without options, or with options that do not validate, where a
// dialog may be shown, the dialog asks until the record validates; Cancel
// ends the view with the silent error. Otherwise what was typed must stand.
bool ConfirmOptions(EqualityTestOptions& record, bool byClassification, bool optionsGiven) {
    // Validate is reached here only when options were given, and it puts default texts in place of
    // bad ones before the dialog record is built. For TESTBTW both bin rules start at zero and
    // there is no classifier text to check, so typed options pass and the dialog opens only when
    // none were given.
    if ((!optionsGiven || !record.Validate(byClassification)) && CanShowDialog() &&
        HasDialog(byClassification ? "STAT_ByGroupTest" : "STAT_BETWEENTEST")) {
        EqualityTestDialogRecord dialogRecord(record);
        do {
            if (RunDialog(byClassification ? "STAT_ByGroupTest" : "STAT_BETWEENTEST", dialogRecord) != kDialogOk) {
                // An error already raised while the dialog ran is kept; the silent one is set only
                // for a plain Cancel.
                if (!ErrorPending()) SetError(kErrorSilent);
                return false;
            }
        } while (!record.Validate(byClassification));
    }
    // Blank classifier text has no default to fall back on, so without a dialog it fails again
    // here and the view ends with the batch error.
    if (record.Validate(byClassification)) return true;
    SetError(kErrorIncompleteInBatch);
    return false;
}

// The constructor's failure shows only as a pending error. Testing it here lets the callers check
// for null alone, and the unique_ptr frees the half-made table.
std::unique_ptr<ActiveDenseTable> NewTable(int rows) {
    auto table = std::make_unique<ActiveDenseTable>(8, rows, kColumnWidth, 0);
    if (ErrorPending()) return nullptr;
    return table;
}

}  // namespace

void EqualityTestOptions::ParseByClassification(const vstring& argumentText, const OptionList* options) {
    *this = EqualityTestOptions();
    testMeans = 1;
    binByValues = binByAverage = 1;
    maxDistinct = "100";
    minAverage = "2";
    maxBins = "5";
    // A null text becomes an empty string, which Validate then refuses. Only the first 2048
    // characters are kept.
    classifierText = std::string(argumentText.c_str() ? argumentText.c_str() : "").substr(0, 2048);
    ParseTestWords(*this, options);
    if (!options) return;
    // Options apply from left to right and later ones win. NOV followed by V=50 leaves the rule on
    // with "50"; V=50 followed by NOV keeps the text but turns the rule off.
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        if (!hasValue) {
            if (key == "K" || key == "KEEPNA") keepNA = 1;
            if (key == "D" || key == "DROPNA") keepNA = 0;
            if (key == "NOV") binByValues = 0;
            if (key == "NOA") binByAverage = 0;
            continue;
        }
        if (value.empty()) continue;
        // A value that does not parse matches none of the branches, so the earlier text and flag
        // stay. Numbers are stored as text because Validate and the view parse them again from the
        // record.
        if ((key == "V" || key == "VAL") && PositiveInteger(value) > 0) {
            maxDistinct = value.substr(0, 16);
            binByValues = 1;
        } else if (key == "A" || key == "AVG") {
            const double x = OptionNumber(value);
            if (!IsMissing(x) && x > 0) {
                minAverage = value.substr(0, 16);
                binByAverage = 1;
            }
        } else if ((key == "B" || key == "BINS") && PositiveInteger(value) > 0) {
            maxBins = value.substr(0, 16);
        }
    }
}

void EqualityTestOptions::ParseBetween(const OptionList* options) {
    *this = EqualityTestOptions();
    testMeans = 1;
    ParseTestWords(*this, options);
    if (HasOptionWord(options, "C")) commonSample = 1;
}

// The checks do not stop at the first failure, so one call can reset several texts. Limits are
// tested only while their rule is on, and maxBins while either rule is on. Blank means empty or
// spaces only.
bool EqualityTestOptions::Validate(bool byClassification) {
    bool valid = true;
    if (byClassification && classifierText.find_first_not_of(' ') == std::string::npos) {
        ShowStatusText("Please enter a list of series/groups");
        valid = false;
    }
    if (binByValues && PositiveInteger(maxDistinct) < 1) {
        ShowStatusText("Maximum number of distinct values must be positive integer");
        maxDistinct = "100";
        valid = false;
    }
    const double average = OptionNumber(minAverage);
    if (binByAverage && (IsMissing(average) || average <= 0)) {
        ShowStatusText("Minimum average category count must be positive number");
        minAverage = "2";
        valid = false;
    }
    if ((binByValues || binByAverage) && PositiveInteger(maxBins) < 1) {
        ShowStatusText("Bin count must be a positive integer");
        maxBins = "5";
        valid = false;
    }
    return valid;
}

namespace {

// The body of the chosen test over cells whose values are indexed like the
// classifier's observations.
int WriteBody(DenseTable& table, int row, const EqualityTestOptions& record, const std::vector<double>& values,
              LabelledClassifier& classifier, const CellLabelBlock& labels) {
    // The records get empty labels, one per cell; the row texts come from the label block instead.
    const std::vector<std::string> names(labels.cells.size());
    if (record.testMeans) {
        GroupStatistics levels;
        // A failed fill returns the row unchanged. The caller learns of it from the pending error,
        // not from the return value.
        if (!levels.FillByClassifier(values.data(), classifier, names)) return row;
        row = WriteTestHeader(table, row);
        row = WriteMeansTestRows(levels, table, row, "Anova F-test", true, true);
        row = WriteAnovaTable(levels, table, row);
        row = WriteCategoryStatistics(levels, table, row, labels);
        // The category statistics already close with a double rule between series, so the single
        // rule is added only for classifications. The comma keeps the row step under the same
        // condition.
        if (!labels.between) table.SetRowLine(row, 0, 4), ++row;
        return row;
    }
    if (record.testMedians) return WriteMedianTests(values.data(), table, row, classifier, labels);
    GroupStatistics levels, levene, brownForsythe, siegel;
    if (!FillVarianceTests(values.data(), classifier, names, levels, levene, brownForsythe)) return row;
    if (PumpMessages() == kErrorUserBreak) return row;
    const bool two = classifier.CellCount() == 2;
    // Siegel-Tukey ranks compare exactly two cells. For any other number the record stays unfilled
    // and a null pointer goes to the writer.
    if (two && !siegel.FillRanks(values.data(), classifier, names, true)) return row;
    return WriteVarianceTests(table, row, levels, levene, brownForsythe, two ? &siegel : nullptr, labels);
}

// Tests the flags in the same order as WriteBody, so the title names the test that is run.
const char* TestWord(const EqualityTestOptions& record) {
    return record.testMeans ? "Means" : record.testMedians ? "Medians" : "Variances";
}

}  // namespace

viewObject* ViewTestsByClassification(series& shown, const vstring& argumentText, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    EqualityTestOptions record;
    record.ParseByClassification(argumentText, options);
    if (!ConfirmOptions(record, true, options != nullptr)) return nullptr;

    std::vector<series*> classifiers;
    if (!ReadClassifierSeries(record.classifierText, classifiers)) return nullptr;

    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    // The tested series must have a value in any case; a missing classifier value costs an
    // observation only when NA categories are not kept. This comes before the classifier is built,
    // because that takes its observations from the narrowed sample.
    ExcludeWhereMissing(*range, {&shown});
    if (!record.keepNA) ExcludeWhereMissing(*range, classifiers);
    if (range->included < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }

    LabelledClassifier classifier(*range);
    ClassifierBinning binning;
    binning.byValues = record.binByValues != 0;
    binning.valuesLimit = PositiveInteger(record.maxDistinct);
    binning.byAverage = record.binByAverage != 0;
    binning.averageLimit = OptionNumber(record.minAverage);
    binning.maxBins = PositiveInteger(record.maxBins);
    std::string categorizedBy;
    if (!AddClassifierDimensions(classifier, classifiers, binning, &categorizedBy)) return nullptr;
    // Categories are dropped before anything is counted, since the cell limit, the labels and the
    // table size all rest on the cells that remain.
    classifier.FinalizeKeepingMissing();
    if (!record.keepNA) classifier.DropMissingCategories();
    classifier.DropEmptyCategories();
    if (classifier.CountMatched() < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // The limit check is skipped only when a program is running and NOLIMIT was given; the word
    // alone, typed interactively, has no effect.
    if (!(IsProgramRunning() && HasOptionWord(options, "NOLIMIT")) &&
        !classifier.ConfirmCellCount(kFirstCellLimit, kSecondCellLimit, "Categorization"))
        return nullptr;

    // Positions past the end of the series stay NA, which the fills pass over.
    std::vector<double> values(static_cast<size_t>(classifier.ObservationCount()), NA);
    for (int t = 0; t < classifier.ObservationCount() && t < shown.Count(); ++t) values[t] = shown.Value(t);
    const CellLabelBlock labels = CellLabelBlock::ForClassifier(classifier);
    // One row per cell plus 60 for headers and test rows: 6 cells give 66. Rows left over are
    // hidden at the end.
    auto table = NewTable(classifier.CellCount() + 60);
    if (!table) return nullptr;
    for (int d = 0; d < labels.Columns(); ++d) table->SetColumnWidth(d, 130);
    int row = 0;
    table->WriteWrappedText(row, vstring(("Test for Equality of " + std::string(TestWord(record)) + " of " +
                                          UpperName(shown)).c_str()));
    ++row;
    table->WriteWrappedText(row, vstring(("Categorized by values of " + categorizedBy).c_str()));
    ++row;
    WriteAdjustedSampleHeader(*table, *range, row);
    table->SetRowLine(row++, 0, 4);
    row = WriteBody(*table, row, record, values, classifier, labels);
    if (ErrorPending()) return nullptr;
    table->HideRowsFrom(row);
    return table.release();
}

viewObject* ViewEqualityTestsBetweenSeries(series_list& group, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    if (!group.RequireNumericSeries(true, false)) return nullptr;
    EqualityTestOptions record;
    record.ParseBetween(options);
    if (!ConfirmOptions(record, false, options != nullptr)) return nullptr;
    std::vector<series*> members;
    std::vector<std::string> names;
    for (int i = 0; i < group.Count(); ++i) {
        series* member = group.GetMemberSeries(i);
        if (!member) {
            if (!ErrorPending()) SetError(kErrorInsufficientObservations);
            return nullptr;
        }
        members.push_back(member);
        names.push_back(group.GetMemberName(i).c_str());
    }
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    if (record.commonSample) ExcludeWhereMissing(*range, members);
    if (range->included < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    if (members.size() < 2) {
        SetError(kErrorMoreThanOneSeries);
        return nullptr;
    }
    // The members' non-NA values over the sample, stacked, one cell each.
    std::vector<double> values;
    std::vector<int> sizes;
    for (series* member : members) {
        int size = 0;
        // Without a common sample each member drops only its own NAs. For 1, NA, 3 and 4, 5, 6 the
        // sizes are 2 and 3, and the stacked positions are 0-1 and 2-4; with a common sample both
        // sizes are 2. The start is clamped at zero so that no negative index is read.
        for (int t = std::max(0, static_cast<int>(range->first)); t <= range->last && t < member->Count(); ++t) {
            if (!range->IsIncluded(t) || IsMissing(member->Value(t))) continue;
            values.push_back(member->Value(t));
            ++size;
        }
        // A member without values still records a size of 0, which keeps sizes and names in step.
        sizes.push_back(size);
    }
    if (values.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // The classifier counts stacked positions, not sample dates, so it matches the index of
    // values.
    LabelledClassifier classifier(static_cast<int>(values.size()));
    if (!classifier.AddGroupSizeDimension(sizes, true, "Variable")) return nullptr;
    classifier.FinalizeKeepingMissing();
    const CellLabelBlock labels = CellLabelBlock::ForMembers(names);

    auto table = NewTable(static_cast<int>(members.size()) + 60);
    if (!table) return nullptr;
    table->SetColumnWidth(0, 130);
    table->SetTextCharsAndFlags(
        0, 0, ("Test for Equality of " + std::string(TestWord(record)) + " Between Series").c_str(), 0);
    int row = 1;
    if (record.commonSample)
        WriteAdjustedSampleHeader(*table, *range, row);
    else
        table->AddSampleHeader(SampleTextOf(*range), range->included, row, 0);
    table->SetRowLine(row++, 0, 4);
    row = WriteBody(*table, row, record, values, classifier, labels);
    if (ErrorPending()) return nullptr;
    table->HideRowsFrom(row);
    return table.release();
}
