// One estimation run of an equation: list parsing, representation texts,
// data over the estimation sample, the estimator and the results.
#include "estimation/equation/equation_handler.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/equation.h"
#include "workfile/pages/workfile.h"

namespace {

// Turns an equation's list specification into data matrices, runs the linear estimator and stores
// the results in the equation. The handler's constructor parses the regressors, and for coarse
// methods 2 and 6 the instruments, then writes the representation texts. RunEstimation follows
// with PrepareData, EstimateLinearFit and FinishResults. These steps share the parsed members, the
// PDL terms and the coefficient count, so they must keep one order: dependent variable, other
// regressors, PDL variables. Parsing problems are left as a pending error, which is tested before
// the next step.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Blank-delimited words; a bracketed group stays whole.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Testing for depth <= 0 lets blanks still separate words after a stray ")" has made the
        // depth negative.
        if ((c == ' ' || c == '\t') && depth <= 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        // Blanks inside parentheses are dropped: "PDL(X, 3, 2) C" gives the words "PDL(X,3,2)" and
        // "C".
        if (c != ' ' || depth <= 0) word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The head before "(" and the comma-separated arguments inside.
void SplitHead(const std::string& word, std::string& head, std::vector<std::string>& arguments) {
    arguments.clear();
    // Without "(", or when the word does not end in ")", the whole word is the head and there are
    // no arguments.
    const size_t open = word.find('(');
    if (open == std::string::npos || word.back() != ')') {
        head = word;
        return;
    }
    head = word.substr(0, open);
    // Drops the head and both parentheses: "X(-1)" has size 5 and "(" at 1, so two characters,
    // "-1", remain.
    std::string inner = word.substr(open + 1, word.size() - open - 2), argument;
    for (char c : inner) {
        if (c == ',') {
            arguments.push_back(argument);
            argument.clear();
        } else if (c != ' ') {
            argument += c;
        }
    }
    // The last argument is added even when empty, so "X()" has one empty argument. IsInteger
    // refuses that, and with it ParseMember refuses the word.
    arguments.push_back(argument);
}

// Accepts 1 to 24 characters, the first a letter or underscore, the rest letters, digits,
// underscores or "$".
bool IsName(const std::string& text) {
    if (text.empty() || text.size() > 24) return false;
    if (!(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) return false;
    return true;
}

// The whole text must be consumed, so "1.5" fails at the point. The value is written only on
// success.
bool IsInteger(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

// A series, a series at a lag or the constant; error 461 with the text as
// subject for anything else.
bool ParseMember(const std::string& word, ListMember& member) {
    member.text = Upper(word);
    std::string head;
    std::vector<std::string> arguments;
    SplitHead(member.text, head, arguments);
    int lag = 0;
    // Only the bare word C is the constant; "C(-1)" goes on to be read as a series named C at a
    // lag.
    if (member.text == "C") {
        member.constant = true;
        member.name = "C";
        return true;
    }
    // One integer argument is a lag. "LOG(X)" has an argument that is no integer, so it ends in
    // the error below.
    if (IsName(head) && (arguments.empty() || (arguments.size() == 1 && IsInteger(arguments[0], &lag)))) {
        member.name = head;
        // The sign is turned so that positive means back in time: "X(-2)" is stored as 2 and
        // "X(1)", a lead, as -1.
        member.lag = -lag;
        return true;
    }
    SetErrorWithChars(kErrorNotSupported, member.text.c_str(), "");
    return false;
}

// The values of a page series by observation; null when the name is not a
// series of the page.
class PageValues {
public:
    PageValues(workfile* page, const std::string& name) {
        nobject* found = page ? page->FindObject(name.c_str(), 0, false) : nullptr;
        if (found && found->IsSeries()) series_ = dynamic_cast<series*>(found);
        // Stored values are read in place; other kinds through the series.
        if (series_ && series_->Kind() == kSeriesStored && series_->Data()) {
            // A borrowed pointer into the series: its storage must stay in place while this object
            // is read.
            direct_ = series_->Data();
            length_ = series_->Count();
        }
    }
    bool Exists() const { return series_ != nullptr; }
    double At(int observation) const {
        // Observations past the stored length read as NA. There is no lower check, so callers pass
        // only indexes from 0 up.
        if (direct_) return observation < length_ ? direct_[observation] : NA;
        // Needs a series to have been found; callers test Exists() first.
        return series_->Value(observation);
    }

private:
    const double* direct_ = nullptr;
    int length_ = 0;
    series* series_ = nullptr;
};

// Column values of a member over the page (NA outside it or at missing
// values); error 461 when the name is not a series.
bool MemberColumn(workfile* page, const ListMember& member, int count, std::vector<double>& column) {
    column.assign(static_cast<size_t>(count), NA);
    if (member.constant) {
        column.assign(static_cast<size_t>(count), 1.0);
        return true;
    }
    PageValues values(page, member.name);
    if (!values.Exists()) {
        SetErrorWithChars(kErrorNotSupported, member.text.c_str(), "");
        return false;
    }
    for (int t = 0; t < count; ++t) {
        // With lag 2, row 5 takes observation 3, while rows 0 and 1 have no source and keep the NA
        // set at the start.
        const int source = t - member.lag;
        if (source >= 0 && source < count) column[static_cast<size_t>(t)] = values.At(source);
    }
    return true;
}

// One column of the data by page observation: a member read from its
// series at its lag (NA outside the page), the constant, or a constructed
// vector.
class ColumnSource {
public:
    // Fills the source in place. A constant needs no lookup, so its values_ stays null. The page
    // is used unchecked and must not be null.
    static bool Make(workfile* page, const ListMember& member, ColumnSource& source) {
        source.constant_ = member.constant;
        source.lag_ = member.lag;
        source.count_ = page->ObservationCount();
        if (member.constant) return true;
        source.values_ = std::make_unique<PageValues>(page, member.name);
        if (!source.values_->Exists()) {
            SetErrorWithChars(kErrorNotSupported, member.text.c_str(), "");
            return false;
        }
        return true;
    }
    // Takes over a vector that already has one entry per page observation; no lag is applied to
    // it.
    static ColumnSource OfVector(std::vector<double> values) {
        ColumnSource source;
        source.vector_ = std::move(values);
        source.count_ = static_cast<int>(source.vector_.size());
        source.isVector_ = true;
        return source;
    }
    double At(int t) const {
        // The constant and the vector are handled before the series, because values_ is null for
        // both.
        if (constant_) return 1.0;
        if (isVector_) return vector_[static_cast<size_t>(t)];
        const int from = t - lag_;
        return from >= 0 && from < count_ ? values_->At(from) : NA;
    }

private:
    bool constant_ = false;
    bool isVector_ = false;
    int lag_ = 0;
    int count_ = 0;
    // Sole ownership makes a source movable but not copyable, which is why constructed columns are
    // moved into their list.
    std::unique_ptr<PageValues> values_;
    std::vector<double> vector_;
};

}  // namespace

// Gives an empty text when there is no active page or the page has no sample.
std::string CurrentPageSampleText() {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) return std::string();
    return page->pageSample->GetText(false).c_str();
}

EqHandler::EqHandler(Equation& equation) : equation_(equation) {
    // A null page without a pending error is let through here; PrepareData reports it later.
    page_ = ActivePageOf(GetCurrentWorkfile());
    if (ErrorPending()) return;
    if (equation_.specification.find('=') != std::string::npos) {
        // Formula specifications need the expression road of estimation.
        SetErrorWithChars(kErrorNotSupported, "", "");
        return;
    }
    ParseListSpec();
    if (!ErrorPending() && (equation_.coarseMethod == 2 || equation_.coarseMethod == 6)) ParseInstrumentList();
    // The texts are built from the parsed members and the coefficient count, so they wait until
    // parsing has left no error.
    if (!ErrorPending()) BuildListRepresentation();
}

// Sorts each word into one of three kinds: ARMA terms, which are only checked and counted, PDL
// terms, which go to pdl_, and plain members, which go to regressors_ in the order written. The
// first regressor is the dependent variable.
void EqHandler::ParseListSpec() {
    regressors_.clear();
    int armaTerms = 0;
    const std::vector<std::string> words = SplitWords(equation_.specification);
    for (const std::string& word : words) {
        std::string head;
        std::vector<std::string> arguments;
        SplitHead(Upper(word), head, arguments);
        if (head == "AR" || head == "MA" || head == "SAR" || head == "SMA") {
            int lag = 0;
            // "AR", "AR(0)" and "AR(X)" are all refused: the first argument must be an integer of
            // at least 1.
            if (arguments.empty() || !IsInteger(arguments[0], &lag) || lag < 1) {
                SetError(kErrorNonPositiveArmaTerm);
                return;
            }
            // The count rises before the test, so 24 terms pass and the 25th is an error.
            if (++armaTerms > 24) {
                SetError(kErrorTooManyArmaTerms);
                return;
            }
            continue;
        }
        if (head == "PDL") {
            pdl_.AddTermFromArgs(arguments);
            if (ErrorPending()) return;
            continue;
        }
        ListMember member;
        if (!ParseMember(word, member)) return;
        regressors_.push_back(member);
    }
    // One is taken off for the dependent variable: "Y C X" has three members and two coefficients.
    // An empty list gives -1 and is caught below.
    coefficientCount_ = static_cast<int>(regressors_.size()) + pdl_.CoefficientCount() - 1;
    if (coefficientCount_ < 0) {
        SetError(kErrorIncompleteSpecification);
        return;
    }
    if (armaTerms > 0) {
        // ARMA estimation is not built yet.
        SetErrorWithChars(kErrorNotSupported, "ARMA", "");
        return;
    }
    // A lone dependent variable gives 0 coefficients and is refused here, so no representation is
    // built for it.
    if (coefficientCount_ == 0) SetErrorWithChars(kErrorListHasCoefficients, "", equation_.specification.c_str());
}

void EqHandler::ParseInstrumentList() {
    instruments_.clear();
    // With no instrument text the list stays empty and no constant is added. A text that is
    // present but blank still gives the constant alone.
    if (!equation_.instruments) return;
    bool hasConstant = false;
    for (const std::string& word : SplitWords(*equation_.instruments)) {
        std::string head;
        std::vector<std::string> arguments;
        SplitHead(Upper(word), head, arguments);
        if (head == "AR" || head == "MA" || head == "SAR" || head == "SMA") {
            SetErrorWithChars(kErrorArmaNotAllowed, "", "in instrument lists");
            return;
        }
        ListMember member;
        if (!ParseMember(word, member)) return;
        hasConstant = hasConstant || member.constant;
        instruments_.push_back(member);
    }
    // The constant is always an instrument.
    if (!hasConstant) {
        // Goes to the end of the list: "Z1 Z2" becomes Z1, Z2, C.
        ListMember constant;
        constant.text = constant.name = "C";
        constant.constant = true;
        instruments_.push_back(constant);
    }
}

void EqHandler::BuildListRepresentation() {
    Equation& eq = equation_;
    eq.ClearParsedSpec();
    const int lagTerms = pdl_.LagTermCount();
    std::string coefficients;
    // Covers the estimated coefficients and, after them, the lag coefficients derived from PDL
    // terms: 2 and 4 of them give C(1) to C(6).
    for (int i = 1; i <= coefficientCount_ + lagTerms; ++i) coefficients += "C(" + std::to_string(i) + ") ";
    eq.coefficientListText = std::make_unique<std::string>(coefficients);

    const std::string& dependent = regressors_[0].text;
    std::string text = dependent.find('=') != std::string::npos ? "(" + dependent + ")" : dependent;
    text += " = ";
    std::string labels;
    // One running number serves the regressors, the PDL variables and the lag terms in turn. C(n)
    // therefore stands for entry n - 1 of the coefficient vector that FinishResults fills in the
    // same order.
    int next = 1;
    for (size_t i = 1; i < regressors_.size(); ++i) {
        const ListMember& member = regressors_[i];
        labels += member.text + " ";
        if (i > 1) text += " + ";
        text += "C(" + std::to_string(next++) + ")";
        // The constant stands as its coefficient alone: "Y C X" becomes "Y = C(1) + C(2)*X".
        if (!member.constant) text += "*" + member.text;
    }
    if (regressors_.size() == 1 && pdl_.CoefficientCount() == 0) text += "0";
    for (int v = 1; v <= pdl_.CoefficientCount(); ++v) {
        labels += PDL_list::VariableName(0, v) + " ";
        // The plus sign is left out when no regressor term came before, so the right side does not
        // start with one.
        if (next > 1) text += " + ";
        text += "C(" + std::to_string(next++) + ")*" + PDL_list::VariableName(0, v);
    }
    eq.estimationEquation = text;
    eq.estimationIsSpecification = false;
    eq.forecastingIsEstimation = pdl_.TermCount() == 0;
    std::string forecast = text;
    for (int term = 0; term < pdl_.TermCount(); ++term) {
        // The "@" marks where the lag labels of each PDL term begin.
        labels += "@ ";
        ListMember base;
        ParseMember(pdl_.Series(term), base);
        for (int lag = 0; lag <= pdl_.Term(term).lags; ++lag) {
            // The base series' own lag is added: X(-1) with lags 0 to 2 is labelled X(-1), X(-2),
            // X(-3).
            const int total = base.lag + lag;
            const std::string lagged = total == 0 ? base.name : base.name + "(-" + std::to_string(total) + ")";
            labels += lagged + " ";
            forecast += " + C(" + std::to_string(next++) + ")*" + lagged;
        }
    }
    if (!eq.forecastingIsEstimation) eq.forecastingEquation = forecast;
    eq.labelText = std::make_unique<std::string>(labels);
    eq.dependentText = std::make_unique<std::string>(regressors_[0].name == regressors_[0].text
                                                         ? regressors_[0].name
                                                         : regressors_[0].text);
    eq.hasEquationTexts = true;
}

// Works in two passes over the same column sources: the first finds the rows without missing
// values, the second copies them into matrices of the size then known. The row numbers are handed
// back because FinishResults needs them to place the residuals and write the sample lines.
bool EqHandler::PrepareData(LinearFitData& data, std::vector<int>& rows) {
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    const int count = page_->ObservationCount();
    sample estimationSample(page_, equation_.sampleText.c_str());
    if (ErrorPending()) return false;

    // Column 0 is the dependent variable; column j from 1 on belongs to coefficient j - 1, the PDL
    // variables coming last.
    std::vector<ColumnSource> columns;
    for (const ListMember& member : regressors_) {
        columns.emplace_back();
        if (!ColumnSource::Make(page_, member, columns.back())) return false;
    }
    // Counted without the dependent variable: after "Y C X" the first PDL variable has position 2,
    // behind coefficients 0 and 1.
    pdl_.SetFirstVariablePosition(static_cast<int>(regressors_.size()) - 1);
    for (int term = 0; term < pdl_.TermCount(); ++term) {
        ListMember base;
        if (!ParseMember(pdl_.Series(term), base)) return false;
        std::vector<double> x;
        // The base column spans the whole page and not just the sample, so values from before the
        // sample's start are there for the lags.
        if (!MemberColumn(page_, base, count, x)) return false;
        for (auto& variable : pdl_.BuildVariables(term, x)) columns.push_back(ColumnSource::OfVector(std::move(variable)));
    }
    std::vector<ColumnSource> instrumentColumns;
    for (const ListMember& member : instruments_) {
        instrumentColumns.emplace_back();
        if (!ColumnSource::Make(page_, member, instrumentColumns.back())) return false;
    }

    // Weights: the series of the WEIGHT (else W) option.
    std::vector<ColumnSource> weightColumn;
    weightText_ = equation_.options.Value("WEIGHT");
    // W is read only when WEIGHT has no value.
    if (weightText_.empty()) weightText_ = equation_.options.Value("W");
    if (!weightText_.empty()) {
        // Tested only once a weight is named, so option N by itself goes through.
        if (equation_.options.Has("N")) {
            SetError(kErrorNeweyWestWithWeights);
            return false;
        }
        ListMember weight;
        // The vector holds one entry or none, so the loops over it below do nothing in an
        // unweighted run.
        weightColumn.emplace_back();
        if (!ParseMember(weightText_, weight) || !ColumnSource::Make(page_, weight, weightColumn.back())) return false;
    }

    // Included rows: in the sample, every member present at its lag.
    rows.clear();
    // A gap in one column drops the row from all of them, so row r means the same observation in
    // the design, the instruments and the weights. On a page of 10 observations with X(-2) in the
    // list, the sample 0 to 9 leaves at most rows 2 to 9.
    for (int t = 0; t < count; ++t) {
        if (!estimationSample.IsIncluded(t)) continue;
        bool present = true;
        for (const auto& column : columns) present = present && !IsMissing(column.At(t));
        for (const auto& column : instrumentColumns) present = present && !IsMissing(column.At(t));
        for (const auto& column : weightColumn) present = present && !IsMissing(column.At(t));
        if (present) rows.push_back(t);
    }
    const int n = static_cast<int>(rows.size());
    // As many rows as coefficients are enough to pass this test; one fewer is an error.
    if (n < coefficientCount_) {
        SetError(kErrorInsufficientObservations);
        return false;
    }

    if (!data.design.Allocate(n, static_cast<int>(columns.size()), CrtMatrixAllocator)) return false;
    for (size_t j = 0; j < columns.size(); ++j) {
        // The pointer to the top of a column is stepped by r, which relies on the matrix storing
        // each column contiguously.
        double* to = &data.design(0, static_cast<int>(j));
        for (int r = 0; r < n; ++r) to[r] = columns[j].At(rows[static_cast<size_t>(r)]);
    }
    if (!instrumentColumns.empty()) {
        if (!data.instruments.Allocate(n, static_cast<int>(instrumentColumns.size()), CrtMatrixAllocator)) return false;
        for (size_t j = 0; j < instrumentColumns.size(); ++j) {
            double* to = &data.instruments(0, static_cast<int>(j));
            for (int r = 0; r < n; ++r) to[r] = instrumentColumns[j].At(rows[static_cast<size_t>(r)]);
        }
    }
    if (!weightColumn.empty()) {
        double sum = 0.0;
        // Only the included rows count, so the mean below is that of the weights actually used.
        for (int t : rows) sum += weightColumn[0].At(t);
        // A zero sum is an error even when SCALE is given, because the option is read only
        // afterwards.
        if (sum == 0) {
            SetError(kErrorWeightMeanZero);
            return false;
        }
        // Dividing by the mean makes the weights average 1: 1, 2, 3 become 0.5, 1, 1.5.
        double scale = sum / n;
        const std::string given = equation_.options.Value("SCALE");
        if (!given.empty()) {
            char* end = nullptr;
            const double value = std::strtod(given.c_str(), &end);
            // SCALE replaces the mean only if its whole text is a number other than zero and NA;
            // otherwise the mean quietly stays. With SCALE 4 the weights 1, 2, 3 become 0.25, 0.5,
            // 0.75.
            if (*end == '\0' && value != 0 && !IsMissing(value)) scale = value;
        }
        data.weights.Allocate(n, CrtMatrixAllocator);
        for (int r = 0; r < n; ++r) data.weights[r] = weightColumn[0].At(rows[static_cast<size_t>(r)]) / scale;
    }
    data.observations = rows;
    data.interceptIndex = -1;
    for (size_t i = 1; i < regressors_.size(); ++i)
        if (regressors_[i].constant) {
            // Less one because regressor 0 is the dependent variable: in "Y X C" the constant is
            // regressor 2 and coefficient 1. The first constant wins, and -1 remains when there is
            // none.
            data.interceptIndex = static_cast<int>(i) - 1;
            break;
        }
    data.method = equation_.coarseMethod;
    // H is tested first, so it wins when both H and N are set.
    data.covariance = equation_.options.Has("H")   ? CovarianceCode::kWhite
                      : equation_.options.Has("N") ? CovarianceCode::kNeweyWest
                                                   : CovarianceCode::kOrdinary;
    return true;
}

void EqHandler::RunEstimation() {
    if (ErrorPending()) return;
    const int method = equation_.coarseMethod;
    // Coarse method 6 has its instruments parsed by the constructor but is refused here.
    if (method != 1 && method != 2) {
        SetError(kErrorNotSupported);
        return;
    }
    if (coefficientCount_ == 0) {
        SetError(kErrorNoCoefficients);
        return;
    }
    LinearFitData data;
    std::vector<int> rows;
    if (!PrepareData(data, rows)) return;
    LinearFit fit;
    // The equation's estimates and RESID are replaced only in FinishResults, so a failure up to
    // this point leaves the earlier ones standing.
    if (!EstimateLinearFit(data, fit)) return;
    FinishResults(fit, rows);
}

// Builds the new estimates apart from the equation and attaches them near the end. It needs at
// least one included row, which PrepareData ensures by demanding no fewer rows than the nonzero
// coefficient count.
void EqHandler::FinishResults(const LinearFit& fit, const std::vector<int>& rows) {
    Equation& eq = equation_;
    const int k = coefficientCount_;
    // Room for the k estimated coefficients followed by the PDL lag coefficients, which are filled
    // in further down.
    auto estimates = std::make_unique<EqEstimates>(&eq, k + pdl_.LagTermCount());
    for (int j = 0; j < k; ++j) estimates->coefficients[static_cast<size_t>(j)] = fit.coefficients[j];
    estimates->covariance = fit.covariance.Clone();
    estimates->statistics = fit.statistics;
    if (fit.hasUnweighted) estimates->unweighted = std::make_unique<SummaryStatList>(fit.unweightedStatistics);

    // The sample lines: adjusted when the included rows do not span the
    // sample's own bounds.
    sample requested(page_, eq.sampleText.c_str());
    int first = -1, last = -1;
    for (int t = 0; t < page_->ObservationCount(); ++t)
        if (requested.IsIncluded(t)) {
            if (first < 0) first = t;
            last = t;
        }
    // The count catches gaps inside the bounds: for a sample from 0 to 9 with observation 5
    // missing, both ends agree but 9 rows differ from 10.
    const bool adjusted = rows.front() != first || rows.back() != last ||
                          static_cast<int>(rows.size()) != last - first + 1;
    const std::string span = page_->FormatObsLabel(rows.front()) + " " + page_->FormatObsLabel(rows.back());
    estimates->sampleText = span;
    estimates->SetSampleLine(0, (adjusted ? "Sample (adjusted): " : "Sample: ") + span);
    estimates->SetSampleLine(1, "Included observations: " + std::to_string(rows.size()) +
                                    (adjusted ? " after adjustments" : ""));
    if (!weightText_.empty()) estimates->AddNote("Weighting series: " + Upper(weightText_));
    for (const std::string& note : fit.notes) estimates->AddNote(note);

    if (pdl_.TermCount() > 0) {
        std::vector<double> lags;
        // A failure returns before RESID and the equation's estimates are touched, so this step
        // must stay ahead of both.
        if (!pdl_.ComputeLagDistribution(fit.coefficients, fit.covariance, lags, estimates->lagDistribution)) return;
        for (size_t i = 0; i < lags.size(); ++i) estimates->coefficients[static_cast<size_t>(k) + i] = lags[i];
    }

    // Residuals into RESID over the page, NA outside the included rows.
    if (page_->resid) {
        series& resid = *page_->resid;
        // Clearing the whole series first keeps residuals of an earlier run from surviving in rows
        // that are now excluded.
        for (int t = 0; t < resid.Count(); ++t) resid.SetValue(t, NA);
        // Residual r belongs to the r-th included row, and rows[r] turns that into the page
        // observation.
        for (size_t r = 0; r < rows.size(); ++r) resid.SetValue(rows[r], fit.residuals[static_cast<int>(r)]);
    }

    eq.optionFormatStamp = 6000;
    eq.estimates = std::move(estimates);
    // The time is set through the equation because the local pointer is empty after the move.
    eq.estimates->estimationTime = std::time(nullptr);
    eq.estimated = 1;
    SanitizeOptions(eq.options);
}
