// STATBY: its option record, the classification of the sample by the
// classifier series, the statistics per cell and margin, and the table.
#include "stats/binning/statby_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/format_significant.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "command/command_processor.h"
#include "stats/binning/binning_dialog_records.h"
#include "stats/binning/classifier_series.h"
#include "stats/cell_statistics.h"
#include "stats/classifier.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"

namespace {

constexpr int kFirstCellLimit = 10000;
constexpr int kSecondCellLimit = 100000;
// One category in each of 23 classifiers makes a single cell but 2^23 = 8388608 margin positions,
// which still fits; 24 classifiers make 16777216 and are refused.
constexpr int kLargestMarginPositions = 10000000;
constexpr int kColumnWidth = 110;
constexpr double kValueFormat = -9.0;
constexpr double kCountFormat = 5.0;

// Zero stands for any text that is no usable count, so callers test for less than 1. "3.5", "-2"
// and an expression without a value give 0, and the upper bound keeps the cast within the range of
// int.
int PositiveInteger(const std::string& text) {
    const double value = OptionNumber(text);
    if (IsMissing(value) || value < 1 || value != std::floor(value) || value > 2147483647.0) return 0;
    return static_cast<int>(value);
}

std::string UpperName(nobject& object) {
    if (!object.HasName()) return "Untitled";
    vstring name(object.GetNameText());
    name.MakeUpperAll();
    return name.c_str();
}

}  // namespace

// Without options the members keep their defaults. The two parsers each walk the whole list and
// skip the keys they do not know, so an unknown option raises no error here.
ByStatOptions::ByStatOptions(const std::string& classifierText, const OptionList* options)
    : classifiers(classifierText.substr(0, 2047)) {
    if (!options) return;
    ParseLayoutOptions(*options);
    ParseStatisticOptions(*options);
}

void ByStatOptions::ParseLayoutOptions(const OptionList& options) {
    for (int i = 0; i < options.count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(options, i, &key, &value, &hasValue);
        // Options with a value are dealt with here and leave by the continue, so a bare "V" or "B"
        // never turns binning on. A value that is not a positive number is ignored and the earlier
        // text stays.
        if (hasValue) {
            if (value.empty()) continue;
            // A valid limit also switches its binning on, while BINS only sets the number of bins.
            // Since NOV and NOA clear the switches, the order typed matters: "v=50, nov" ends with
            // binning by values off.
            if ((key == "V" || key == "VAL") && PositiveInteger(value) > 0) {
                valuesText = value.substr(0, 15);
                binByValues = 1;
            } else if (key == "A" || key == "AVG") {
                // The average may be a fraction such as 2.5, so it is tested as a plain number and
                // not with PositiveInteger.
                const double x = OptionNumber(value);
                if (!IsMissing(x) && x > 0) {
                    averageText = value.substr(0, 15);
                    binByAverage = 1;
                }
            } else if ((key == "B" || key == "BINS") && PositiveInteger(value) > 0) {
                binsText = value.substr(0, 15);
            }
            continue;
        }
        if (key == "K" || key == "KEEPNA") keepNA = 1;
        else if (key == "D" || key == "DROPNA") keepNA = 0;
        else if (key == "L" || key == "LIST") listDisplay = 1, tableDisplay = 0;
        else if (key == "NOR") rowMargins = 0;
        else if (key == "NOC") columnMargins = 0;
        else if (key == "NOM") tableMargins = 0;
        else if (key == "NOS") subMargins = 0;
        else if (key == "NOV") binByValues = 0;
        else if (key == "NOA") binByAverage = 0;
        else if (key == "SP") sparseLabels = 1;
        else if (key == "NOLIMIT") noLimit = 1;
    }
}

void ByStatOptions::ParseStatisticOptions(const OptionList& options) {
    for (int i = 0; i < options.count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(options, i, &key, &value, &hasValue);
        if (hasValue) {
            // Unlike the layout values, the quantile is stored without a test. A wrong one is thus
            // found by Validate and not silently replaced by the default.
            if (key == "QUANT") {
                quantile = 1;
                quantileText = value.substr(0, 15);
            }
            continue;
        }
        if (key == "MEAN") mean = 1;
        else if (key == "NOMEAN") mean = 0;
        else if (key == "SUM") sum = 1;
        else if (key == "MED" || key == "MEDIAN") median = 1;
        else if (key == "MAX") maximum = 1;
        else if (key == "MIN") minimum = 1;
        else if (key == "STD") stdDev = 1;
        else if (key == "NOSTD") stdDev = 0;
        else if (key == "SKEW") skewness = 1;
        else if (key == "KURT") kurtosis = 1;
        else if (key == "NA") missingCount = 1;
        else if (key == "COUNT") count = 1;
        else if (key == "NOCOUNT") count = 0;
    }
}

// Checks go on after a failure, so several texts can be put right in one call. The record itself
// changes: a rejected number is replaced by a usable default although the result is still false,
// so callers that need the typed texts must validate a copy.
bool ByStatOptions::Validate() {
    bool valid = true;
    if (classifiers.find_first_not_of(' ') == std::string::npos) {
        ShowStatusText("Please enter a list of series/groups");
        valid = false;
    }
    if (CountStatistics() == 0) {
        ShowStatusText("Please select a statistic");
        valid = false;
    }
    if (binByValues && GetValuesLimit() < 1) {
        ShowStatusText("Maximum number of distinct values must be positive integer");
        valuesText = "100";
        valid = false;
    }
    // The missing test comes before the comparison because an average text that does not evaluate
    // gives NA.
    const double average = GetAverageLimit();
    if (binByAverage && (IsMissing(average) || average <= 0)) {
        ShowStatusText("Minimum average category count must be positive number");
        averageText = "2";
        valid = false;
    }
    // The bin count is used only when one of the two binnings is on, so a bad count is otherwise
    // let through.
    if ((binByValues || binByAverage) && GetBinCount() < 1) {
        ShowStatusText("Bin count must be a positive integer");
        binsText = "5";
        valid = false;
    }
    // Both ends are excluded: 0.5 passes, 0 and 1 do not.
    const double p = GetQuantile();
    if (quantile && (IsMissing(p) || p <= 0 || p >= 1)) {
        ShowStatusText("Argument for quantile must be between 0 and 1");
        quantileText = "0.5";
        return false;
    }
    return valid;
}

int ByStatOptions::CountStatistics() const {
    // The sum is a count only as long as each flag is 0 or 1. FillLayout passes it on as the
    // number of lines per cell, so a new statistic must be added here as well as to the list of
    // lines in ViewStatsByClassification.
    return mean + sum + median + maximum + minimum + stdDev + quantile + skewness + kurtosis + missingCount + count;
}

// A table has margins when any of its three margin flags is set; a list looks only at the flag for
// sub-margins.
bool ByStatOptions::MarginsRequested() const {
    if (tableDisplay) return rowMargins || columnMargins || tableMargins;
    return subMargins != 0;
}

// All margin fields are held back by the same test that later decides which writer is used, so
// labels and values agree on whether margins exist. The list margins follow the table flag in a
// table and the sub-margin flag in a list.
TabulationLayout ByStatOptions::FillLayout() const {
    TabulationLayout layout;
    const bool margins = MarginsRequested();
    layout.listLayout = tableDisplay ? 0 : 1;
    layout.statistics = CountStatistics();
    layout.marginText = margins ? "All" : "";
    layout.layerMargins = margins && tableMargins;
    layout.columnMargin = margins && columnMargins;
    layout.rowMargin = margins && rowMargins;
    layout.listMargins = margins && (tableDisplay ? tableMargins : subMargins);
    layout.labelsOncePerRun = sparseLabels;
    return layout;
}

int ByStatOptions::GetValuesLimit() const { return PositiveInteger(valuesText); }
double ByStatOptions::GetAverageLimit() const { return OptionNumber(averageText); }
int ByStatOptions::GetBinCount() const { return PositiveInteger(binsText); }
double ByStatOptions::GetQuantile() const { return OptionNumber(quantileText); }

namespace {

// Skewness and kurtosis over groups of observations (group -1: none).
void SkewKurtosisOfGroups(const double* values, const std::vector<int>& groups, int groupCount,
                          std::vector<double>& skewness, std::vector<double>& kurtosis, std::vector<double>* into,
                          std::vector<double>* intoKurtosis, const std::vector<int>* positions) {
    // The means must be complete before the deviations can be taken, hence two passes over the
    // observations. Observations in no group and missing values are skipped in both, so the counts
    // belong to the same values as the sums.
    std::vector<double> n(static_cast<size_t>(groupCount), 0), mean(static_cast<size_t>(groupCount), 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int g = groups[i];
        if (g < 0 || IsNA(values[i])) continue;
        n[g] += 1;
        mean[g] += values[i];
    }
    for (int g = 0; g < groupCount; ++g)
        if (n[g] > 0) mean[g] /= n[g];
    std::vector<double> s2(n.size(), 0), s3(n.size(), 0), s4(n.size(), 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int g = groups[i];
        if (g < 0 || IsNA(values[i])) continue;
        // Powers of the deviation are summed per group. For the values 1, 1 and 4 the mean is 2,
        // the deviations are -1, -1 and 2, and the sums are 6, 6 and 18.
        const double d = values[i] - mean[g], d2 = d * d;
        s2[g] += d2;
        s3[g] += d2 * d;
        s4[g] += d2 * d2;
    }
    for (int g = 0; g < groupCount; ++g) {
        double skew = NA, kurt = NA;
        // Moments are divided by n, not by n - 1. In the same example the variance is 6 / 3 = 2,
        // the skewness 2 / 2^1.5 = 0.707 and the kurtosis 6 / 4 = 1.5. Three is not subtracted, so
        // a normal distribution has a kurtosis of 3. A group with fewer than two values, or with
        // no spread, keeps NA, which also avoids a division by zero.
        const double v = n[g] > 0 ? s2[g] / n[g] : NA;
        if (n[g] >= 2 && !IsNA(v) && v > 0) {
            skew = (s3[g] / n[g]) / std::pow(v, 1.5);
            kurt = (s4[g] / n[g]) / (v * v);
        }
        // With a target given, the result of group g goes to its place in the larger margin table
        // and the two plain vectors stay untouched. Otherwise those vectors must already have one
        // element per group.
        if (into) {
            (*into)[(*positions)[g]] = skew;
            (*intoKurtosis)[(*positions)[g]] = kurt;
        } else {
            skewness[g] = skew;
            kurtosis[g] = kurt;
        }
    }
}

}  // namespace

void CellSkewKurtosis(const double* values, std::vector<double>& skewness, std::vector<double>& kurtosis,
                      const Classifier& classifier) {
    // Both vectors are sized before the call, since the helper writes by index and does not resize
    // them.
    skewness.assign(static_cast<size_t>(classifier.CellCount()), NA);
    kurtosis.assign(skewness.size(), NA);
    SkewKurtosisOfGroups(values, classifier.Cells(), classifier.CellCount(), skewness, kurtosis, nullptr, nullptr,
                         nullptr);
}

void MarginSkewKurtosis(const double* values, std::vector<double>& skewness, std::vector<double>& kurtosis,
                        const Classifier& classifier) {
    // The vectors cover the full table with margins. Each subset of dimensions handled below fills
    // its own positions, so the passes share the result without clearing it.
    skewness.assign(static_cast<size_t>(classifier.MarginCellCount()), NA);
    kurtosis.assign(skewness.size(), NA);
    const int k = classifier.DimensionCount();
    std::vector<double> unusedSkew, unusedKurt;
    // Each bit pattern is one subset of the classifiers that stay apart, the others being pooled.
    // With two classifiers, pattern 0 is the grand total, 1 and 2 are the margins of one
    // classifier, and 3 is the cells themselves. Every subset is computed from the observations
    // again, because the skewness of a pooled group cannot be had from the skewness of its cells.
    for (int bits = 0; bits < (1 << k); ++bits) {
        DimensionMask mask(static_cast<size_t>(k), 0);
        for (int d = 0; d < k; ++d) mask[d] = (bits >> d) & 1;
        // Each margin cell of the subset is a sub-table cell; its position
        // in the table with margins has the other dimensions at their margin.
        std::vector<int> projection;
        classifier.ProjectCells(projection, mask);
        const int subCells = static_cast<int>(classifier.SubTableCellCount(mask));
        // Observations outside the table keep -1, which the helper skips. The others are moved
        // from their full cell to the cell of the sub-table.
        std::vector<int> groups(classifier.Cells().size(), -1);
        for (size_t i = 0; i < groups.size(); ++i)
            if (classifier.Cells()[i] >= 0) groups[i] = projection[classifier.Cells()[i]];
        std::vector<int> positions(static_cast<size_t>(subCells));
        for (int c = 0; c < subCells; ++c) positions[c] = classifier.MarginIndexOfSubCell(mask, c);
        SkewKurtosisOfGroups(values, groups, subCells, unusedSkew, unusedKurt, &skewness, &kurtosis, &positions);
    }
}

namespace {

// One row of the list of printable statistics; the order of that list is the order of the lines
// within a cell.
struct StatisticLine {
    int on;
    const char* label;
    int code;  // a CellStatisticCode, or -1 and -2 for skewness and kurtosis
    double format;
};

}  // namespace

ActiveDenseTable* ViewStatsByClassification(series& shown, const vstring& classifierText, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    // The quantile definition is not part of the option record, so it is read separately from "Q"
    // and handed to both the dialog and the statistics. QUANT holds the probability, Q the way it
    // is computed.
    QuantileMethodSpec method;
    if (options)
        for (int i = 0; i < options->count; ++i) {
            std::string key, value;
            bool hasValue = false;
            SplitOption(*options, i, &key, &value, &hasValue);
            if (hasValue && key == "Q") method.Parse(value);
        }
    ByStatOptions record(classifierText.c_str() ? classifierText.c_str() : "", options);
    // Unless options were given and validate, the dialog opens where one may
    // be shown.
    if (HasDialog("STAT_ByGroup") && CanShowDialog()) {
        // A copy is validated because Validate overwrites rejected texts, and the record must keep
        // what was entered. The dialog is skipped only for options that pass, and otherwise comes
        // back until its entries do.
        ByStatOptions checked = record;
        if (!options || !checked.Validate()) {
            StatByDialogRecord dialogRecord(record, method);
            do {
                if (RunDialog("STAT_ByGroup", dialogRecord) != kDialogOk) {
                    ClearStatusText();
                    // Cancelling must still look like a failure to the caller, so a silent error
                    // is set unless a real one is already pending.
                    if (!ErrorPending()) SetError(kErrorSilent);
                    return nullptr;
                }
                checked = record;
            } while (!checked.Validate());
        }
    }
    ClearStatusText();
    // This check also covers the case where no dialog could be shown; bad options then end as an
    // error. After a dialog it passes, as the copy did.
    if (!record.Validate()) {
        SetErrorWithChars(kErrorIncompleteInBatch, "", "Syntax or options may be invalid.");
        return nullptr;
    }
    const TabulationLayout layout = record.FillLayout();
    const bool margins = record.MarginsRequested();

    std::vector<series*> classifiers;
    if (!ReadClassifierSeries(record.classifiers, classifiers)) return nullptr;

    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    ExcludeWhereMissing(*range, {&shown});
    // With KEEPNA these observations must stay in the sample, since they fill the category of
    // missing values. The sample is narrowed before the classifier is built on it, and the header
    // later reports this adjusted sample.
    if (!record.keepNA) ExcludeWhereMissing(*range, classifiers);
    if (range->included < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }

    LabelledClassifier classifier(*range);
    ClassifierBinning binning;
    binning.byValues = record.binByValues != 0;
    binning.valuesLimit = record.GetValuesLimit();
    binning.byAverage = record.binByAverage != 0;
    binning.averageLimit = record.GetAverageLimit();
    binning.maxBins = record.GetBinCount();
    std::string title;
    if (!AddClassifierDimensions(classifier, classifiers, binning, &title)) return nullptr;
    // Dropping comes before the cell counts are tested, so the limits apply to the categories that
    // will be printed and not to empty ones.
    if (!record.keepNA) classifier.DropMissingCategories();
    classifier.DropEmptyCategories();
    if (classifier.CountMatched() < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // NOLIMIT counts only while a program runs; otherwise the size is checked even when the option
    // was given. A false answer ends the view without a table.
    if (!(IsProgramRunning() && record.noLimit) &&
        !classifier.ConfirmCellCount(kFirstCellLimit, kSecondCellLimit, "Categorization"))
        return nullptr;
    // Margins add a place per classifier: many classifiers of one category
    // each have few cells but 2^k margin positions.
    if (margins && classifier.MarginCellCount() > kLargestMarginPositions) {
        SetError(kErrorTooManyCategories);
        return nullptr;
    }

    // A table has at least three columns, even when the layout needs fewer.
    const int columns = std::max(3, classifier.DimensionCount() > 0 ? classifier.TableColumnCount(layout) : 3);
    // The 50 extra rows are room for the titles, the sample header, the rules and the note on
    // quantiles; those left over are hidden at the end. The table is held by a unique_ptr, so each
    // early return below frees it.
    auto table = std::make_unique<ActiveDenseTable>(columns, classifier.TableRowCount(layout) + 50, kColumnWidth, 0);
    if (ErrorPending()) return nullptr;
    int row = 0;
    table->WriteWrappedText(row, vstring(("Descriptive Statistics for " + UpperName(shown)).c_str()));
    ++row;
    table->WriteWrappedText(row, vstring(("Categorized by values of " + title).c_str()));
    ++row;
    WriteAdjustedSampleHeader(*table, *range, row);
    table->SetRowRule(row++);
    // Labels and values are placed relative to this row by separate calls. They must get the same
    // row and the same layout, or the numbers would stand beside the wrong labels.
    const int first = row;
    classifier.WriteTableLabels(*table, first, layout);

    // The vector has one element per observation of the classifier, as the statistics index it by
    // the same number. Where the series is shorter the rest stays NA.
    std::vector<double> values(static_cast<size_t>(classifier.ObservationCount()), NA);
    for (int t = 0; t < classifier.ObservationCount() && t < shown.Count(); ++t) values[t] = shown.Value(t);
    const double p = record.GetQuantile();
    // The label, the note and the statistic depend on this one condition. After a passed
    // validation it equals the quantile flag, so the number of lines still matches the count in
    // the layout.
    const bool quantileShown = record.quantile && !IsMissing(p) && p > 0 && p < 1;
    const StatisticLine lines[] = {
        {record.mean, " Mean", kCellMean, kValueFormat},
        {record.median, " Median", kCellMedian, kValueFormat},
        {record.maximum, " Max", kCellMaximum, kValueFormat},
        {record.minimum, " Min.", kCellMinimum, kValueFormat},
        {quantileShown, " Quant.*", kCellQuantile, kValueFormat},
        {record.sum, " Sum.", kCellSum, kValueFormat},
        {record.stdDev, " Std. Dev.", kCellStandardDeviation, kValueFormat},
        {record.skewness, " Skew.", -1, kValueFormat},
        {record.kurtosis, " Kurt.", -2, kValueFormat},
        {record.missingCount, " NAs", kCellMissing, kCountFormat},
        {record.count, " Obs.", kCellObservations, kCountFormat},
    };
    std::vector<double> skewness, kurtosis, statistic;
    int s = 0;
    for (const StatisticLine& line : lines) {
        // Only lines that are written advance the position s, so a statistic that is off leaves no
        // gap.
        if (!line.on) continue;
        // A user break is looked for once per statistic, before its computation starts.
        if (PumpMessages() == kErrorUserBreak) return nullptr;
        if (line.code < 0) {
            // Skewness and kurtosis come out of the same passes, so the first of the two lines
            // computes both and the second finds them ready. The copy into statistic leaves both
            // vectors intact for that second use.
            if (skewness.empty()) {
                if (margins) MarginSkewKurtosis(values.data(), skewness, kurtosis, classifier);
                else CellSkewKurtosis(values.data(), skewness, kurtosis, classifier);
            }
            statistic = line.code == -1 ? skewness : kurtosis;
        } else {
            // The table is computed with its margins in either case; when none were asked for, the
            // plain cells are picked out of it, because WriteCellValues expects one value per
            // cell.
            StatisticTableWithMargins(statistic, values.data(), classifier, line.code, true, p,
                                      method.choice);
            if (!margins) {
                std::vector<double> cells(static_cast<size_t>(classifier.CellCount()));
                classifier.GatherFromMargins(cells, statistic);
                statistic.swap(cells);
            }
        }
        if (margins) classifier.WriteMarginValues(*table, first, layout, statistic, s++, line.format, line.label);
        else classifier.WriteCellValues(*table, first, layout, statistic, s++, line.format, line.label);
        if (ErrorPending()) return nullptr;
    }
    // The rows written by the classifier did not move the counter, so it is set past the whole
    // block from the same layout.
    row = first + classifier.TableRowCount(layout);
    table->SetRowRule(row++);
    // The note explains the asterisk in the quantile label, so it appears only together with that
    // line.
    if (quantileShown) {
        const std::string note = std::string("*Quantiles computed for p=") + FormatSignificant(p, 12).c_str() +
                                 ", using the " + QuantileMethodSpec::GetName(method.choice) + " definition.";
        table->SetTextCharsAndFlags(0, row++, note.c_str(), 0);
    }
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    // Ownership passes to the caller here; before this point a failure returned null and the table
    // was freed.
    return table.release();
}
