// The one-way and the cross tabulation views.
#include "stats/tabulation_views.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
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
#include "stats/tabulation_counts.h"
#include "stats/tabulation_options.h"
#include "stats/view_tables.h"

namespace {

// Builds frequency tables for one series or for a group of them. Both views follow the same path:
// settle the options, copy the current sample and take out missing observations, load each series
// into a classifier, group its values into ranges where the options ask for it, check the table's
// size, and then count and write the cells. A running row number leads down the table, and a
// running statistic number places each figure within the cells. More rows are allocated than
// needed and the unused tail is hidden. The table stays in a unique_ptr until it is released, so a
// late error frees it.
constexpr int kFirstLimit = 10000;
constexpr int kSecondLimit = 100000;

// For a text series an empty string counts as missing; for a numeric one it is NA.
bool IsMissingAt(series& member, int obs) {
    if (member.IsTextValued()) return member.GetText(obs).IsEmpty();
    return IsNA(member.Value(obs));
}

// The page's current sample, less the observations where a member is
// missing unless they are kept; error 29 when nothing is left.
std::unique_ptr<sample> WorkingSample(const std::vector<series*>& members, bool keepNA) {
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range || ErrorPending()) return nullptr;
    if (!keepNA) {
        unsigned char* mask = range->Mask();
        // The mask is indexed by observation number, and the loop is held inside both the sample's
        // bounds and its array. One missing member removes the observation for the whole group, so
        // the dimensions of a cross tabulation describe the same observations.
        for (int i = std::max(0, static_cast<int>(range->first)); i <= range->last && i < range->count; ++i) {
            if (!mask[i]) continue;
            for (series* member : members)
                if (IsMissingAt(*member, i)) {
                    mask[i] = 0;
                    break;
                }
        }
        // The mask was edited directly, so the sample's own figures have to be brought up to date
        // before they are used below and by the classifier.
        range->UpdateBounds();
    }
    if (range->included < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    return range;
}

// The fallback "Untitled" keeps its mixed case; real names are put in capitals. The result serves
// both in the title and as the label of a binned dimension.
std::string UpperName(series& member) {
    if (!member.HasName()) return "Untitled";
    vstring name(member.GetNameText());
    name.MakeUpperAll();
    return name.c_str();
}

// The header lines: with the missing values kept the plain sample header,
// otherwise the sample as estimation output describes it after exclusion.
void WriteSampleHeader(DenseTable& table, sample& range, const vstring& originalText, bool keepNA, int& row) {
    // Only this branch uses originalText, the description taken before any observation was
    // excluded.
    if (keepNA) {
        table.AddSampleHeader(originalText, range.included, row, 0);
        return;
    }
    std::vector<std::string> lines;
    vstring header[5];
    if (range.DescribeForOutput(&lines, false)) {
        // The header array has five slots, so a longer description is cut after its fifth line.
        for (size_t i = 0; i < lines.size() && i < 5; ++i) header[i] = lines[i].c_str();
    } else {
        // When the description fails, two plain lines stand in for it. A user break is not
        // cleared, so the view still stops at its next error check.
        ClearErrorExceptBreak();
        vstring sampleLine("Sample: ");
        sampleLine.Append(SampleTextOf(range));
        header[0] = sampleLine;
        vstring observations("Included observations: ");
        observations.Append(std::to_string(range.included).c_str());
        header[1] = observations;
    }
    table.AddEstimationSampleHeader(header, row, 0);
}

// Replaces the dimension d (the member's distinct values) by ranges when
// the options say so; numeric members without a value map only.
bool BinWhenAsked(LabelledClassifier& classifier, series& member, int d, const TabulationOptions& options,
                  int observations, bool plainDecimal, const std::string& name) {
    // True means the classifier can be used, whether or not anything was binned. False means that
    // adding the ranges failed, and the views then give up.
    if (member.IsTextValued() || member.GetValueMap()) return true;
    int categories = 0;
    std::vector<int> counts;
    classifier.CountByDimension(counts, d);
    // Only values that occur in the counts are numbered as categories, so unused ones neither push
    // the series over the values limit nor lower its average count.
    for (int count : counts)
        if (count > 0) ++categories;
    if (!options.Bins(categories, observations, plainDecimal)) return true;
    // The values are fetched by observation number for the whole range of the classifier, not just
    // for the observations in the sample.
    std::vector<double> values(static_cast<size_t>(classifier.ObservationCount()));
    for (int i = 0; i < classifier.ObservationCount(); ++i) values[i] = member.Value(i);
    // The binned dimension goes last; dimensions after d move up one, so
    // the member is binned only when it is the last added.
    classifier.RemoveDimension(d);
    // A typed bin count is held to what a table can take, so that B= of a
    // few billion asks for no edges and labels beyond it.
    return classifier.AddAutoBinDimension(values.data(), std::min(options.MaxBins(plainDecimal), kLargestBinCount),
                                          name.c_str());
}

bool CheckLimit(const LabelledClassifier& classifier, const TabulationOptions& options) {
    // NOLIMIT counts only while a program is running; typed interactively, it still leads to the
    // size check.
    if (options.noLimit && IsProgramRunning()) return true;
    return classifier.ConfirmCellCount(kFirstLimit, kSecondLimit, "Frequency table");
}

void WriteSmallExpectedNote(DenseTable& table, int& row, const LayerTest& test) {
    // Besides dropping a pointless note, this keeps the division below from dividing by zero.
    if (test.smallCells < 1 || test.positiveCells < 1) return;
    const double share = static_cast<double>(test.smallCells) / test.positiveCells;
    // The wording changes above 30 percent: 2 small cells of 9 are about 22 percent and give a
    // note, 3 of 9 are about 33 percent and give a warning.
    std::string note = share > 0.3 ? "WARNING: " : "Note: ";
    note += "Expected value is less than 5 in ";
    vstring percent(FormatNumberText(share * 100, 5.2, 0));
    percent.Trim();
    note += percent.c_str();
    note += "% of cells (" + std::to_string(test.smallCells) + " of " + std::to_string(test.positiveCells) + ").";
    table.WriteWrappedText(row, vstring(note.c_str()));
}

// Fills four rows, the heading and three measures. Callers place the next block five rows further
// down, which leaves one row blank.
void WriteMeasures(DenseTable& table, int row, const LayerTest& test) {
    table.SetTextCharsAndFlags(0, row, "Measures of Association", 32);
    table.SetTextCharsAndFlags(2, row, "Value", 34);
    const char* names[] = {"Phi Coefficient", "Cramer's V", "Contingency Coefficient"};
    const double values[] = {test.Phi(), test.CramersV(), test.ContingencyCoefficient()};
    for (int i = 0; i < 3; ++i) {
        table.SetTextCharsAndFlags(0, row + 1 + i, names[i], 0);
        table.SetNumberSpecAndFlags(2, row + 1 + i, values[i], -9, TabulationLayout::kRight);
    }
}

// The test rows from row: heading, Pearson X2, Likelihood Ratio G2; the
// statistics only when there are degrees of freedom and positive cells.
void WriteTestRows(DenseTable& table, int row, const char* heading, const LayerTest& test, double dfFormat) {
    table.SetTextCharsAndFlags(0, row, heading, 32);
    table.SetTextCharsAndFlags(2, row, "df", 34);
    table.SetTextCharsAndFlags(3, row, "Value", 34);
    table.SetTextCharsAndFlags(4, row, "Prob", 34);
    const char* names[] = {"Pearson X2", "Likelihood Ratio G2"};
    const double statistics[] = {test.pearson, test.likelihoodRatio};
    const double probabilities[] = {test.PearsonProbability(), test.LikelihoodRatioProbability()};
    // A variable with a single category leaves no degrees of freedom. The rows still appear with
    // their df, but the statistic and its probability are written as NA.
    const bool shown = test.degreesOfFreedom >= 1 && test.positiveCells > 0;
    for (int i = 0; i < 2; ++i) {
        table.SetTextCharsAndFlags(0, row + 1 + i, names[i], 0);
        table.SetNumberSpecAndFlags(2, row + 1 + i, test.degreesOfFreedom, dfFormat, TabulationLayout::kRight);
        table.SetNumberSpecAndFlags(3, row + 1 + i, shown ? statistics[i] : NA, -9, TabulationLayout::kRight);
        table.SetNumberSpecAndFlags(4, row + 1 + i, shown ? probabilities[i] : NA, 9.4, TabulationLayout::kRight);
    }
}

// The table writer takes doubles. Counts convert exactly up to 2^53, far beyond what a sample can
// hold.
std::vector<double> AsDoubles(const std::vector<int64_t>& counts) {
    return std::vector<double>(counts.begin(), counts.end());
}

}  // namespace

ActiveDenseTable* ViewOneWayTabulation(series& shown, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    TabulationOptions record;
    if (!record.SetupOneWay(options)) return nullptr;
    // Cumulative figures double the columns that are shown: by default (1 + 1) * 2 = 4, with NOCT
    // (0 + 1) * 2 = 2. With neither counts nor percentages the result is 0 whatever the cumulative
    // switch says.
    const int lines = (record.count + record.tablePercent) * (record.cumulative ? 2 : 1);
    std::unique_ptr<sample> original(CopyOfCurrentSample());
    if (!original) return nullptr;
    // Taken before WorkingSample, so that the text describes the sample as the user set it.
    const vstring originalText(SampleTextOf(*original));
    std::unique_ptr<sample> range = WorkingSample({&shown}, record.keepNA != 0);
    if (!range) return nullptr;
    const std::string name = UpperName(shown);

    LabelledClassifier classifier(*range);
    if (!classifier.AddSeriesDimension(shown, "Value")) return nullptr;
    // The classifier is finalized before BinWhenAsked, which reads its counts, and again
    // afterwards, because binning may have replaced the dimension.
    classifier.FinalizeKeepingMissing();
    if (PumpMessages() == kErrorUserBreak) return nullptr;
    if (!BinWhenAsked(classifier, shown, 0, record, classifier.CountMatched(), false, name)) return nullptr;
    classifier.FinalizeKeepingMissing();
    classifier.DropEmptyCategories();

    TabulationLayout layout = record.FillDisplaySpec();
    // A one-way table is a list even if TABLE was typed. The statistics number is replaced too,
    // because CellLineCount knows nothing of cumulative columns and would give 2 for the default
    // four.
    layout.listLayout = 1;
    layout.statistics = lines;
    if ((record.count || lines > 0) && !CheckLimit(classifier, record)) return nullptr;

    const int columns = std::max(3, classifier.TableColumnCount(layout));
    // The 12 extra rows leave room for the title, sample header, category count and rules around
    // the body. Those left over are hidden at the end.
    auto table = std::make_unique<ActiveDenseTable>(columns, classifier.TableRowCount(layout) + 12, 100, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 130);
    int row = 0;
    table->WriteWrappedText(row, vstring(("Tabulation of " + name).c_str()));
    ++row;
    WriteSampleHeader(*table, *range, originalText, record.keepNA != 0, row);
    table->WriteWrappedText(row, vstring(("Number of categories: " + std::to_string(classifier.CategoryCount(0))).c_str()));
    ++row;
    table->SetRowRule(row);
    ++row;
    if (lines == 0) {
        table->HideRowsFrom(row);
        return ErrorPending() ? nullptr : table.release();
    }
    // This leaves a row above the body for the "Cumulative" captions, which are written at first -
    // 1.
    if (record.cumulative) ++row;
    const int first = row;
    classifier.WriteTableLabels(*table, first, layout);
    TabulationCounts counts(classifier);
    // Numbers the statistics from left to right. It must advance once for each column written and
    // end at lines, the number given to the layout.
    int s = 0;
    std::vector<double> values;
    if (record.count) classifier.WriteMarginValues(*table, first, layout, AsDoubles(counts.Counts()), s++, 9.0, "Count");
    if (record.tablePercent) {
        counts.OverallPercent(values);
        classifier.WriteMarginValues(*table, first, layout, values, s++, 9.2, "Percent");
    }
    if (record.cumulative) {
        const int k = classifier.DimensionCount();
        if (record.count) {
            counts.CumulativeCounts(values);
            // The statistics follow the k label columns. By default k is 1 and two statistics are
            // already written, so this caption lands in column 3, above its own "Count".
            table->SetTextCharsAndFlags(k + s, first - 1, "Cumulative", TabulationLayout::kRight);
            classifier.WriteMarginValues(*table, first, layout, values, s++, 9.0, "Count");
        }
        if (record.tablePercent) {
            counts.CumulativePercent(values);
            table->SetTextCharsAndFlags(k + s, first - 1, "Cumulative", TabulationLayout::kRight);
            classifier.WriteMarginValues(*table, first, layout, values, s++, 9.2, "Percent");
        }
    }
    row = first + classifier.TableRowCount(layout);
    table->SetRowRule(row);
    table->HideRowsFrom(row + 1);
    if (ErrorPending()) return nullptr;
    return table.release();
}

ActiveDenseTable* ViewCrossTabulation(series_list& group, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    std::vector<series*> members;
    for (int i = 0; i < group.Count(); ++i) {
        series* member = group.GetMemberSeries(i);
        if (!member) {
            // An error already raised while fetching the member is kept; the general one is set
            // only when there is none.
            if (!ErrorPending()) SetError(kErrorInsufficientObservations);
            return nullptr;
        }
        members.push_back(member);
    }
    if (members.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // The hand-over comes before SetupCross, so the options are read once, with the one-way
    // defaults and words.
    if (members.size() == 1) return ViewOneWayTabulation(*members[0], options);
    TabulationOptions record;
    if (!record.SetupCross(options)) return nullptr;
    std::unique_ptr<sample> original(CopyOfCurrentSample());
    if (!original) return nullptr;
    const vstring originalText(SampleTextOf(*original));
    std::unique_ptr<sample> range = WorkingSample(members, record.keepNA != 0);
    if (!range) return nullptr;

    LabelledClassifier classifier(*range);
    // Counted before any dimension exists, so that each variable's average category count is
    // measured against the same number of observations.
    const int observations = classifier.CountMatched();
    std::string title;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string name = UpperName(*members[i]);
        if (!classifier.AddSeriesDimension(*members[i], name.c_str())) return nullptr;
        classifier.FinalizeKeepingMissing();
        if (PumpMessages() == kErrorUserBreak) return nullptr;
        // Binning takes place inside the loop, while this member is still the last dimension.
        // Doing it after the loop would shift the later dimensions and break the match between i
        // and the member.
        if (!BinWhenAsked(classifier, *members[i], static_cast<int>(i), record, observations, true, name))
            return nullptr;
        title += (i ? " and " : "") + name;
    }
    classifier.FinalizeKeepingMissing();
    // Dropping the missing categories can remove observations, so the matched count is tested
    // again before anything is laid out.
    if (!record.keepNA) classifier.DropMissingCategories();
    if (classifier.CountMatched() < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // This has to come before the size check and the summary, since both should see only the
    // categories that remain.
    classifier.DropEmptyCategories();

    const int dimensions = classifier.DimensionCount();
    const int lines = record.CellLineCount();
    TabulationLayout layout = record.FillDisplaySpec();
    // Reserves the space below each layer's block for its own tests. The condition must stay the
    // same as the one that guards the writing of those tests near the end.
    if (record.tests && dimensions > 2 && !layout.listLayout) layout.extraRows = lines > 0 ? 10 : 9;
    // The tests need the full set of cells even when no cell line is shown, so they call for the
    // size check too.
    if ((record.tests || lines > 0) && !CheckLimit(classifier, record)) return nullptr;

    const int columns = std::max(lines > 0 ? 4 : 3, classifier.TableColumnCount(layout));
    // The dimensions term covers the summary, which has a row per variable. A two-way table needs
    // five more rows for the measures of association.
    const int rows = classifier.TableRowCount(layout) + dimensions + 20 + (dimensions == 2 ? 5 : 0);
    // Five columns is the floor because WriteTestRows puts the probability in column 4.
    auto table = std::make_unique<ActiveDenseTable>(std::max(columns, 5), rows, 110, 0);
    if (ErrorPending()) return nullptr;
    // A list has a label column for each variable, while a table keeps its wide labels in column
    // 0.
    if (layout.listLayout)
        for (int d = 0; d < dimensions; ++d) table->SetColumnWidth(d, 130);
    else
        table->SetColumnWidth(0, 130);

    int row = 0;
    table->WriteWrappedText(row, vstring(("Tabulation of " + title).c_str()));
    ++row;
    WriteSampleHeader(*table, *range, originalText, record.keepNA != 0, row);
    table->SetTextCharsAndFlags(0, row++, "Tabulation Summary", 0);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Variable", 32);
    table->SetTextCharsAndFlags(2, row++, "Categories", 34);
    for (int d = 0; d < dimensions; ++d) {
        table->SetTextAndFlags(0, row, vstring(classifier.DimensionName(d).c_str()), 0);
        // These are the categories left after binning and dropping, so 3 and 4 here lead to a
        // product of 12 below.
        table->SetNumberSpecAndFlags(2, row++, classifier.CategoryCount(d), 12.0, TabulationLayout::kRight);
    }
    table->SetTextCharsAndFlags(0, row, "Product of Categories", 0);
    table->SetNumberSpecAndFlags(2, row++, classifier.CellCount(), 12.0, TabulationLayout::kRight);
    if (lines == 0 && !record.tests) {
        table->SetRowRule(row);
        table->HideRowsFrom(row + 1);
        return ErrorPending() ? nullptr : table.release();
    }

    TabulationCounts counts(classifier);
    if (record.tests) {
        ++row;
        // Keeping no dimension gives a single test over the whole table, hence element 0. The
        // later call with KeepLayers gives one test per layer.
        const LayerTest whole = counts.IndependenceTests(counts.KeepNothing())[0];
        // The measures are shown for the whole table only when it is two-way; with more dimensions
        // they appear under each layer instead.
        if (dimensions == 2) {
            WriteMeasures(*table, row, whole);
            row += 5;
        }
        WriteTestRows(*table, row, "Test Statistics", whole, 11.0);
        // Four rows below the heading: the heading, two statistics and a blank row.
        int noteRow = row + 4;
        const int end = noteRow;
        WriteSmallExpectedNote(*table, noteRow, whole);
        // When no note is written noteRow still equals end, so the next block starts in the same
        // place as if the note's row had been used.
        row = std::max(end, noteRow) + 1;
    }
    table->SetRowRule(row++);
    if (lines == 0) {
        table->HideRowsFrom(row);
        return ErrorPending() ? nullptr : table.release();
    }
    if (dimensions > 2) ++row;
    if (record.overallExpected || record.tableExpected) ++row;
    const int first = row;
    classifier.WriteTableLabels(*table, first, layout);
    struct Line {
        int on;
        const char* name;
        double format;
    };
    std::vector<double> values;
    int s = 0;
    // The order here is the order of printing and must match the case numbers in the switch below,
    // which computes the values for the same index.
    const Line cellLines[] = {
        {record.count, "Count", 9.0},
        {record.overallExpected, layout.listLayout ? "Expect." : "Overall Expect.", 9.2},
        {record.tableExpected, "Table Expect.", 9.2},
        {record.overallPercent, "% Total", 9.2},
        {record.tablePercent, "% Table", 9.2},
        {record.rowPercent, "% Row", 9.2},
        {record.columnPercent, "% Col", 9.2},
    };
    for (int k = 0; k < 7; ++k) {
        if (!cellLines[k].on) continue;
        // A break leaves only the loop; the error check after it then discards the unfinished
        // table.
        if (PumpMessages() == kErrorUserBreak) break;
        switch (k) {
            case 0: values = AsDoubles(counts.Counts()); break;
            case 1: values = counts.OverallExpected(); break;
            case 2: values = counts.TableExpected(); break;
            case 3: counts.OverallPercent(values); break;
            case 4: counts.TablePercent(values); break;
            case 5: counts.RowPercent(values); break;
            default: counts.ColumnPercent(values); break;
        }
        classifier.WriteMarginValues(*table, first, layout, values, s++, cellLines[k].format, cellLines[k].name);
    }
    if (ErrorPending()) return nullptr;
    // Repeats the condition under which the extra rows were reserved, so layer tests are never
    // written into a layout without room for them.
    if (record.tests && dimensions > 2 && !layout.listLayout) {
        const std::vector<LayerTest> layers = counts.IndependenceTests(counts.KeepLayers());
        for (size_t k = 0; k < layers.size(); ++k) {
            const int tail = classifier.BlockTailRow(layout, static_cast<int>(k));
            // A negative row means that this layer has no block in the table, so its tests have
            // nowhere to go.
            if (tail < 0) continue;
            // The tail row is counted from the first body row. The measures take at to at + 3, the
            // tests at + 5 to at + 7 and the note at + 9: ten rows, the number reserved above.
            const int at = first + tail + 1;
            WriteMeasures(*table, at, layers[k]);
            WriteTestRows(*table, at + 5, "Table Statistics", layers[k], 9.0);
            int noteRow = at + 9;
            WriteSmallExpectedNote(*table, noteRow, layers[k]);
        }
    }
    // Outside the list layout the closing rule goes one row lower than the counted body.
    row = first + classifier.TableRowCount(layout) + (layout.listLayout ? 0 : 1);
    table->SetRowRule(row);
    table->HideRowsFrom(row + 1);
    if (ErrorPending()) return nullptr;
    return table.release();
}
