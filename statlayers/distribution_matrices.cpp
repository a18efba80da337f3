// The DISTDATA procedures of series and groups: their specifications, the
// matrices they compute and the table that shows a series' matrix.
#include "statlayers/distribution_matrices.h"

#include <algorithm>
#include <memory>

#include "command/option_lists.h"
#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "statlayers/dist_computations.h"
#include "statlayers/layer_matrix.h"
#include "statlayers/layer_options.h"
#include "statlayers/option_words.h"
#include "statlayers/scatter_computations.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

// The position in this table is the matrixType that the branches of DistMatrixSpec test: 0 to 3
// use the histogram settings, 4 the kernel, 5 the theory, 6 to 9 the empirical ones and 11 the
// theoretical quantile-quantile ones. Entry 10 is blank so that THEORYQQ keeps index 11. The words
// are upper case because FromOptions compares them with an upper-cased option value.
const char* const kTypeWords[] = {"HIST", "FREQPOLY", "EDGEFREQPOLY", "ASH", "KERNEL", "THEORY",
                                  "CDF", "SURVIVOR", "LOGSURVIVOR", "QUANTILE", "", "THEORYQQ"};
// Parallel to kTypeWords: both tables need the same twelve positions, the blank at 10 included,
// because one matrixType indexes both.
const char* const kTypeTitles[] = {"Histogram", "Histogram Polygon", "Histogram Edge Polygon",
                                   "Av. Shifted Histogram", "Kernel Density", "Theoretical Distribution",
                                   "Empirical CDF", "Empirical Survivor", "Empirical Log Survivor",
                                   "Empirical Quantile", "", "Theoretical Quantile-Quantile"};
// Indexed by fitType, so the order has to agree with the numbers FitMatrixSpec::FromOptions
// assigns: 0 kerndist, 1 nnfit, 2 empqq, 3 kernfit. The words are lower case because CommandText
// prints them as they stand.
const char* const kFitWords[] = {"kerndist", "nnfit", "empqq", "kernfit"};

std::string OptionValue(const OptionList& options, const char* key) {
    return GetOptionValueInList(key, options.items, options.count).c_str();
}

// The name text of a procedure, trimmed and without enclosing double
// quotes, so that "" names nothing.
std::string NameText(const vstring* name) {
    std::string text = name ? name->c_str() : "";
    // For a text of blanks only, both searches give npos. The next step tests this first, because
    // substr with npos as its start would throw.
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    // The length test keeps a lone quote from counting as both the opening and the closing one. A
    // text of two quotes becomes empty, which ValidateMatrixName then reports as a missing name.
    // Blanks inside the quotes stay, since the trimming came before.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return CutOptionText(text, 255);
}

// 1 when the name is given, legal and, for a series' matrix, not the
// series' own; else 0 with the error set.
int ValidateMatrixName(const std::string& matrixName, const std::string* objectName) {
    if (matrixName.empty()) {
        SetError(kErrorMatrixNameMissing);
        return 0;
    }
    // The legality check, the error text and the comparison with the series' name all use the
    // upper-cased form, so names differing only in case count as the same.
    const std::string upper = UpperAscii(matrixName);
    if (CheckObjectName(upper.c_str(), true) != 0) {
        // An error already set by the name check is kept; the general one is set only when none is
        // pending, so a 0 from here leaves an error either way.
        if (!ErrorPending()) SetErrorWithChars(kErrorIllegalName, upper.c_str(), nullptr);
        return 0;
    }
    if (objectName && upper == UpperAscii(*objectName)) {
        SetError(kErrorMatrixNameSameAsObject);
        return 0;
    }
    return 1;
}

// The values of a page series at every observation (NA past its end).
std::vector<double> SeriesValues(series& shown, int observationCount, int lag) {
    // Starting from NA means that the loop writes only positions the series really has. The max
    // with 0 keeps a negative count from turning into a huge size_t.
    std::vector<double> values(static_cast<size_t>(std::max(observationCount, 0)), NA);
    const int length = shown.Count();
    for (int t = 0; t < observationCount; ++t) {
        // With lag 1, observation 0 looks at position -1 and stays NA, while observation 5 reads
        // position 4. A negative lag reads ahead, so the NA values then fall at the end.
        const int at = t - lag;
        if (at >= 0 && at < length) values[t] = shown.Value(at);
    }
    return values;
}

// Returns zero-based positions, in rising order, that index the vectors of SeriesValues. Both
// functions must get the same observationCount, or a position could lie outside the vector.
std::vector<int> IncludedObservations(sample& range, int observationCount) {
    std::vector<int> included;
    for (int t = 0; t < range.count && t < observationCount; ++t)
        if (range.IsIncluded(t)) included.push_back(t);
    return included;
}

// A stored matrix object of the layer matrix's layout.
Matrix* MatrixObjectOf(const LayerMatrix& data) {
    // Matrix takes the column before the row, in its constructor and in ElementAt, whereas
    // LayerMatrix::At takes the row first. Swapping one of the pairs would transpose the stored
    // matrix or run outside it. Until release the unique_ptr frees the object on an early return;
    // afterwards the caller holds it.
    auto made = std::make_unique<Matrix>(data.columns, data.rows);
    if (ErrorPending()) return nullptr;
    for (int r = 0; r < data.rows; ++r)
        for (int c = 0; c < data.columns; ++c) *made->ElementAt(c, r) = data.At(r, c);
    return made.release();
}

// The dialog loop of a procedure: while no program runs, an invalid
// specification (or any, for a view) is shown and its error cleared, and
// the dialog edits the specification until it validates or is cancelled.
// In a program no dialog opens. 1 when the specification can be computed.
// available tells whether the dialog is there, ask runs it over the
// specification.
template <typename Check, typename Available, typename Ask>
int SettleSpecification(bool optionsGiven, Check check, Available available, Ask ask) {
    // Without options the check is not run here and valid starts as false, so outside a program
    // the dialog opens even if the default settings would pass.
    bool valid = optionsGiven && check(true);
    // Clearing the error is what lets the loop below start, since it runs only with no error
    // pending. A user break is left pending instead: the loop is skipped, the final check fails
    // and the caller stops.
    if (optionsGiven && !IsProgramRunning() && ErrorPending() && CurrentError().code != kErrorUserBreak) {
        ShowError();
        ClearError();
    }
    while (!valid && !IsProgramRunning() && !ErrorPending()) {
        if (!available()) {
            SetErrorWithChars(kErrorNotAvailableYet, "The distribution plot data dialog", nullptr);
            return 0;
        }
        // Leaving the dialog without OK returns 0 and sets no error, so the caller ends quietly.
        if (ask() != kDialogOk) return 0;
        valid = check(true);
        if (!valid && ErrorPending()) {
            ShowError();
            ClearError();
        }
    }
    // This check decides in every case that reaches it. In a program the loop is skipped, so a
    // specification without options is tested here for the first time, and the error of a bad one
    // stays pending for the program.
    return check(true);
}

}  // namespace

// ---- the series' specification ---------------------------------------------------

const char* DistMatrixSpec::TypeTitle(int matrixType) {
    return matrixType >= 0 && matrixType < 12 ? kTypeTitles[matrixType] : "";
}

const char* DistMatrixSpec::TypeWord(int matrixType) {
    return matrixType >= 0 && matrixType < 12 ? kTypeWords[matrixType] : "";
}

// The specification is reset first, so nothing from an earlier use survives. The whole option list
// is then handed to the settings the chosen type needs, while the others keep their defaults. An
// unknown dtype leaves the error set and no settings parsed.
void DistMatrixSpec::FromOptions(const OptionList& options, const vstring* name) {
    *this = DistMatrixSpec();
    if (name && !name->IsEmpty()) matrixName = NameText(name);
    std::string word = UpperAscii(OptionValue(options, "DTYPE"));
    if (word.empty()) word = "HIST";
    int type = -1;
    for (int t = 0; t < 12; ++t)
        if (t != 10 && word == kTypeWords[t]) type = t;
    if (type < 0) {
        SetErrorWithChars(kErrorInvalidSpecification, "", ("dtype=" + LowerOptionText(word)).c_str());
        return;
    }
    matrixType = type;
    const vstring* words = options.items;
    if (type <= 3) {
        // Rebuilding the transfer with its type comes before Parse because the constructor chooses
        // the starting fill: types 1 to 3 start unfilled, and type 0 filled.
        histogram = HistogramTransfer(type);
        histogram.Parse(words);
    } else if (type == 4) {
        kernel.Parse(words);
    } else if (type == 5) {
        theory.Parse(words);
    } else if (type <= 9) {
        empirical.Parse(words);
    } else {
        // The same words are read into three parts. The view later copies the distribution
        // settings from theory and the quantile method from empirical into quantileTheory, which
        // is the part computed from.
        quantileTheory.Parse(words);
        empirical.Parse(words);
        theory.Parse(words);
    }
}

// An error already pending makes the result 0 before anything is tested. The matrix name is
// checked ahead of the settings, so when both are wrong the name is the one reported.
int DistMatrixSpec::Validate(const std::string& seriesName, bool reportAsError) const {
    if (ErrorPending()) return 0;
    if (!ValidateMatrixName(matrixName, &seriesName)) return 0;
    const bool quiet = reportAsError;
    if (matrixType <= 3) return histogram.Check(quiet);
    if (matrixType == 4) return kernel.Check(quiet);
    if (matrixType == 5) return theory.Check(quiet);
    if (matrixType <= 9) return empirical.Check(quiet);
    if (matrixType == 11) return quantileTheory.Check(quiet);
    return 1;
}

// Rebuilds the command as text, which the view stores as the remark of the new matrix. The comma
// is added only when the settings print something: a series X with matrix name M and no printed
// settings gives X.distdata(dtype=hist) M.
std::string DistMatrixSpec::CommandText(const std::string& seriesName) const {
    std::string text = seriesName + ".distdata(dtype=" + LowerOptionText(TypeWord(matrixType));
    std::string part;
    if (matrixType <= 3) part = histogram.ToOptionText();
    else if (matrixType == 4) part = kernel.ToOptionText();
    else if (matrixType == 5) part = theory.ToOptionText();
    else if (matrixType <= 9) part = empirical.ToOptionText();
    if (matrixType == 11) {
        // This reads the reference inside quantileTheory, not theory, so settings changed in
        // theory show up only after the view has copied them across. The legend labels are left
        // out here.
        const std::string theoretical = quantileTheory.reference.ToOptionTextWithoutLegend();
        if (!theoretical.empty()) {
            part = theoretical;
            const std::string empiricalText = empirical.ToOptionText();
            if (!empiricalText.empty()) part += ", " + empiricalText;
        }
    }
    if (!part.empty()) text += ", " + part;
    return text + ") " + matrixName;
}

void DistMatrixSpec::OptionLines(std::vector<std::string>& lines) const {
    if (matrixType <= 3) histogram.AppendSummary(lines);
    else if (matrixType == 4) kernel.AppendSummary(lines);
    else if (matrixType == 5) theory.AppendSummary(lines);
    else if (matrixType <= 9) empirical.AppendSummary(lines);
    else if (matrixType == 11) {
        empirical.AppendSummary(lines);
        quantileTheory.reference.AppendSummary(lines);
    }
}

// row is both input and output: it comes in as the first free line and goes out as the first line
// for data. Without a current sample the method returns early, leaving row and the table as they
// were.
void DistMatrixSpec::WriteTableHeader(DenseTable& table, int& row, int points, const std::vector<std::string>& lines,
                                      const std::string& seriesName) const {
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return;
    table.AddSampleHeader(SampleTextOf(*range), range->included, row, 0);
    --row;  // the title takes the place of the included observations
    table.SetTextCharsAndFlags(0, row++, ("Distribution matrix: " + std::string(TypeTitle(matrixType))).c_str(), 0);
    table.SetTextCharsAndFlags(0, row++, ("Original Series: " + seriesName).c_str(), 0);
    table.SetTextCharsAndFlags(0, row++, ("Matrix rows: " + std::to_string(points)).c_str(), 0);
    table.SetRowRule(row++);
    table.SetTextCharsAndFlags(0, row++, "Options", 32);
    for (const std::string& line : lines) table.SetTextCharsAndFlags(0, row++, line.c_str(), 0);
    table.SetRowRule(row++);
    std::vector<const char*> headings;
    // A histogram needs three columns, with the bin range heading over the first two and the
    // frequency in the third. It writes its own headings and leaves the list empty, so the loop
    // below adds nothing.
    if (matrixType == 0) {
        table.SetTextCharsAndFlags(0, row, "     Bin Range     ", 4);
        table.SetTextCharsAndFlags(2, row, "Frequency", 4);
        table.MergeCells(0, 1, 0, row);
    } else if (matrixType <= 5) {
        headings = {"Value", "Density"};
        // Bracketed kernel estimates have a density for each of three bandwidths, hence four
        // headings instead of two.
        if (matrixType == 4 && kernel.kernel.bracketed) headings = {"Value", "Low BW", "Medium BW", "High BW"};
    } else if (matrixType <= 9) {
        headings = {"Value", "Probability"};
        // These four headings match the order in which ShowDistributionMatrixView puts the rows
        // together when confidence intervals are on: value, probability, lower bound, upper bound.
        if (empirical.confidenceIntervals) headings = {"Value", "Probability", "Lower C.I.", "Upper C.I."};
    } else {
        // The matrix holds the sorted series in its first row and the
        // distribution's quantiles in its second; the headings follow it.
        headings = {"Series Quantiles", "Dist. Quantiles"};
    }
    for (size_t c = 0; c < headings.size(); ++c) table.SetTextCharsAndFlags(static_cast<int>(c), row, headings[c], 4);
    table.AddCellFlags(row, 0, table.GetColumnCount() - 1, 32);
    // The caller relies on row standing just below the headings: it writes data from row on, and
    // its failure message on row - 1, over the headings.
    ++row;
}

// ---- the group's specification -------------------------------------------------------

const char* FitMatrixSpec::TypeWord(int fitType) { return fitType >= 0 && fitType < 4 ? kFitWords[fitType] : ""; }

// Starts from a reset specification, like the one for series. With no dtype a kernel fit is
// assumed. Kernel density and kernel fit share the kernelFit settings and are told apart only by
// fitType.
void FitMatrixSpec::FromOptions(const OptionList& options, const vstring* name) {
    *this = FitMatrixSpec();
    if (name && !name->IsEmpty()) matrixName = NameText(name);
    std::string word = OptionValue(options, "dtype");
    if (word.empty()) word = "KERNFIT";
    const std::string upper = UpperAscii(word);
    const vstring* words = options.items;
    if (upper == "EMPQQ") {
        fitType = 2;
        quantile.Parse(words);
    } else if (upper == "KERNFIT" || upper == "KERNDIST") {
        fitType = upper == "KERNFIT" ? 3 : 0;
        kernelFit.Parse(words);
    } else if (upper == "NNFIT") {
        fitType = 1;
        neighbour.Parse(words);
    } else {
        SetErrorWithChars(kErrorInvalidSpecification, "", ("dtype=" + LowerOptionText(word)).c_str());
        return;
    }
    // Only the neighbour fit and the empirical quantile-quantile type read the MULT option; the
    // two kernel types keep the default handling.
    if (fitType == 1 || fitType == 2) {
        const std::string mult = UpperAscii(OptionValue(options, "MULT"));
        if (mult.empty() || mult == "FIRST") seriesHandling = 0;
        else if (mult == "PAIRS") seriesHandling = 1;
        else if (mult == "ALL") seriesHandling = 2;
    }
}

int FitMatrixSpec::Validate(bool reportAsError) const {
    if (ErrorPending()) return 0;
    // The null pointer turns off the comparison with the object's own name, which applies only to
    // a series' matrix.
    if (!ValidateMatrixName(matrixName, nullptr)) return 0;
    if (fitType == 0 || fitType == 3) return kernelFit.Check(reportAsError);
    if (fitType == 1) return neighbour.Check(reportAsError);
    return quantile.Check(reportAsError);
}

std::string FitMatrixSpec::CommandText(const std::string& groupName) const {
    std::string part;
    if (fitType == 0 || fitType == 3) part = kernelFit.ToOptionText();
    else if (fitType == 1) part = neighbour.ToOptionText();
    else part = quantile.ToOptionText();
    return LowerOptionText(groupName) + ".distdata(dtype=" + TypeWord(fitType) + ", " + part + ")";
}

// Lists the member pairs, one per matrix to compute; seriesCount must be set before the call. With
// four series, handling 0 gives (0,1), (0,2), (0,3), handling 1 gives (0,1), (2,3), and handling 2
// gives all six pairs with i < j.
std::vector<std::pair<int, int>> FitMatrixSpec::MatrixMembers() const {
    std::vector<std::pair<int, int>> members;
    const int n = seriesCount;
    const int handling = fitType == 0 || fitType == 3 ? 0 : seriesHandling;
    if (handling == 0) {
        // Kernel density concerns one series at a time, so it starts at member 0 and pairs each
        // with itself. The other types start at 1, because member 0 is the first of every pair.
        for (int i = fitType == 0 ? 0 : 1; i < n; ++i) members.push_back({fitType == 0 ? i : 0, i});
    } else if (handling == 1) {
        // The bound i + 1 < n drops an unpaired last series: five members give (0,1) and (2,3),
        // and member 4 is not used.
        for (int i = 0; i + 1 < n; i += 2) members.push_back({i, i + 1});
    } else if (handling == 2) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) members.push_back({i, j});
    }
    return members;
}

// ---- the procedures ---------------------------------------------------------------------

viewObject* ShowDistributionMatrixView(series* shown, const OptionList* options, const vstring* name) {
    if (ErrorPending() || !shown) return nullptr;
    DistMatrixSpec spec;
    spec.FromOptions(options ? *options : OptionList(), name);
    if (ErrorPending()) return nullptr;
    const std::string seriesName = shown->GetNameText().c_str();
    DistMatrixDialogRecord record(spec);
    if (!SettleSpecification(
            options != nullptr, [&](bool report) { return spec.Validate(seriesName, report); },
            [] { return HasDialog("STAT_DISTMATRIX"); }, [&] { return RunDialog("STAT_DISTMATRIX", record); }))
        return nullptr;

    // The part's settings become the options of the layer the matrix
    // stands for.
    if (spec.matrixType <= 3) {
        // The dialog edits the specification after the options were parsed, so the type inside the
        // histogram settings is set again from matrixType. Both polygon types are forced to be
        // unfilled; the shifted histogram keeps its fill setting.
        spec.histogram.type = spec.matrixType;
        if (spec.matrixType == 1 || spec.matrixType == 2) spec.histogram.fill = 0;
    }
    if (spec.matrixType == 11) {
        // Assigning through the base type copies only the distribution, its parameters and the
        // estimation settings. The fill and legend of the reference, which belong to the derived
        // type, stay as they were parsed.
        static_cast<TheoryDistSpecTransfer&>(spec.quantileTheory.reference) = spec.theory;
        spec.quantileTheory.quantileMethod = spec.empirical.quantileMethod;
    }
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    const int observations = static_cast<int>(range->count);
    const std::vector<double> values = SeriesValues(*shown, observations, 0);
    const std::vector<int> included = IncludedObservations(*range, observations);
    LayerMatrix data;
    std::vector<double> extra;
    std::vector<std::string> names;
    if (spec.matrixType <= 3) {
        // Inside these branches the local options hides the function's parameter of the same name.
        HistogramOptions options(spec.matrixType);
        options.FromTransfer(spec.histogram);
        ComputeHistogram(data, extra, values.data(), included, options);
    } else if (spec.matrixType == 4) {
        KernelDistOptions options;
        options.FromTransfer(spec.kernel);
        ComputeKernelDensity(data, extra, values.data(), included, options.kernelValues);
    } else if (spec.matrixType == 5) {
        TheoryDistOptions options;
        options.FromTransfer(spec.theory);
        ComputeTheoryDensity(data, extra, names, values.data(), included, options);
    } else if (spec.matrixType <= 9) {
        EmpiricalDistOptions options(spec.matrixType);
        options.FromTransfer(spec.empirical);
        LayerMatrix bands;
        ComputeEmpiricalDist(data, values.data(), included, options, &bands);
        // The bounds can be joined only if both matrices have the same columns, since column c has
        // to mean the same point in each. Rows 0 and 1 come from the estimate, rows 2 and 3 from
        // rows 1 and 2 of the bands.
        if (!ErrorPending() && options.confidenceIntervals && bands.columns == data.columns) {
            LayerMatrix grown;
            grown.Shape(4, data.columns, NA);
            for (int c = 0; c < data.columns; ++c) {
                grown.At(0, c) = data.At(0, c);
                grown.At(1, c) = data.At(1, c);
                grown.At(2, c) = bands.At(1, c);
                grown.At(3, c) = bands.At(2, c);
            }
            data = grown;
        }
    } else {
        QuantileTheoryOptions options;
        options.FromTransfer(spec.quantileTheory);
        std::vector<double> parameters;
        ComputeTheoryQQ(data, extra, parameters, names, values.data(), included, options);
    }
    // A user break returns with its error still pending and shows no message, so it is tested
    // before the handling of other errors.
    if (CurrentError().code == kErrorUserBreak) return nullptr;
    // A failed computation shows its error and leaves the table without
    // data.
    if (ErrorPending()) {
        // In a program the error stays pending and no table is made. Otherwise it is shown and
        // cleared, and data is emptied so that no partial result is displayed and points becomes 0
        // below.
        if (IsProgramRunning()) return nullptr;
        ShowError();
        ClearError();
        data = LayerMatrix();
    }

    std::vector<std::string> lines;
    // This has to follow the copying of settings above, because for type 11 the lines are taken
    // from quantileTheory.reference.
    spec.OptionLines(lines);
    const int points = data.columns;
    // At least three columns are made even when there is no data, since the histogram headings
    // reach column 2. The 20 extra rows take the header, the option lines and the headings.
    auto table = std::make_unique<ActiveDenseTable>(std::max(data.rows, 3), points + 20, 140, 0);
    if (ErrorPending()) return nullptr;
    int row = 0;
    spec.WriteTableHeader(*table, row, points, lines, seriesName);
    if (ErrorPending()) return nullptr;
    // The message replaces the heading line, and the empty text clears the second heading. The
    // table is still returned, but no matrix object is created.
    if (points == 0) {
        table->SetTextCharsAndFlags(0, row - 1, "** Error in distribution calculation**", 4);
        table->SetTextCharsAndFlags(1, row - 1, "", 4);
        return table.release();
    }
    // The table shows the matrix transposed: each point, a column of the matrix, becomes a line. A
    // matrix of 2 rows and 50 columns fills 50 lines of 2 cells.
    for (int p = 0; p < points; ++p)
        for (int q = 0; q < data.rows; ++q) table->SetNumberSpecAndFlags(q, row + p, data.At(q, p), 0, 4);
    table->SetJustification(0, row, table->GetColumnCount() - 1, table->GetRowCount() - 1, 0, 4);

    const std::string matrixName = UpperAscii(spec.matrixName);
    Matrix* matrix = MatrixObjectOf(data);
    if (!matrix) return nullptr;
    const std::string remark = spec.CommandText(seriesName);
    // The raw pointer from MatrixObjectOf is handed over here and is neither used nor freed
    // afterwards. If an error is pending after the call, the table is dropped and nullptr
    // returned.
    FinishNewObject(matrix, matrixName.c_str(), false, false, remark.c_str(), nullptr, !IsProgramRunning());
    if (ErrorPending()) return nullptr;
    return table.release();
}

void ShowFitMatrixView(series_list* shown, const OptionList* options, const vstring* name) {
    if (ErrorPending() || !shown) return;
    FitMatrixSpec spec;
    spec.FromOptions(options ? *options : OptionList(), name);
    if (ErrorPending()) return;
    spec.seriesCount = shown->Count();
    // A single series is refused for every type, kernel density included, and before a dialog can
    // open.
    if (spec.seriesCount == 1) {
        SetError(kErrorMoreThanOneSeries);
        return;
    }
    FitMatrixDialogRecord record(spec);
    if (!SettleSpecification(
            options != nullptr, [&](bool report) { return spec.Validate(report); },
            [] { return HasDialog("STAT_FITMATRIX"); }, [&] { return RunDialog("STAT_FITMATRIX", record); }))
        return;
    if (spec.fitType == 0 || spec.fitType == 3) spec.seriesHandling = 0;
    const std::string groupName = shown->GetNameText().c_str();
    // Built once, after the settings are final, and shared by the remarks of all matrices made
    // below.
    const std::string command = spec.CommandText(groupName);

    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return;
    const int observations = static_cast<int>(range->count);
    const std::vector<int> included = IncludedObservations(*range, observations);
    // All members are loaded before the first computation, so the pairs can index columns by
    // member number, and a member that cannot be read ends the procedure before a matrix is
    // stored.
    std::vector<std::vector<double>> columns;
    for (int m = 0; m < spec.seriesCount; ++m) {
        series* member = shown->GetMemberSeriesOrError(m);
        if (!member) return;
        // The member's lag is applied while copying, so all columns line up by observation and one
        // list of included positions serves them all.
        columns.push_back(SeriesValues(*member, observations, shown->GetMemberLag(m)));
    }

    workfile* page = ActivePageOf(GetCurrentWorkfile());
    for (const auto& [first, second] : spec.MatrixMembers()) {
        LayerMatrix data;
        std::vector<double> extra;
        if (spec.fitType == 0) {
            KernelRegOptions kernelOptions;
            kernelOptions.FromTransfer(spec.kernelFit);
            // For kernel density both numbers of the pair are equal, so second alone names the
            // series. Only the kernel part of the regression settings is used.
            ComputeKernelDensity(data, extra, columns[second].data(), included, kernelOptions.kernelValues);
        } else if (spec.fitType == 1) {
            LocalRegOptions neighbourOptions;
            neighbourOptions.FromTransfer(spec.neighbour);
            ComputeLocalRegFit(data, extra, columns[first].data(), columns[second].data(), included, neighbourOptions,
                               nullptr, observations);
        } else if (spec.fitType == 2) {
            QuantileEmpiricalOptions quantileOptions;
            quantileOptions.FromTransfer(spec.quantile);
            ComputeEmpiricalQQ(data, extra, columns[first].data(), columns[second].data(), included,
                               quantileOptions.quantileMethod, quantileOptions.showLine != 0);
        } else {
            KernelRegOptions kernelOptions;
            kernelOptions.FromTransfer(spec.kernelFit);
            ComputeKernelRegFit(data, extra, columns[first].data(), columns[second].data(), included, kernelOptions,
                                nullptr, observations);
        }
        // An error ends the whole run; matrices finished for earlier pairs are not undone here. A
        // pair that gives no points and no error is merely skipped by the next test.
        if (ErrorPending()) return;
        if (data.columns < 1) continue;
        std::string remark = command + "  series: ";
        if (spec.fitType == 0)
            remark += shown->GetMemberName(second).c_str();
        else
            remark += std::string(shown->GetMemberName(first).c_str()) + " " + shown->GetMemberName(second).c_str();
        Matrix* matrix = MatrixObjectOf(data);
        if (!matrix) return;
        int counter = 1;
        // Several matrices can come from one base name, so the page is asked for a free name each
        // time. With no active page the upper-cased name is used as it is.
        const vstring matrixName = page ? page->MakeFreeName(UpperAscii(spec.matrixName).c_str(), &counter)
                                        : vstring(UpperAscii(spec.matrixName).c_str());
        // The last argument is true only outside a program and for fewer than three series. Larger
        // groups can produce many matrices: five series with all pairs give ten.
        FinishNewObject(matrix, matrixName.c_str(), false, false, remark.c_str(), nullptr,
                        !IsProgramRunning() && spec.seriesCount < 3);
        if (ErrorPending()) return;
    }
}
