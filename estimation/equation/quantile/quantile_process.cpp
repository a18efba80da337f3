// The quantile process view and the slope and symmetry tests of a QREG
// equation.
#include "estimation/equation/quantile/quantile_process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "command/command_processor.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/lists/coef_list.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/quantile/quantile_estimation.h"
#include "estimation/equation/quantile/quantile_process_dialog_records.h"
#include "estimation/equation/quantile/quantile_simplex.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// The cell flag of a number cell, as the other estimation tables set it.
constexpr uint32_t kFlagNumber = 2;

// The index is column-major and zero-based, with n as the leading dimension: At(1, 2, 3) is 2 * 3
// + 1 = 7. The operands are widened to size_t before the product, so a large matrix does not
// overflow int.
size_t At(int i, int j, int n) { return static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i); }

// The format must take exactly one double, since the value is its sole argument. Text beyond 63
// characters is cut by snprintf rather than overrunning the buffer.
std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The value of the option whose name (left of "=") is the key, without
// regard to case; found tells whether the option is there at all.
std::string OptionValue(const OptionList& options, const char* key, bool* found) {
    *found = false;
    const std::string upperKey = UpperAscii(key);
    // The first matching item wins, so a repeated option's later values are ignored.
    for (int i = 0; i < options.count; ++i) {
        const std::string item = options.items[i].c_str();
        const size_t equals = item.find('=');
        // An item without "=" is compared whole, because substr(0, npos) is the entire text. A
        // bare "graph" therefore matches the key GRAPH.
        if (UpperAscii(item.substr(0, equals)) != upperKey) continue;
        *found = true;
        // npos + 1 would wrap to 0 and return the option's own name as its value, so an item
        // without "=" gets an empty value here. For "n=20" the result is "20". Callers tell a bare
        // option from an absent one by found.
        return equals == std::string::npos ? std::string() : item.substr(equals + 1);
    }
    return std::string();
}

// The text must be a number to its last character: ".95" gives 0.95, while "0.5x", "10 " and an
// empty text give NA. ParseValueList relies on this to tell numbers from object names, and the
// option checks to catch typing errors.
double NumberOfText(const std::string& text) {
    if (text.empty()) return NA;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? value : NA;
}

// Blank-separated numbers and the names of scalars, vectors and matrices of
// the page (every element of them); false when a word is neither.
bool ParseValueList(const std::string& text, std::vector<double>& values) {
    // Values are appended in the order of the words. An empty text gives true with nothing
    // appended, so callers test for an empty result as well.
    size_t position = 0;
    while (true) {
        // Tabs and commas separate words too. In "0.25, 0.75" the first word runs from 0 to the
        // comma at 4, the search resumes there, skips the comma and the blank, and takes the
        // second word from 6 to the end of the text.
        const size_t first = text.find_first_not_of(" \t,", position);
        if (first == std::string::npos) break;
        const size_t last = text.find_first_of(" \t,", first);
        const std::string word = text.substr(first, last == std::string::npos ? std::string::npos : last - first);
        position = last == std::string::npos ? text.size() : last;
        const double value = NumberOfText(word);
        // NumberOfText gives NA both for the word "NA" and for a word that is no number, so the
        // literal is tested by name. It goes into the list as a missing value instead of being
        // looked up as an object; the list checks refuse it later.
        if (!IsMissing(value) || UpperAscii(word) == "NA") {
            values.push_back(value);
            continue;
        }
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        auto* object = page ? dynamic_cast<nvMatrix*>(page->FindObject(UpperAscii(word).c_str(), 0, false)) : nullptr;
        // An error left by the lookup is dropped, so that the false returned here lets the caller
        // report the problem in its own words.
        if (ErrorPending()) ClearError();
        if (!object) return false;
        const int count = object->GetRowCount() * object->GetColumnCount();
        // The elements are taken in storage order. The order does not matter to the views, since
        // ValidateQuantileList sorts the quantiles.
        for (int i = 0; i < count; ++i) values.push_back(object->Data()[i]);
    }
    return true;
}

// The view's keyword, which an unrecognized option's message names.
const char* ViewKeyword(QregProcessView kind) {
    switch (kind) {
        case QregProcessView::kProcess: return "QRPROCESS";
        case QregProcessView::kSlope: return "QRSLOPE";
        case QregProcessView::kSymmetry: return "QRSYMM";
    }
    return "";
}

// Whether the option's name (left of "=") is one the view reads: "SIZE"
// and "GRAPH" belong to the process view alone.
bool IsKnownOption(QregProcessView kind, const std::string& item) {
    const std::string key = UpperAscii(item.substr(0, item.find('=')));
    for (const char* known : {"QUANTOUT", "COEFOUT", "COVOUT", "N", "INCPT"})
        if (key == known) return true;
    // For the two tests these keys count as unknown, so Init rejects SIZE or GRAPH there instead
    // of ignoring them.
    return kind == QregProcessView::kProcess && (key == "SIZE" || key == "GRAPH");
}

}  // namespace

// Sets the defaults of the view, then lets the arguments and options override them. It checks
// names of options but not their values, which is left to Validate, so that a sheet can still open
// on a bad value. False means that an unrecognized option has raised an error.
bool QregProcessOptions::Init(QregProcessView kind, const std::string& arguments, const OptionList& options) {
    view = kind;
    output = 0;
    for (std::string& name : saveNames) name.clear();
    userList = arguments;
    // For a text of blanks alone find_first_not_of gives npos; the minimum turns that into the
    // text's length, and the whole list is erased. It then counts as no list.
    userList.erase(0, std::min(userList.size(), userList.find_first_not_of(' ')));
    // The choice codes are 0 for a number of equal parts, 1 for a typed list and 2 for the
    // estimation's own quantile (with 1 - tau and the median in the symmetry view). Init sets 2
    // further down, from N=0.
    choice = userList.empty() ? 0 : 1;
    // The default of 4 puts the tests at the quartiles 0.25, 0.5 and 0.75, with the estimation's
    // quantile added; 10 gives the process view the deciles.
    numberText = kind == QregProcessView::kProcess ? "10" : "4";
    sizeText = ".95";
    interceptOnly = false;
    bool found = false;
    const char* const saveKeys[] = {"QUANTOUT", "COEFOUT", "COVOUT"};
    for (int i = 0; i < 3; ++i) {
        const std::string value = OptionValue(options, saveKeys[i], &found);
        if (found) saveNames[i] = value.substr(0, 24);
    }
    // A typed list takes precedence: N is then accepted as an option but has no effect.
    if (userList.empty()) {
        const std::string value = OptionValue(options, "N", &found);
        if (found && !value.empty()) {
            numberText = value.substr(0, 255);
            // N=0 is a request for no added grid and becomes choice 2. A text that is not a number
            // keeps choice 0, and Validate refuses it later.
            choice = NumberOfText(numberText) == 0.0 ? 2 : 0;
        }
    }
    if (kind == QregProcessView::kProcess) {
        const std::string size = OptionValue(options, "SIZE", &found);
        if (found && !size.empty()) sizeText = size.substr(0, 255);
        OptionValue(options, "GRAPH", &found);
        if (found) output = 1;
    }
    OptionValue(options, "INCPT", &found);
    interceptOnly = found;
    // Names are checked in a pass of their own because the lookups above see just the keys they
    // ask for and would pass over a misspelled option in silence.
    for (int i = 0; i < options.count; ++i) {
        const std::string item = options.items[i].c_str();
        if (item.empty() || IsKnownOption(kind, item)) continue;
        SetErrorWithChars(kErrorUnrecognizedOptionFor, item.c_str(), ViewKeyword(kind));
        return false;
    }
    return true;
}

// Returns -1 for a typed list and 0 for the estimation's quantile alone. Otherwise it is the
// number of equal parts, so 4 yields the three interior points 1/4, 2/4 and 3/4. A fraction is cut
// off ("4.7" gives 4), and an unreadable text gives 0, which Validate refuses under choice 0.
int QregProcessOptions::NumberOfQuantiles() const {
    if (choice == 1) return -1;
    if (choice == 2) return 0;
    const double value = NumberOfText(numberText);
    return IsMissing(value) ? 0 : static_cast<int>(value);
}

double QregProcessOptions::ConfidenceSize() const { return NumberOfText(sizeText); }

// One set of checks serves two callers. With raise a failure becomes a pending error that ends the
// view; without it the message goes to the status bar and no error is set, so the sheet can open
// again for a correction.
bool QregProcessOptions::Validate(bool raise) const {
    auto fail = [raise](const char* detail) {
        if (raise) SetErrorWithChars(kErrorInvalidSpecification, "", detail);
        else ShowStatusText((std::string("Please enter a valid value ") + detail).c_str());
        return false;
    };
    if (choice == 1 && userList.empty()) return fail("for the quantiles to test");
    // The sheet also reads the list, so that the user corrects it there; a
    // typed list is checked when the view builds it, with its own errors.
    if (choice == 1 && !raise) {
        // The parsed values serve for checking alone and are discarded; BuildQuantileList parses
        // the text again. The object lookups of the parse may leave an error, which is cleared so
        // that the sheet's loop does not take it for a failure.
        std::vector<double> values;
        const bool parsed = ParseValueList(userList, values) && !values.empty();
        if (ErrorPending()) ClearError();
        if (!parsed) {
            ShowStatusText("Please enter valid values for the test quantiles");
            return false;
        }
        for (double v : values)
            if (IsMissing(v) || !(v > 0.0 && v < 1.0))
                return fail("for the test quantile (must be greater than 0 and less than 1).");
    }
    if (choice == 0) {
        const int number = NumberOfQuantiles();
        if (number <= 1 || number >= 501)
            return fail("for the number of quantiles (must be greater than 1 and less than 500).");
    }
    if (view == QregProcessView::kProcess) {
        // The size is a fraction, not a percentage: 0.95 passes and 95 fails. It is tested for the
        // process view alone, the one that reads the SIZE option.
        const double size = ConfidenceSize();
        if (IsMissing(size) || !(size > 0.0 && size < 1.0))
            return fail("for the confidence interval size (must be greater than 0 and less than 1).");
    }
    return true;
}

// Leaves the quantiles ascending, distinct and strictly between 0 and 1, which the pairing in
// SlopeRestrictions and SymmetryRestrictions relies on. On false an error is set and the list must
// not be used; it may already have been sorted.
bool ValidateQuantileList(std::vector<double>& list) {
    if (list.empty()) {
        SetErrorWithChars(kErrorDuplicateSpecification, "", "for quantiles");
        return false;
    }
    // Missing values are refused before the sort, because std::sort needs a consistent ordering
    // and a NaN among the values would break it.
    for (double v : list)
        if (IsMissing(v)) {
            SetErrorWithChars(kErrorMissingValue, "", "in list of quantiles");
            return false;
        }
    std::sort(list.begin(), list.end());
    std::vector<double> kept;
    // The tolerance merges values that differ by rounding alone. For example 1.0 - 0.7 comes out
    // slightly above 0.3, and an exact comparison would keep both as two quantiles with almost
    // identical estimates and a near singular joint covariance.
    for (double v : list)
        if (kept.empty() || std::fabs(v - kept.back()) >= 1e-8) kept.push_back(v);
    // The condition is written as a negated range, so a value that fails both comparisons is
    // refused as well. The ends 0 and 1 themselves are refused.
    for (double v : kept)
        if (!(v > 0.0 && v < 1.0)) {
            SetErrorWithChars(kErrorMustBeBetweenZeroAndOne, "Quantile values", "");
            return false;
        }
    list = kept;
    return true;
}

// Puts the quantiles together in whatever order is convenient, duplicates included, and leaves
// ordering and merging to ValidateQuantileList. The size tests come last because they must count
// distinct quantiles. k is the number of coefficients per quantile and matters just for the limit
// at the end.
bool BuildQuantileList(std::vector<double>& list, const QregProcessOptions& options, double tau, int k) {
    list.clear();
    const bool symmetry = options.view == QregProcessView::kSymmetry;
    if (options.choice == 1) {
        std::vector<double> values;
        if (!ParseValueList(options.userList, values) || values.empty()) {
            SetErrorWithChars(kErrorInvalidSpecification, "", "for the test quantiles");
            return false;
        }
        // The symmetry test needs each quantile with its mirror image and the median. Adding 0.5
        // and both v and 1 - v makes the sorted list symmetric about its middle: "0.1 0.25"
        // becomes 0.1, 0.25, 0.5, 0.75, 0.9. The estimation's own tau is not added to a typed list
        // here.
        if (symmetry) {
            list.push_back(0.5);
            for (double v : values) {
                list.push_back(v);
                list.push_back(1.0 - v);
            }
        } else {
            // The estimation's quantile joins the typed values in the process view and the slope
            // test. If it is among them already, the merge removes the repetition.
            list.push_back(tau);
            list.insert(list.end(), values.begin(), values.end());
        }
    } else {
        const int q = options.NumberOfQuantiles();
        if (symmetry) {
            list.push_back(0.5);
            if (tau != 0.5) {
                list.push_back(tau);
                list.push_back(1.0 - tau);
            }
            // Only points below the median are generated, each with its mirror. With q = 5 the
            // loop adds 0.2 and 0.8, then 0.4 and 0.6. With q = 4 it stops after 0.25 and 0.75,
            // because 2/4 is the median already in the list. With q = 0 it adds nothing.
            for (int j = 1; j <= (q - 1) / 2; ++j) {
                list.push_back(static_cast<double>(j) / q);
                list.push_back(1.0 - static_cast<double>(j) / q);
            }
        } else {
            list.push_back(tau);
            // The i / q are the interior points, so q parts add q - 1 quantiles: q = 4 with tau =
            // 0.3 gives 0.25, 0.3, 0.5 and 0.75. With q = 0 nothing but tau remains, and the count
            // below refuses it.
            for (int i = 1; i < q; ++i) list.push_back(static_cast<double>(i) / q);
        }
    }
    if (!ValidateQuantileList(list)) return false;
    // A slope or process needs two distinct quantiles, a symmetry test one pair and the median. A
    // typed "0.5" for an estimation at 0.5 merges to one quantile and fails here.
    if (static_cast<int>(list.size()) < (symmetry ? 3 : 2)) {
        SetError(kErrorInsufficientQuantiles);
        return false;
    }
    // The joint covariance has (k * quantiles) squared elements, so the number of joint
    // coefficients is held to 1000: with k = 10 at most 100 quantiles pass.
    if (k * static_cast<int>(list.size()) >= 1001) {
        SetErrorWithChars(kErrorTooManyCoefficients, "", "for testing. Reduce number of quantiles.");
        return false;
    }
    return true;
}

// Coefficient j of quantile i is element i * k + j of the coefficients and also the row and column
// of the covariance. False comes with a pending error or a user break. True guarantees the
// coefficients but not the covariance, which stays NA when it cannot be computed, so that the
// views can still show the estimates.
bool EstimateQuantileProcess(std::vector<double>& coefficients, std::vector<double>& covariance,
                             const std::vector<double>& taus, const std::vector<double>& start,
                             const QregProblem& problem, const QregSettings& settings,
                             const QregBootstrapSpec& bootstrap) {
    const int nq = static_cast<int>(taus.size()), k = problem.k, total = nq * k;
    coefficients.assign(static_cast<size_t>(nq) * static_cast<size_t>(k), NA);
    covariance.assign(static_cast<size_t>(total) * static_cast<size_t>(total), NA);
    std::vector<qreg_results> records;
    std::vector<std::vector<double>> residuals(static_cast<size_t>(nq));
    // Each fit starts from the solution of the quantile before it. The taus are ascending, so
    // neighbouring solutions tend to be close and the solver has less far to go; the first starts
    // from the caller's values.
    std::vector<double> previous = start;
    for (int i = 0; i < nq; ++i) {
        if (PumpMessages() == kErrorUserBreak) return false;
        records.emplace_back(k, taus[static_cast<size_t>(i)]);
        qreg_results& record = records.back();
        record.coefficients = previous;
        // Errors other than a user break are cleared so that the remaining quantiles are still
        // fitted. The failure is not lost: it stays in the record's status, which the loop below
        // tests.
        FitQuantile(record, residuals[static_cast<size_t>(i)], problem, settings, false);
        if (ErrorCode() == kErrorUserBreak) return false;
        if (ErrorPending()) ClearError();
        // A failed fit starts the next one from zeros, not from its own NA.
        previous = record.coefficients;
        for (double& v : previous)
            if (IsMissing(v)) v = 0.0;
    }
    for (int i = 0; i < nq; ++i) {
        const qreg_results& record = records[static_cast<size_t>(i)];
        // A status below 1 covers the reset value -99 of a fit that never finished. One failed
        // quantile ends the whole process, since the joint covariance needs them all; the message
        // names the first one by its tau.
        if (record.status < 1) {
            SetErrorWithChars(kErrorEstimatesNotValid, "",
                              ("for specification (tau=" + Formatted("%.5g", record.tau) + ")").c_str());
            return false;
        }
        for (int j = 0; j < k; ++j)
            coefficients[static_cast<size_t>(i * k + j)] = record.coefficients[static_cast<size_t>(j)];
    }

    // J depends on the regressors and weights but not on tau, so one computation serves all pairs
    // of quantiles.
    const std::vector<double> j = WeightedCrossProducts(problem);
    // Writes the covariance block of quantiles a and b and, transposed, that of b and a, so the
    // callers need to visit b <= a only. With k = 2, a = 1 and b = 0, the block's element (1, 0)
    // goes to row 3, column 0 and to row 0, column 3.
    auto setBlock = [&](int a, int b, const std::vector<double>& block, double factor) {
        for (int c = 0; c < k; ++c)
            for (int r = 0; r < k; ++r) {
                const double value = factor * block[At(r, c, k)];
                covariance[At(a * k + r, b * k + c, total)] = value;
                covariance[At(b * k + c, a * k + r, total)] = value;
            }
    };
    if (settings.covariance == 0) {
        std::vector<double> m = j;
        // When J does not factor, the covariance stays NA and the result is still true: the
        // estimates are shown without standard errors.
        if (!CholeskyWithTolerance(m, k, 1e-12)) return true;
        // J^-1 as J^-1 I I^-1: the identity is its own factor.
        std::vector<double> identity(m.size(), 0.0);
        for (int c = 0; c < k; ++c) identity[At(c, c, k)] = 1.0;
        const std::vector<double> inverse = InverseSandwich(m, identity, identity, k);
        for (int a = 0; a < nq; ++a)
            for (int b = 0; b <= a; ++b) {
                const double ta = taus[static_cast<size_t>(a)], tb = taus[static_cast<size_t>(b)];
                // The block is s_a s_b (min(ta, tb) - ta tb) J^-1. For quantiles 0.25 and 0.75 the
                // last factor is 0.25 - 0.1875 = 0.0625; on the diagonal it reduces to the
                // familiar tau (1 - tau), 0.25 at the median.
                setBlock(a, b, inverse,
                         records[static_cast<size_t>(a)].sparsity * records[static_cast<size_t>(b)].sparsity *
                             (std::min(ta, tb) - ta * tb));
            }
        return true;
    }
    if (settings.covariance == 1) {
        // All the flags are tested before any block is formed, because a flagged record may hold
        // no usable factor in moment. Unlike the ordinary covariance, a sandwich that failed at
        // one quantile ends the view with an error.
        for (const qreg_results& record : records) {
            const std::string tauText = "(tau=" + Formatted("%.5g", record.tau) + ")";
            if (record.flags & kQregSandwichBandwidth) {
                SetErrorWithChars(kErrorInvalidValueFor, "",
                                  ("bandwidth in sandwich covariance estimation for " + tauText).c_str());
                return false;
            }
            if (record.flags & (kQregSandwichError | kQregSandwichSingular | kQregSandwichInvalid)) {
                SetErrorWithChars(kErrorErrorIn, "", ("sandwich covariance estimation for " + tauText).c_str());
                return false;
            }
        }
        for (int a = 0; a < nq; ++a)
            for (int b = 0; b <= a; ++b) {
                const double ta = taus[static_cast<size_t>(a)], tb = taus[static_cast<size_t>(b)];
                // Here the block is (min(ta, tb) - ta tb) H_a^-1 J H_b^-1, with a different moment
                // matrix on each side. It need not be symmetric when a and b differ, which is why
                // setBlock places the mirrored block as a transpose.
                setBlock(a, b,
                         InverseSandwich(records[static_cast<size_t>(a)].moment, j, records[static_cast<size_t>(b)].moment, k),
                         std::min(ta, tb) - ta * tb);
            }
        return true;
    }
    if (settings.covariance != 2) {
        SetError(kErrorInternal);
        return false;
    }
    // Every quantile resamples the same observations: the generator is
    // reseeded with one seed before each.
    std::unique_ptr<RndGen> generator(CreateRndGen(bootstrap.generator));
    if (!generator) {
        SetError(kErrorInternal);
        return false;
    }
    // A seed of -1 asks for a fresh one. It is drawn once, ahead of the loop, and the mask keeps
    // it within 31 bits; drawing it inside the loop would give each quantile its own resamples and
    // lose the covariances between quantiles.
    const long long seed = bootstrap.seed == -1 ? static_cast<long long>(MakeRandomSeed() & 0x7FFFFFFFu) : bootstrap.seed;
    // One matrix holds the draws of all quantiles, with total entries per replication. Quantile i
    // fills the k entries from offset i * k, so each replication lines up the joint coefficient
    // vector that DrawsCovariance needs.
    std::vector<double> draws(static_cast<size_t>(bootstrap.replications) * static_cast<size_t>(total), NA);
    for (int i = 0; i < nq; ++i) {
        if (PumpMessages() == kErrorUserBreak) return false;
        generator->Seed(static_cast<uint32_t>(seed));
        RunQregReplications(QregDraws{draws.data() + static_cast<ptrdiff_t>(i) * k, total, 1}, bootstrap,
                            records[static_cast<size_t>(i)], residuals[static_cast<size_t>(i)], problem, *generator);
        if (ErrorCode() == kErrorUserBreak || ErrorCode() == kErrorInternal) return false;
        // Any other failure of the replications is not fatal: the error is dropped, the status bar
        // tells of it and the covariance stays NA beside valid coefficients.
        if (ErrorPending()) {
            ClearError();
            ShowStatusText("Unable to compute MCMB covariances\n");
            return true;
        }
    }
    DrawsCovariance(covariance, QregDraws{draws.data(), total, 1}, bootstrap.replications, total);
    return true;
}

// Tests R b = 0 for q restrictions. r is stored by rows (element i * p + j) while v is
// column-major. Besides the statistic it returns Rb and its covariance, which TestTable uses for
// the separate lines, and these are filled even when the joint statistic is NA.
WaldResult WaldTestOfRestrictions(const std::vector<double>& r, int q, const std::vector<double>& b,
                                  const std::vector<double>& v) {
    const int p = static_cast<int>(b.size());
    WaldResult result;
    result.rb.assign(static_cast<size_t>(q), 0.0);
    result.c.assign(static_cast<size_t>(q) * static_cast<size_t>(q), 0.0);
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < p; ++j) result.rb[static_cast<size_t>(i)] += r[static_cast<size_t>(i * p + j)] * b[static_cast<size_t>(j)];
    // C = R V R'.
    std::vector<double> rv(static_cast<size_t>(q) * static_cast<size_t>(p), 0.0);
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < p; ++j) {
            const double rij = r[static_cast<size_t>(i * p + j)];
            // A restriction row has just two or three nonzero entries among its p, so skipping the
            // zeros avoids most of the inner loops.
            if (rij == 0.0) continue;
            for (int l = 0; l < p; ++l) rv[static_cast<size_t>(i * p + l)] += rij * v[At(j, l, p)];
        }
    for (int i = 0; i < q; ++i)
        for (int m = 0; m < q; ++m) {
            double sum = 0.0;
            for (int l = 0; l < p; ++l) sum += rv[static_cast<size_t>(i * p + l)] * r[static_cast<size_t>(m * p + l)];
            result.c[At(i, m, q)] = sum;
        }
    std::vector<double> factor = result.c;
    result.statistic = result.probability = NA;
    // If C is singular to the tolerance, for instance because restrictions are redundant, the
    // statistic and its probability stay NA and no error is raised.
    if (!CholeskyWithTolerance(factor, q, 1e-12)) return result;
    // W = |L^-1 Rb|^2.
    std::vector<double> z = result.rb;
    double w = 0.0;
    // Solves L z = Rb by forward substitution. Row i uses the entries of z already overwritten
    // with the solution, so the rows must go upwards. The sum of squares equals (Rb)' C^-1 (Rb)
    // without inverting C: with q = 1, C = 4 and Rb = 6, L is 2, z is 3 and W is 9, the same as 36
    // / 4.
    for (int i = 0; i < q; ++i) {
        double s = z[static_cast<size_t>(i)];
        for (int m = 0; m < i; ++m) s -= factor[At(i, m, q)] * z[static_cast<size_t>(m)];
        z[static_cast<size_t>(i)] = s / factor[At(i, i, q)];
        w += z[static_cast<size_t>(i)] * z[static_cast<size_t>(i)];
    }
    result.statistic = w;
    result.probability = ChiSquareProb(w, q);
    return result;
}

// Each row sets a slope at one quantile equal to the same slope at the next, which together make
// it equal at all of them. interceptIndex must be a valid column: q counts k - 1 slopes, and if no
// column were skipped the rows would run past the matrix. Prepare makes sure of this.
std::vector<double> SlopeRestrictions(int nq, int k, int interceptIndex, int* q) {
    const int p = nq * k;
    *q = (nq - 1) * (k - 1);
    std::vector<double> r(static_cast<size_t>(*q) * static_cast<size_t>(p), 0.0);
    int row = 0;
    for (int i = 0; i + 1 < nq; ++i)
        for (int j = 0; j < k; ++j) {
            if (j == interceptIndex) continue;
            // With three quantiles, k = 2 and the intercept first, there are 2 rows of 6: the
            // first has +1 at column 1 and -1 at column 3, the second +1 at column 3 and -1 at
            // column 5.
            r[static_cast<size_t>(row * p + i * k + j)] = 1.0;
            r[static_cast<size_t>(row * p + (i + 1) * k + j)] = -1.0;
            ++row;
        }
    return r;
}

// Each row states b(tau) + b(1 - tau) - 2 b(0.5) = 0 for one coefficient. It relies on the list of
// BuildQuantileList: an odd count, sorted, the median in the middle and mirror quantiles at equal
// distance from the ends. With interceptOnly the intercept's index must be valid, otherwise the
// rows counted in q stay zero.
std::vector<double> SymmetryRestrictions(int nq, int k, int interceptIndex, bool interceptOnly, int* q) {
    const int p = nq * k, pairs = (nq - 1) / 2, perPair = interceptOnly ? 1 : k;
    *q = pairs * perPair;
    std::vector<double> r(static_cast<size_t>(*q) * static_cast<size_t>(p), 0.0);
    int row = 0;
    for (int i = 0; i < pairs; ++i)
        for (int j = 0; j < k; ++j) {
            if (interceptOnly && j != interceptIndex) continue;
            // pairs is also the index of the median. With three quantiles and k = 2, the first row
            // has +1 at columns 0 and 4 and -2 at column 2.
            r[static_cast<size_t>(row * p + i * k + j)] += 1.0;
            r[static_cast<size_t>(row * p + (nq - 1 - i) * k + j)] += 1.0;
            r[static_cast<size_t>(row * p + pairs * k + j)] -= 2.0;
            ++row;
        }
    return r;
}

namespace {

// Each view's sheet goes by its caption.
bool CanAskQregProcessOptions(QregProcessView view) {
    // The captions must match those in AskQregProcessOptions, since this test decides whether that
    // function may run its sheet.
    switch (view) {
        case QregProcessView::kSlope: return HasDialog("Quantile Slope Equality Test");
        case QregProcessView::kSymmetry: return HasDialog("Symmetric Quantiles Test");
        default: return HasDialog("Quantile Process");
    }
}

int AskQregProcessOptions(QregProcessOptions& options, double tau) {
    QregProcessSheetRecord record(options, tau);
    switch (options.view) {
        case QregProcessView::kSlope: return RunSheet("Quantile Slope Equality Test", record);
        case QregProcessView::kSymmetry: return RunSheet("Symmetric Quantiles Test", record);
        default: return RunSheet("Quantile Process", record);
    }
}

// What the three views share: the checks, the options, the data and the
// joint estimates.
struct ProcessRun {
    // Prepare fills these in order, and the later ones depend on the earlier: the quantile list
    // needs the options and k, and the joint estimates need the list, the problem and the
    // settings.
    QregProcessOptions options;
    QregSettings settings;
    QregBootstrapSpec bootstrap;
    QregProblem problem;
    std::vector<double> taus, coefficients, covariance;
    std::vector<std::string> labels;
    // The intercept's index is its regressor column, or -1 when the specification has no explicit
    // intercept.
    int interceptIndex = -1, observations = 0;
    double tau = 0.5;

    bool cancelled = false;

    // The sheet, where one may open, until its options validate; Cancel
    // leaves the view without an error.
    bool AskForOptions(const std::string& arguments, const OptionList& items, bool fromMenu) {
        // From the menu the sheet opens whenever it exists. In a command it opens if nothing was
        // given or if what was given does not validate; complete and valid texts run without
        // asking. Where no dialog can be shown the options pass as they are, and Prepare validates
        // them with errors raised.
        const bool noTexts = arguments.empty() && items.count == 0;
        if (!CanAskQregProcessOptions(options.view) || !(fromMenu || CanShowDialog())) return true;
        if (!fromMenu && !noTexts && options.Validate(false)) return true;
        for (;;) {
            const int answer = AskQregProcessOptions(options, tau);
            if (answer < 0 || ErrorPending()) return false;
            if (answer == kDialogCancel) {
                ClearStatusText();
                cancelled = true;
                return false;
            }
            if (options.Validate(false)) return true;
        }
    }

    // Returns true when everything the views read is ready. False usually means a pending error,
    // but after Cancel in the sheet there is none, so a caller must not take the missing view for
    // a failure.
    bool Prepare(Equation& equation, QregProcessView view, const std::string& arguments, const OptionList& items,
                 bool fromMenu) {
        if (ErrorPending()) return false;
        if (!equation.estimated || !equation.estimates) {
            SetError(kErrorEstimatesInvalid);
            return false;
        }
        if (equation.coarseMethod != kMethodQuantile) {
            SetError(kErrorNotWithThisMethod);
            return false;
        }
        QregOptionsTran qreg;
        // The settings come from the estimation itself, so the process is fitted with the same
        // covariance, sparsity and bandwidth choices as the equation.
        if (!LoadQregSettings(equation, qreg, settings, bootstrap)) return false;
        tau = NumberOfText(qreg.quantileText);
        if (!options.Init(view, arguments, items)) return false;
        // The second validation covers the path on which no sheet was shown; after a sheet it
        // repeats a check that has already passed.
        if (!AskForOptions(arguments, items, fromMenu) || !options.Validate()) return false;
        EqHandler handler(equation);
        if (ErrorPending()) return false;
        std::vector<int> rows;
        std::vector<double> dependent;
        if (!handler.PrepareQuantileProblem(problem, rows, interceptIndex, dependent,
                                            "Unable to estimate quantile regression: specification"))
            return false;
        observations = problem.n;
        // The bootstrap's sample size depends on the number of observations and regressors, so it
        // cannot be set before the problem is gathered.
        if (settings.covariance == 2) bootstrap.sampleSize = qreg.bootstrap.GetSampleSize(problem.n, problem.k);
        if (view == QregProcessView::kSlope) {
            // SlopeRestrictions leaves the intercept out by its index and needs at least one other
            // column; with k = 1 there would be no restriction to test.
            if (interceptIndex < 0) {
                SetErrorWithChars(kErrorTestNeedsEstimation, "", "explicit intercept");
                return false;
            }
            if (problem.k < 2) {
                SetErrorWithChars(kErrorTestNeedsEstimation, "", "explicit intercept and additional regressors");
                return false;
            }
        }
        if (view == QregProcessView::kSymmetry && options.interceptOnly && interceptIndex < 0) {
            SetErrorWithChars(kErrorTestNeedsEstimation, "", "explicit intercept");
            return false;
        }
        if (!BuildQuantileList(taus, options, tau, problem.k)) return false;
        labels = SplitLabelWords(equation.CoefficientLabelText(" * ", false));
        // The views index the labels by coefficient up to k - 1, so the list is brought to exactly
        // k entries; a missing label reads as empty.
        labels.resize(static_cast<size_t>(problem.k));
        return EstimateQuantileProcess(coefficients, covariance, taus, equation.estimates->coefficients, problem,
                                       settings, bootstrap);
    }
};

// The named outputs of a view: the quantiles into a vector, the
// coefficients (a row per quantile) into a matrix and the joint covariance
// into a symmetric matrix; a missing object is made, an object of another
// type is error 72. They are written only after the view has succeeded,
// so a failed view leaves nothing behind.
bool SaveProcessOutputs(const ProcessRun& run) {
    const int nq = static_cast<int>(run.taus.size()), k = run.problem.k, total = nq * k;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return true;
    for (int which = 0; which < 3; ++which) {
        // An output without a name was not asked for and is skipped.
        if (run.options.saveNames[which].empty()) continue;
        const std::string name = UpperAscii(run.options.saveNames[which]);
        nobject* existing = page->FindObject(name.c_str(), 0, false);
        if (ErrorPending()) ClearError();
        nvMatrix* target = nullptr;
        if (which == 0) target = dynamic_cast<Vector*>(existing);
        else if (which == 1) target = dynamic_cast<Vector*>(existing) ? nullptr : dynamic_cast<Matrix*>(existing);
        else target = dynamic_cast<TriangularMatrix*>(existing);
        if (existing && !target) {
            SetErrorWithChars(kErrorDifferentType, name.c_str(), "");
            return false;
        }
        if (!target) {
            // The matrix sizes are given columns first: k columns by nq rows, one row per
            // quantile, in keeping with the Resize call below.
            nobject* made = which == 0   ? static_cast<nobject*>(new Vector(nq, 0, 1))
                            : which == 1 ? static_cast<nobject*>(new Matrix(k, nq))
                                         : static_cast<nobject*>(new TriangularMatrix(total));
            target = dynamic_cast<nvMatrix*>(FinishNewObject(made, name.c_str(), false, false, nullptr, nullptr, false));
            if (!target || ErrorPending()) return false;
        }
        if (which == 0) {
            target->Resize(1, nq, NA, false);
            for (int i = 0; i < nq; ++i) target->Data()[i] = run.taus[static_cast<size_t>(i)];
        } else if (which == 1) {
            target->Resize(k, nq, NA, false);
            // The object's elements are stored a column at a time.
            for (int i = 0; i < nq; ++i)
                for (int j = 0; j < k; ++j) target->Data()[At(i, j, nq)] = run.coefficients[static_cast<size_t>(i * k + j)];
        } else {
            auto* symmetric = static_cast<TriangularMatrix*>(target);
            symmetric->ResizeSymmetric(total, NA, false);
            for (int c = 0; c < total; ++c)
                for (int r = c; r < total; ++r) *symmetric->At(r, c) = run.covariance[At(r, c, total)];
        }
        if (ErrorPending()) return false;
        target->MarkModified();
    }
    return true;
}

std::string EquationName(Equation& equation) {
    return equation.HasName() ? equation.GetNameChars() : std::string("Untitled");
}

}  // namespace

// Saves the requested outputs, then returns either the graph or the table. A null result carries
// an error, except after Cancel in the sheet.
viewObject* ShowQuantileProcess(Equation& equation, const std::string& arguments, const OptionList& options,
                                bool fromMenu) {
    ProcessRun run;
    if (!run.Prepare(equation, QregProcessView::kProcess, arguments, options, fromMenu) || !SaveProcessOutputs(run)) return nullptr;
    if (run.options.output == 1) {
        Graph* graph = MakeQuantileProcessGraph(run.taus, run.coefficients, run.covariance, run.labels,
                                                run.options.ConfidenceSize());
        if (!graph && !ErrorPending()) SetError(kErrorOutOfMemory);
        return graph;
    }
    const int nq = static_cast<int>(run.taus.size()), k = run.problem.k, total = nq * k;
    auto table = std::make_unique<DenseTable>(6, total + 15, 110, 0);
    table->SetColumnWidth(0, 160);
    table->SetColumnWidth(1, 90);
    table->SetColumnWidth(5, 90);
    int row = 0;
    // The row is captured by reference, so each call writes to the row the code has reached by
    // then. The same holds for this helper in the other tables.
    auto text = [&](int column, const std::string& chars) { table->SetTextChars(column, row, chars.c_str()); };
    text(0, "Quantile Process Estimates");
    ++row;
    text(0, "Equation: " + EquationName(equation));
    ++row;
    text(0, "Specification: " + UpperAscii(equation.specification));
    ++row;
    // A rule takes a table row of its own, hence the increment.
    table->SetRowRule(row++);
    text(1, "Quantile ");
    text(2, "Coefficient");
    text(3, "Std. Error");
    text(4, "t-Statistic");
    text(5, "Prob. ");
    table->SetJustification(1, row, 5, row, 0, 2);
    ++row;
    table->SetRowRule(row++);
    const double df = run.observations - k;
    // The table groups by coefficient with the quantiles beneath, whereas the estimates are stored
    // by quantile. u = i * k + j picks the element: with k = 3, coefficient 1 at the third
    // quantile is element 7, and its variance is the diagonal element (7, 7).
    for (int j = 0; j < k; ++j) {
        if (j > 0) table->SetRowRule(row++);
        text(0, run.labels[static_cast<size_t>(j)]);
        table->SetJustification(0, row, 0, row, 0, 4);
        for (int i = 0; i < nq; ++i) {
            const int u = i * k + j;
            const double b = run.coefficients[static_cast<size_t>(u)];
            const double variance = run.covariance[At(u, u, total)];
            // A missing or negative variance gives an NA standard error instead of a failing
            // square root.
            const double se = IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance);
            double t = NA;
            const double probability = TStatProbability(b, se, df, &t, kTwoSidedProbability);
            table->SetNumberSpecAndFlags(1, row, run.taus[static_cast<size_t>(i)], 6.3, kFlagNumber);
            table->SetNumberSpecAndFlags(2, row, b, -9, kFlagNumber);
            table->SetNumberSpecAndFlags(3, row, se, -9, kFlagNumber);
            table->SetNumberSpecAndFlags(4, row, t, -9, kFlagNumber);
            table->SetNumberSpecAndFlags(5, row, probability, 6.4, kFlagNumber);
            ++row;
        }
    }
    // An NA standard error may leave an error from the probability calls; it is dropped so that
    // the table still appears with those cells missing.
    if (ErrorPending()) ClearError();
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    return table.release();
}

namespace {

// Shared by both tests: it builds the restrictions, computes the joint Wald test and lists each
// restriction with its own z test. The rows of the detail part follow the order in which the
// restriction builders number them, so the two must change together.
viewObject* TestTable(Equation& equation, const ProcessRun& run, bool symmetry) {
    const int nq = static_cast<int>(run.taus.size()), k = run.problem.k;
    int q = 0;
    const std::vector<double> r = symmetry ? SymmetryRestrictions(nq, k, run.interceptIndex, run.options.interceptOnly, &q)
                                           : SlopeRestrictions(nq, k, run.interceptIndex, &q);
    const WaldResult wald = WaldTestOfRestrictions(r, q, run.coefficients, run.covariance);
    auto table = std::make_unique<DenseTable>(5, q + 25, 110, 0);
    table->SetColumnWidth(0, 130);
    table->SetColumnWidth(1, 160);
    int row = 0;
    auto text = [&](int column, const std::string& chars) { table->SetTextChars(column, row, chars.c_str()); };
    text(0, symmetry ? "Symmetric Quantiles Test" : "Quantile Slope Equality Test");
    ++row;
    text(0, "Equation: " + EquationName(equation));
    ++row;
    text(0, "Specification: " + UpperAscii(equation.specification));
    ++row;
    if (symmetry) {
        text(0, run.options.interceptOnly ? "Test statistic compares intercept only"
                                          : "Test statistic compares all coefficients");
        ++row;
    }
    table->SetRowRule(row++);
    text(0, "Test Summary");
    text(1, "Chi-Sq. Statistic");
    text(2, "Chi-Sq. d.f.");
    text(3, "Prob. ");
    table->SetJustification(1, row, 3, row, 0, 2);
    ++row;
    table->SetRowRule(row++);
    // When the joint statistic could not be computed its line is left out, but the separate
    // restrictions below are still listed.
    if (!IsMissing(wald.statistic)) {
        text(0, "Wald Test");
        table->SetNumberSpecAndFlags(1, row, wald.statistic, -9, kFlagNumber);
        table->SetNumberSpecAndFlags(2, row, q, symmetry ? 5 : 9, kFlagNumber);
        table->SetNumberSpecAndFlags(3, row, wald.probability, 9.4, kFlagNumber);
        ++row;
    }
    table->SetRowRule(row++);
    ++row;
    text(0, symmetry ? "Restriction Detail:  b(tau) + b(1-tau) - 2*b(.5) = 0"
                     : "Restriction Detail:  b(tau_h) - b(tau_k) = 0");
    ++row;
    table->SetRowRule(row++);
    text(0, "Quantiles");
    text(1, equation.labelText ? "Variable" : "Coefficient");
    text(2, "Restr. Value");
    text(3, "Std. Error");
    text(4, "Prob. ");
    table->SetJustification(2, row, 4, row, 0, 2);
    ++row;
    table->SetRowRule(row++);
    // This must give the same number of rows per pair as SlopeRestrictions and
    // SymmetryRestrictions, because the pair and the coefficient of a restriction are recovered
    // from its number. For slopes with four quantiles and k = 3, q is 6, so there are 3 pairs of
    // 2.
    const int perPair = symmetry ? (run.options.interceptOnly ? 1 : k) : k - 1;
    const int pairs = perPair > 0 ? q / perPair : 0;
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair > 0 && perPair > 1) table->SetRowRule(row++);
        for (int m = 0; m < perPair; ++m) {
            const int restriction = pair * perPair + m;
            // The quantiles are printed on the first line of a pair only. For a slope they are
            // neighbours in the list, for symmetry a quantile and its mirror about the median.
            if (m == 0) {
                const double first = symmetry ? run.taus[static_cast<size_t>(pair)] : run.taus[static_cast<size_t>(pair)];
                const double second = symmetry ? 1.0 - first : run.taus[static_cast<size_t>(pair + 1)];
                text(0, Formatted("%.3g", first) + ", " + Formatted("%.3g", second));
            }
            // The coefficient of this restriction: the m-th restricted one.
            int coefficient = m;
            // Slope rows skip the intercept, so numbers from its position on shift by one: with
            // the intercept at column 1 and k = 3, m = 0 is coefficient 0 and m = 1 is coefficient
            // 2.
            if (symmetry && run.options.interceptOnly) coefficient = run.interceptIndex;
            else if (!symmetry && m >= run.interceptIndex) coefficient = m + 1;
            if (perPair > 1 || m == 0) text(1, run.labels[static_cast<size_t>(coefficient)]);
            const double value = wald.rb[static_cast<size_t>(restriction)];
            const double variance = wald.c[At(restriction, restriction, q)];
            const double se = IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance);
            double z = NA;
            // Each line tests its restriction on its own, using the matching diagonal element of
            // C. These values do not add up to the joint statistic, since the restrictions are
            // correlated.
            const double probability = ZStatProbability(value, se, &z, kTwoSidedProbability);
            if (ErrorPending()) ClearError();
            table->SetNumberSpecAndFlags(2, row, value, -9, kFlagNumber);
            table->SetNumberSpecAndFlags(3, row, se, -9, kFlagNumber);
            table->SetNumberSpecAndFlags(4, row, probability, 6.4, kFlagNumber);
            ++row;
        }
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    return table.release();
}

}  // namespace

// The quantiles are compared in neighbouring pairs; Prepare refuses a specification without an
// explicit intercept and a further regressor.
viewObject* TestQuantileSlopes(Equation& equation, const std::string& arguments, const OptionList& options,
                               bool fromMenu) {
    ProcessRun run;
    if (!run.Prepare(equation, QregProcessView::kSlope, arguments, options, fromMenu) || !SaveProcessOutputs(run)) return nullptr;
    return TestTable(equation, run, false);
}

// Unlike the slope test this one includes the intercept; an explicit one is required just when the
// test is limited to it.
viewObject* TestQuantileSymmetry(Equation& equation, const std::string& arguments, const OptionList& options,
                                 bool fromMenu) {
    ProcessRun run;
    if (!run.Prepare(equation, QregProcessView::kSymmetry, arguments, options, fromMenu) || !SaveProcessOutputs(run)) return nullptr;
    return TestTable(equation, run, true);
}

// Shows the left and right gradients of the objective for each coefficient. It does not insist on
// a valid estimation as the other views do, and it fits nothing: the problem is gathered again and
// evaluated at the coefficients at hand.
Table* ShowQregGradients(Equation& equation) {
    if (ErrorPending()) return nullptr;
    QregOptionsTran qreg;
    QregSettings settings;
    QregBootstrapSpec bootstrap;
    if (!LoadQregSettings(equation, qreg, settings, bootstrap)) return nullptr;
    const double tau = NumberOfText(qreg.quantileText);
    EqHandler handler(equation);
    if (ErrorPending()) return nullptr;
    QregProblem problem;
    std::vector<int> rows;
    std::vector<double> dependent;
    int interceptIndex = -1;
    if (!handler.PrepareQuantileProblem(problem, rows, interceptIndex, dependent,
                                        "Unable to estimate quantile regression: specification"))
        return nullptr;
    const int k = problem.k, n = problem.n;
    // The estimates of a valid estimation; otherwise the values the
    // coefficients hold now (NA for one the page cannot hold).
    const bool valid = equation.estimated && equation.estimates &&
                       static_cast<int>(equation.estimates->coefficients.size()) >= k;
    std::vector<double> b(static_cast<size_t>(k), NA);
    if (valid) {
        // The size test in valid makes this copy of k elements possible; a shorter vector counts
        // as invalid estimates.
        std::copy(equation.estimates->coefficients.begin(), equation.estimates->coefficients.begin() + k, b.begin());
    } else if (equation.coefficientListText) {
        command text(equation.coefficientListText->c_str());
        text.ResetCursor();
        coef_list list(text);
        if (ErrorPending()) return nullptr;
        // Coefficients beyond the end of the list, or without an element to point to, keep the NA
        // they started with.
        for (int j = 0; j < k && j < list.Count(); ++j)
            if (const double* value = list.ElementAt(j, 0)) b[static_cast<size_t>(j)] = *value;
    }
    std::vector<double> left(static_cast<size_t>(k)), right(static_cast<size_t>(k));
    // Unweighted data is passed as a null pointer rather than as the pointer of an empty vector.
    QuantileObjectiveAndBounds(left.data(), right.data(), problem.x.data(), n, k, problem.y.data(),
                               problem.weights.empty() ? nullptr : problem.weights.data(), nullptr, n, tau, b.data());
    std::vector<std::string> labels = SplitLabelWords(equation.CoefficientLabelText(" * ", false));
    labels.resize(static_cast<size_t>(k));

    auto table = std::make_unique<DenseTable>(3, k + 15, 110, 0);
    table->SetColumnWidth(0, 150);
    int row = 0;
    auto text = [&](int column, const std::string& chars) { table->SetTextChars(column, row, chars.c_str()); };
    // The heading lines start at the left edge, whatever their length.
    auto line = [&](const std::string& chars) { table->SetTextCharsAndFlags(0, row++, chars.c_str(), 0); };
    line(std::string("Gradients of the objective function at ") +
         (valid ? "estimated parameters" : "current parameters (invalid estimates)"));
    line("Equation: " + EquationName(equation));
    line("Method: " + equation.MethodTitleText(false));
    line("Specification: " + UpperAscii(equation.specification));
    table->SetRowRule(row++);
    text(0, equation.labelText ? "Variable" : "Coefficient");
    text(1, "Left Gradient");
    text(2, "Right Gradient");
    table->SetJustification(0, row, 0, row, 0, 4);
    table->SetJustification(1, row, 2, row, 0, 2);
    ++row;
    table->SetRowRule(row++);
    for (int j = 0; j < k; ++j) {
        text(0, labels[static_cast<size_t>(j)]);
        table->SetJustification(0, row, 0, row, 0, 4);
        table->SetNumberSpecAndFlags(1, row, left[static_cast<size_t>(j)], -9, kFlagNumber);
        table->SetNumberSpecAndFlags(2, row, right[static_cast<size_t>(j)], -9, kFlagNumber);
        ++row;
    }
    table->SetRowRule(row++);
    // The table is made with more rows than it needs, and those from the first unwritten one on
    // are hidden.
    table->HideRowsFrom(row);
    return table.release();
}
