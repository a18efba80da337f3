// One estimation run of an equation: list parsing, representation texts,
// data over the estimation sample, the estimator and the results.
#include "estimation/equation/core/equation_handler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/command.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/compiler/formula_text_rewriter.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/list_specification.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "workfile/pages/workfile.h"

namespace {

// The position of the assignment sign of a formula specification: the
// first "=" outside parentheses that is no part of "<=", ">=" or "<>".
size_t AssignmentSign(const std::string& text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '=' && depth == 0 && (i == 0 || (text[i - 1] != '<' && text[i - 1] != '>')) &&
            (i + 1 == text.size() || text[i + 1] != '='))
            return i;
    }
    return std::string::npos;
}

// A compiled side of a formula specification, evaluated in checked mode
// (lags before the page's start give NA).
std::unique_ptr<RPNequation> CompileSide(const std::string& text) {
    auto compiled = std::make_unique<RPNequation>();
    compiled->Compile(text.c_str(), 0);
    if (!ErrorPending()) compiled->PrepareEvaluation(true);
    if (ErrorPending()) return nullptr;
    compiled->SelectEvaluator(true);
    return compiled;
}

bool IsArmaHead(const std::string& head) { return head == "AR" || head == "MA" || head == "SAR" || head == "SMA"; }

// An integer that fits int; a longer one is no integer (false), never one
// cut to its low 32 bits.
bool IsInteger(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

// The error of an ARMA order that is no positive integer: digits too many
// for int are an illegal lag, any other text and 0 are error 430.
void SetArmaOrderError(const std::string& text, const std::string& term) {
    const std::string digits = TrimmedBlanks(text);
    int order = 0;
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && !IsInteger(digits, &order))
        SetErrorWithChars(kErrorIllegalLagOrIndex, "", term.c_str());
    else
        SetError(kErrorNonPositiveArmaTerm);
}

// Member i of a list is the constant: the page's coefficient vector
// written as C.
bool IsConstantMember(const var_list& list, int i) {
    const VarListEntry& entry = list.Entry(i);
    return !entry.object->IsSeries() && (entry.writtenText == "C" || entry.writtenText == "c");
}

// Every member but the constant holds numbers (errors 1719 and 1720).
bool RequireNumericMembers(var_list& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (!IsConstantMember(list, i) && !RequireNumericSeries(list.Entry(i).object, 1, 1)) return false;
    return !ErrorPending();
}

// No member may refer to coefficients (X*C(2), or an element of a
// coefficient vector other than the constant): a list estimates its own
// coefficients. Error 450 naming the member.
bool RefusesCoefficientMembers(var_list& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const VarListEntry& entry = list.Entry(i);
        if (IsConstantMember(list, i) || (entry.object->IsSeries() && entry.object->HasName())) continue;
        bool refers = entry.object->GetTypeCode() == kTypeCoef;
        if (!refers) {
            RPNequation compiled;
            compiled.Compile(entry.writtenText.c_str(), 0);
            if (ErrorPending()) ClearError();
            else refers = !compiled.coefficients.empty();
        }
        if (refers) {
            SetErrorWithChars(kErrorListHasCoefficients, "", entry.writtenText.c_str());
            return false;
        }
    }
    return true;
}

// One column of the data by page observation: a list member's series at
// its shift (NA outside the page), the constant, or a constructed vector.
class ColumnSource {
public:
    static ColumnSource OfMember(var_list& list, int i, int count) {
        ColumnSource source;
        source.count_ = count;
        if (IsConstantMember(list, i)) {
            source.constant_ = true;
            return source;
        }
        source.series_ = list.GetMemberSeries(i);
        source.shift_ = list.Entry(i).shift;
        // Stored values are read in place; other kinds through the series.
        if (source.series_->Kind() == kSeriesStored && source.series_->Data()) {
            source.direct_ = source.series_->Data();
            source.length_ = source.series_->Count();
        }
        return source;
    }
    static ColumnSource OfVector(std::vector<double> values) {
        ColumnSource source;
        source.vector_ = std::move(values);
        source.count_ = static_cast<int>(source.vector_.size());
        source.isVector_ = true;
        return source;
    }
    double At(int t) const {
        if (constant_) return 1.0;
        if (isVector_) return vector_[static_cast<size_t>(t)];
        const int from = t + shift_;
        if (from < 0 || from >= count_) return NA;
        if (direct_) return from < length_ ? direct_[from] : NA;
        return series_->Value(from);
    }
    // Clears the mark of every observation at which this column is missing.
    void MarkMissing(std::vector<char>& present) const {
        if (constant_) return;
        const int n = static_cast<int>(present.size());
        if (isVector_) {
            for (int t = 0; t < n; ++t)
                if (IsMissing(vector_[static_cast<size_t>(t)])) present[static_cast<size_t>(t)] = 0;
            return;
        }
        if (!direct_) {
            for (int t = 0; t < n; ++t)
                if (present[static_cast<size_t>(t)] && IsMissing(At(t))) present[static_cast<size_t>(t)] = 0;
            return;
        }
        // Stored values: the observations that fall outside the page or the
        // stored values are missing; the rest are read in one run.
        const int first = std::max(0, -shift_), last = std::min({n, length_ - shift_, count_ - shift_});
        for (int t = 0; t < std::min(first, n); ++t) present[static_cast<size_t>(t)] = 0;
        for (int t = std::max(last, 0); t < n; ++t) present[static_cast<size_t>(t)] = 0;
        for (int t = first; t < last; ++t)
            if (IsMissing(direct_[t + shift_])) present[static_cast<size_t>(t)] = 0;
    }
    // The values at the rows (observations at which the column is present).
    void Gather(const std::vector<int>& rows, double* to) const {
        const int n = static_cast<int>(rows.size());
        if (constant_) {
            for (int r = 0; r < n; ++r) to[r] = 1.0;
        } else if (isVector_) {
            for (int r = 0; r < n; ++r) to[r] = vector_[static_cast<size_t>(rows[static_cast<size_t>(r)])];
        } else if (direct_) {
            // Rows are observations at which the column is present, so
            // they lie inside the stored values at the shift.
            if (n > 0 && rows.back() - rows.front() == n - 1) {
                const double* from = direct_ + (rows.front() + shift_);
                std::copy(from, from + n, to);
            } else {
                for (int r = 0; r < n; ++r) to[r] = direct_[rows[static_cast<size_t>(r)] + shift_];
            }
        } else {
            for (int r = 0; r < n; ++r) to[r] = At(rows[static_cast<size_t>(r)]);
        }
    }
    bool IsConstant() const { return constant_; }
    // The values at the n consecutive observations from first, read where
    // they are stored; null when they are not stored values of a series
    // (the constant, a vector of this column, a series computed on reading)
    // or not all there.
    const double* InPlace(int first, int n) const {
        if (!direct_) return nullptr;
        const int from = first + shift_;
        if (from < 0 || from + n > length_) return nullptr;
        return direct_ + from;
    }
    std::vector<double> Values() const {
        std::vector<double> values(static_cast<size_t>(count_));
        for (int t = 0; t < count_; ++t) values[static_cast<size_t>(t)] = At(t);
        return values;
    }

private:
    bool constant_ = false;
    bool isVector_ = false;
    int shift_ = 0;
    int count_ = 0;
    int length_ = 0;
    const double* direct_ = nullptr;
    series* series_ = nullptr;
    std::vector<double> vector_;
};

// Regressors and instruments keep a repeated item, so that a repeated
// regressor makes the singular design it is rather than vanishing.
ListItemSettings SpecificationItems() {
    ListItemSettings settings;
    settings.duplicates = true;
    return settings;
}

// A list of one item (a polynomial lag's series, the weight series).
std::unique_ptr<series_list> SingleItemList(const std::string& item) {
    auto list = std::make_unique<series_list>(1);
    list->AddItem(item.c_str(), ListItemSettings{});
    if (!ErrorPending() && (list->Count() != 1 || IsConstantMember(*list, 0)))
        SetErrorWithChars(kErrorNotASeries, item.c_str(), "");
    if (!ErrorPending()) RequireNumericMembers(*list);
    return list;
}

}  // namespace

bool LeastSquaresByMoments(series_list& list, double* storage, int storageLength, const sample& estimationSample) {
    if (ErrorPending()) return false;
    const int m = list.Count();
    if (m < 2 || storageLength < m - 1) {
        SetError(kErrorNotProvided);
        return false;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    const int count = page->ObservationCount();
    std::vector<ColumnSource> columns;
    std::vector<char> present(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) present[static_cast<size_t>(t)] = estimationSample.IsIncluded(t) ? 1 : 0;
    for (int i = 0; i < m; ++i) {
        columns.push_back(ColumnSource::OfMember(list, i, count));
        columns.back().MarkMissing(present);
    }
    // The moments of the whole list, the first series in row and column 0.
    std::vector<double> moments(static_cast<size_t>(m * m), 0.0), row(static_cast<size_t>(m));
    for (int t = 0; t < count; ++t) {
        if (!present[static_cast<size_t>(t)]) continue;
        for (int i = 0; i < m; ++i) row[static_cast<size_t>(i)] = columns[static_cast<size_t>(i)].At(t);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) moments[static_cast<size_t>(i * m + j)] += row[static_cast<size_t>(i)] * row[static_cast<size_t>(j)];
    }
    // Cholesky of the regressors' block, a pivot below 1e-11 of its
    // diagonal element marking a singular set, then the two triangular
    // solves against the regressors' cross products with the first series.
    const int k = m - 1;
    auto a = [&](int i, int j) -> double& { return moments[static_cast<size_t>((i + 1) * m + (j + 1))]; };
    std::vector<double> b(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) b[static_cast<size_t>(i)] = moments[static_cast<size_t>((i + 1) * m)];
    for (int j = 0; j < k; ++j) {
        const double diagonal = a(j, j);
        double d = diagonal;
        for (int p = 0; p < j; ++p) d -= a(j, p) * a(j, p);
        if (!(d > 1e-11 * std::fabs(diagonal)) || d <= 0) {
            SetError(kErrorNearSingular);
            return false;
        }
        a(j, j) = std::sqrt(d);
        for (int i = j + 1; i < k; ++i) {
            double v = a(i, j);
            for (int p = 0; p < j; ++p) v -= a(i, p) * a(j, p);
            a(i, j) = v / a(j, j);
        }
    }
    for (int i = 0; i < k; ++i) {
        double v = b[static_cast<size_t>(i)];
        for (int p = 0; p < i; ++p) v -= a(i, p) * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = v / a(i, i);
    }
    for (int i = k - 1; i >= 0; --i) {
        double v = b[static_cast<size_t>(i)];
        for (int p = i + 1; p < k; ++p) v -= a(p, i) * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = v / a(i, i);
    }
    for (int i = 0; i < k; ++i) storage[i] = b[static_cast<size_t>(i)];
    return true;
}

std::string CurrentPageSampleText() {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) return std::string();
    return page->pageSample->GetText(false).c_str();
}

size_t SpecificationAssignmentSign(const std::string& text) { return AssignmentSign(text); }

namespace {

// A panel equation whose texts only the panel handler reads: its
// specification or instruments hold panel keywords the list parser does
// not know, or it was estimated in differences and its representations
// are written in @DADJ or @DORTHOG. Its representations are the panel
// handler's, and a view's handler must not parse them again.
bool PanelTextsOnly(const Equation& equation) {
    if (!equation.IsPanel()) return false;
    std::string texts = UpperAscii(equation.specification);
    if (equation.instruments) texts += " " + UpperAscii(*equation.instruments);
    for (const char* keyword : {"@DYN(", "@LEV(", "@SYSPER"})
        if (texts.find(keyword) != std::string::npos) return true;
    const std::string written = UpperAscii(equation.estimationEquation);
    return equation.estimated &&
           (written.find("@DADJ(") != std::string::npos || written.find("@DORTHOG(") != std::string::npos);
}

}  // namespace

EqHandler::EqHandler(Equation& equation) : equation_(equation), sampleText_(equation.sampleText) {
    page_ = ActivePageOf(GetCurrentWorkfile());
    if (ErrorPending()) return;
    if (PanelTextsOnly(equation_)) return;
    if (AssignmentSign(equation_.specification) != std::string::npos) {
        ParseFormulaSpec();
        return;
    }
    ParseListSpec();
    if (!ErrorPending() && (equation_.coarseMethod == kMethodTSLS || equation_.coarseMethod == kMethodGMM))
        ParseInstrumentList();
    if (!ErrorPending()) BuildListRepresentation();
    if (!ErrorPending()) RewriteRepresentations();
}

// The dependent variable and the forecasting equation with formula series
// expanded. Only a text that uses formula series has a rewritten form; one
// the rewriter cannot read has none.
void EqHandler::RewriteRepresentations() {
    Equation& eq = equation_;
    auto rewrite = [](const std::string& text, std::unique_ptr<std::string>& into) {
        into.reset();
        if (text.empty()) return;
        SavedError kept;
        vstring out;
        const int expanded = FormulaTextRewriter::Rewrite(text.c_str(), out, 0, 1, 0, 0, 0, nullptr);
        if (ErrorPending()) ClearError();
        else if (expanded) into = std::make_unique<std::string>(out.c_str());
    };
    rewrite(eq.dependentText ? *eq.dependentText : std::string(), eq.dependentSeriesText);
    rewrite(eq.ForecastingEquationText(), eq.substitutedFormulaText);
}

// ARMA terms estimate with least squares or two-stage least squares of a
// list specification or a formula (whose bracket holds AR terms only); the
// other methods refuse them.
bool EqHandler::RefuseArmaEstimation() const {
    const int coarse = equation_.coarseMethod;
    if (!formulaArma_ && (!HasArmaTerms() || coarse == kMethodLS || coarse == kMethodTSLS)) return false;
    if (formulaArma_ && (coarse == kMethodLS || coarse == kMethodTSLS)) return false;
    SetErrorWithChars(kErrorNotAvailableYet, "Estimation with ARMA terms", "");
    return true;
}

EqHandler::~EqHandler() = default;

// A formula specification LEFT = RIGHT: the coefficients are the elements
// of coefficient vectors that the right side names, in the order they first
// appear. Only formulas linear in their coefficients are estimated (by
// least squares on the columns the formula gives each coefficient).
void EqHandler::ParseFormulaSpec() {
    Equation& eq = equation_;
    const size_t at = AssignmentSign(eq.specification);
    const std::string left = TrimmedBlanks(eq.specification.substr(0, at));
    std::string right = TrimmedBlanks(eq.specification.substr(at + 1));
    // A bracket of ARMA terms at the end ("+ [AR(1)=C(3),MA(1)=C(4)]") is
    // read apart from the formula: its terms and coefficients.
    std::vector<std::string> armaCoefficients;
    std::vector<std::string> armaHeads;
    formulaArLags_.clear();
    formulaArSlots_.clear();
    const size_t open = right.rfind('[');
    if (open != std::string::npos) {
        const size_t close = right.find(']', open);
        if (close == std::string::npos || !TrimmedBlanks(right.substr(close + 1)).empty()) {
            SetErrorWithChars(kErrorSyntax, "", right.substr(open).c_str());
            return;
        }
        std::string items = right.substr(open + 1, close - open - 1);
        right = TrimmedBlanks(right.substr(0, open));
        if (!right.empty() && right.back() == '+') right = TrimmedBlanks(right.substr(0, right.size() - 1));
        size_t from = 0;
        while (from <= items.size()) {
            const size_t comma = items.find(',', from);
            const std::string item =
                TrimmedBlanks(items.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            from = comma == std::string::npos ? items.size() + 1 : comma + 1;
            const size_t sign = item.find('=');
            const std::string key = UpperAscii(TrimmedBlanks(item.substr(0, sign)));
            if (key == "BACKCAST" || key == "INITMA" || key == "ESTSMPL") continue;
            const size_t paren = key.find('(');
            const std::string head = key.substr(0, paren);
            int lag = 0;
            if (!IsArmaHead(head) || paren == std::string::npos || key.back() != ')' || sign == std::string::npos) {
                SetErrorWithChars(kErrorSyntax, "", item.c_str());
                return;
            }
            const std::string order = key.substr(paren + 1, key.size() - paren - 2);
            if (!IsInteger(order, &lag) || lag < 1) {
                SetArmaOrderError(order, key);
                return;
            }
            armaCoefficients.push_back(UpperAscii(TrimmedBlanks(item.substr(sign + 1))));
            armaHeads.push_back(head);
            if (head == "AR") formulaArLags_.push_back(lag);
            if (armaCoefficients.size() > 24) {
                SetTooManyArmaTermsError(24);
                return;
            }
        }
        formulaArma_ = !armaCoefficients.empty();
    }
    if (left.empty() || right.empty()) {
        SetError(kErrorIncompleteSpecification);
        return;
    }
    const int coarse = eq.coarseMethod;
    if (coarse != kMethodLS && coarse != kMethodTSLS && coarse != kMethodArch && coarse != kMethodGMM &&
        (coarse < kMethodCensored || coarse > kMethodStepwise)) {
        SetErrorWithChars(kErrorNoExplicitEquation, "Estimator", "");
        return;
    }
    const bool indexModel = coarse == kMethodCensored || coarse == kMethodBinary || coarse == kMethodCount ||
                            coarse == kMethodOrdered;
    if (coarse != kMethodLS && coarse != kMethodTSLS && coarse != kMethodArch && coarse != kMethodGMM && !indexModel) {
        SetErrorWithChars(kErrorNotSupported, MethodKeyword(eq.fineMethod, coarse, eq.options).c_str(),
                          "with an explicit equation");
        return;
    }
    dependentFormula_ = CompileSide(left);
    if (!dependentFormula_) return;
    formula_ = CompileSide(right);
    if (!formula_) return;
    formulaCoefficients_.clear();
    std::string names;
    for (const CoefficientSlot& slot : formula_->coefficients) {
        bool seen = false;
        for (const CoefficientSlot& known : formulaCoefficients_)
            seen = seen || (known.vector == slot.vector && known.element == slot.element);
        if (seen) continue;
        formulaCoefficients_.push_back(slot);
        names += UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ") ";
    }
    coefficientCount_ = static_cast<int>(formulaCoefficients_.size());
    // Only AR terms filter a formula's residuals; each names one coefficient
    // of its own, apart from the formula's.
    for (size_t i = 0; i < armaCoefficients.size(); ++i) {
        if (armaHeads[i] != "AR") {
            SetError(kErrorFormulaMaTerms);
            return;
        }
        const std::string& name = armaCoefficients[i];
        std::unique_ptr<RPNequation> coefficient = CompileSide(name);
        if (!coefficient) return;
        bool shared = coefficient->coefficients.size() != 1;
        for (const CoefficientSlot& slot : formulaCoefficients_)
            shared = shared || (!coefficient->coefficients.empty() && slot.vector == coefficient->coefficients[0].vector &&
                                slot.element == coefficient->coefficients[0].element);
        for (const CoefficientSlot& slot : formulaArSlots_)
            shared = shared || (slot.vector == coefficient->coefficients[0].vector &&
                                slot.element == coefficient->coefficients[0].element);
        if (shared || !dynamic_cast<nvMatrix*>(coefficient->coefficients[0].vector)) {
            SetErrorWithChars(kErrorSyntax, "", name.c_str());
            return;
        }
        formulaArSlots_.push_back(coefficient->coefficients[0]);
        names += name + " ";
    }
    if (coefficientCount_ == 0 && !formulaArma_) {
        SetErrorWithChars(kErrorNoCoefficients, "", eq.specification.c_str());
        return;
    }
    if (eq.coarseMethod == kMethodTSLS || eq.coarseMethod == kMethodGMM) ParseInstrumentList();
    if (ErrorPending()) return;
    // An index model's estimation wrote its texts (the scale, limits or
    // dispersion among the coefficients, the probability, mean or
    // expectation that forecasts evaluate): a later handler keeps them.
    if (eq.estimated && eq.hasEquationTexts && indexModel) return;
    eq.ClearParsedSpec();
    eq.estimationIsSpecification = true;
    eq.forecastingIsEstimation = true;
    eq.hasEquationTexts = true;
    eq.SetCoefficientList(names);
    eq.dependentText = std::make_unique<std::string>(UpperAscii(left));
    RewriteRepresentations();
}

// The columns of a linear formula: with every coefficient 0 the formula
// gives the offset f0 (taken from the dependent variable); with coefficient
// j alone at 1, f0 plus column j. A second evaluation at other values must
// agree with the columns, else the formula is not linear in its
// coefficients. The coefficients get their old values back.
bool EqHandler::PrepareFormulaData(LinearFitData& data, std::vector<int>& rows, const sample& estimationSample) {
    const int count = page_->ObservationCount();
    const int k = coefficientCount_;
    std::vector<double*> values;
    std::vector<double> saved;
    for (const CoefficientSlot& slot : formulaCoefficients_) {
        auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
        double* element = vector ? vector->Data() + slot.element : nullptr;
        if (!element) {
            SetError(kErrorInternal);
            return false;
        }
        values.push_back(element);
        saved.push_back(*element);
    }
    std::vector<int> everyRow(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) everyRow[static_cast<size_t>(t)] = t;
    // NA where an error stops the evaluation; the error stays pending.
    auto evaluate = [&](std::vector<double>& out) {
        out.assign(static_cast<size_t>(count), NA);
        EvaluateFormulaAtRows(*formula_, everyRow, out.data());
    };
    auto setAll = [&](double value) {
        for (double* element : values) *element = value;
    };
    std::vector<double> offset, dependent(static_cast<size_t>(count)), probe, trial;
    std::vector<std::vector<double>> columns(static_cast<size_t>(k));
    std::fill(dependent.begin(), dependent.end(), NA);
    EvaluateFormulaAtRows(*dependentFormula_, everyRow, dependent.data());
    // A formula whose code shows it nonlinear (a coefficient under a
    // function, times another, divided into or raised to a power) needs no
    // probes; the others are probed at zero, unit and trial coefficients.
    const bool nonlinearCode = formula_->IsNonlinear();
    if (!nonlinearCode) {
        setAll(0.0);
        evaluate(offset);
        for (int j = 0; j < k; ++j) {
            *values[static_cast<size_t>(j)] = 1.0;
            evaluate(columns[static_cast<size_t>(j)]);
            *values[static_cast<size_t>(j)] = 0.0;
            for (int t = 0; t < count; ++t)
                columns[static_cast<size_t>(j)][static_cast<size_t>(t)] -= offset[static_cast<size_t>(t)];
        }
        for (int j = 0; j < k; ++j) *values[static_cast<size_t>(j)] = 0.5 + 0.25 * j;
        evaluate(trial);
        for (int j = 0; j < k; ++j) *values[static_cast<size_t>(j)] = saved[static_cast<size_t>(j)];
    }
    // A formula that cannot be evaluated at these probes (1 / C(4) at
    // zero) is no linear one; the iterations evaluate it at its own values.
    bool probesFailed = nonlinearCode;
    if (ErrorPending()) {
        if (!IsEvaluationFailure(ErrorCode())) return false;
        ClearError();
        probesFailed = true;
    }

    std::vector<ColumnSource> instrumentColumns;
    std::vector<char> instrumentsPresent(static_cast<size_t>(count), 1);
    if (instruments_)
        for (int i = 0; i < instruments_->Count(); ++i) {
            instrumentColumns.push_back(ColumnSource::OfMember(*instruments_, i, count));
            instrumentColumns.back().MarkMissing(instrumentsPresent);
        }

    // The weights of a weighted formula leave out the rows where they are
    // missing, as they do for a list.
    std::vector<double> weights;
    if (!ReadWeightSeries(count, weights)) return false;
    auto weighed = [&](int t) { return weights.empty() || !IsMissing(weights[static_cast<size_t>(t)]); };

    rows.clear();
    bool linear = !probesFailed;
    for (int t = 0; t < count && linear; ++t) {
        if (!estimationSample.IsIncluded(t) || !instrumentsPresent[static_cast<size_t>(t)] || !weighed(t) ||
            IsMissing(dependent[static_cast<size_t>(t)]) ||
            IsMissing(offset[static_cast<size_t>(t)]))
            continue;
        bool present = true;
        double predicted = offset[static_cast<size_t>(t)], scale = std::fabs(predicted);
        for (int j = 0; j < k && present; ++j) {
            const double x = columns[static_cast<size_t>(j)][static_cast<size_t>(t)];
            present = !IsMissing(x);
            predicted += (0.5 + 0.25 * j) * x;
            scale += std::fabs((0.5 + 0.25 * j) * x);
        }
        if (!present || IsMissing(trial[static_cast<size_t>(t)])) continue;
        if (std::fabs(trial[static_cast<size_t>(t)] - predicted) > 1e-9 * (scale + 1.0)) linear = false;
        rows.push_back(t);
    }
    if (!linear) {
        // Iterative estimation: the rows are those where the formula is
        // defined at the starting values (its value at zero coefficients
        // may be missing where the estimate is not).
        nonlinear_ = std::make_unique<NonlinearFitData>();
        std::vector<double> start;
        evaluate(start);
        nonlinear_->rows.reserve(static_cast<size_t>(count));
        nonlinear_->dependent.reserve(static_cast<size_t>(count));
        for (int t = 0; t < count; ++t) {
            const size_t u = static_cast<size_t>(t);
            if (!estimationSample.IsIncluded(t) || !instrumentsPresent[u] || IsMissing(dependent[u]) ||
                IsMissing(start[u]) || !weighed(t))
                continue;
            nonlinear_->rows.push_back(t);
            nonlinear_->dependent.push_back(dependent[u]);
        }
        ClearError();
        const int n = static_cast<int>(nonlinear_->rows.size());
        if (!instrumentColumns.empty() && n > 0) {
            if (!nonlinear_->instruments.Allocate(n, static_cast<int>(instrumentColumns.size()), CrtMatrixAllocator))
                return false;
            for (size_t j = 0; j < instrumentColumns.size(); ++j)
                instrumentColumns[j].Gather(nonlinear_->rows, &nonlinear_->instruments(0, static_cast<int>(j)));
        }
        if (!weights.empty() && n > 0) {
            if (!ScaledWeights(weights, nonlinear_->rows, nonlinear_->weights)) {
                nonlinear_.reset();
                return false;
            }
            // Two-stage estimation projects the weighted columns on the
            // weighted instruments.
            RealMatrix& z = nonlinear_->instruments;
            for (int j = 0; j < z.columns; ++j)
                for (int r = 0; r < z.rows; ++r) z(r, j) *= nonlinear_->weights[static_cast<size_t>(r)];
        }
        rows = nonlinear_->rows;
        return false;
    }
    const int n = static_cast<int>(rows.size());
    if (n < k) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    if (!data.design.Allocate(n, k + 1, CrtMatrixAllocator)) return false;
    data.interceptIndex = -1;
    bool withOffset = false;
    for (int r = 0; r < n; ++r) {
        const size_t t = static_cast<size_t>(rows[static_cast<size_t>(r)]);
        data.design(r, 0) = dependent[t] - offset[t];
        withOffset = withOffset || offset[t] != 0.0;
    }
    if (withOffset) {
        data.offset.resize(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) data.offset[static_cast<size_t>(r)] = offset[static_cast<size_t>(rows[static_cast<size_t>(r)])];
    }
    // A column is f(e_j) - f(0): with an offset, the constant's column
    // (1 + LOG(Z)) - LOG(Z) may miss 1 by a rounding, and is the constant
    // all the same.
    for (int j = 0; j < k; ++j) {
        bool ones = true;
        for (int r = 0; r < n; ++r) {
            const double x = columns[static_cast<size_t>(j)][static_cast<size_t>(rows[static_cast<size_t>(r)])];
            data.design(r, j + 1) = x;
            ones = ones && std::fabs(x - 1.0) <= 1e-12;
        }
        if (ones && data.interceptIndex < 0) {
            data.interceptIndex = j;
            for (int r = 0; r < n; ++r) data.design(r, j + 1) = 1.0;
        }
    }
    if (!instrumentColumns.empty()) {
        if (!data.instruments.Allocate(n, static_cast<int>(instrumentColumns.size()), CrtMatrixAllocator)) return false;
        for (size_t j = 0; j < instrumentColumns.size(); ++j)
            instrumentColumns[j].Gather(rows, &data.instruments(0, static_cast<int>(j)));
    }
    if (!weights.empty()) {
        std::vector<double> scaled;
        if (!ScaledWeights(weights, rows, scaled)) return false;
        data.weights.Allocate(n, CrtMatrixAllocator);
        for (int r = 0; r < n; ++r) data.weights[r] = scaled[static_cast<size_t>(r)];
    }
    data.observations = rows;
    data.method = equation_.coarseMethod;
    data.covariance = equation_.options.Has("H")   ? CovarianceCode::kWhite
                      : equation_.options.Has("N") ? CovarianceCode::kNeweyWest
                                                   : CovarianceCode::kOrdinary;
    return true;
}

bool EqHandler::PrepareIndexFormulaData(LinearFitData& data, std::vector<int>& rows, const sample& estimationSample,
                                        const char* subject) {
    if (PrepareFormulaData(data, rows, estimationSample)) return true;
    if (nonlinear_ && !ErrorPending()) {
        nonlinear_.reset();
        SetErrorWithChars(kErrorNonlinearSpecification, subject, "in the parameters");
    }
    return false;
}

void EqHandler::ParseListSpec() {
    regressors_ = std::make_unique<series_list>(30);
    int armaTerms = 0;
    std::string expansion;
    const std::shared_ptr<const ListSpecification> terms = equation_.SpecificationTerms();
    for (const SpecificationTerm& term : terms->terms) {
        if (ErrorPending()) break;
        const std::string& head = term.head;
        const std::vector<std::string>& arguments = term.arguments;
        const std::string& word = term.word;
        if (IsArmaHead(head)) {
            const int coarse = equation_.coarseMethod;
            if (coarse != kMethodLS && coarse != kMethodTSLS && coarse != kMethodArch &&
                coarse != kMethodGMM && coarse != kMethodListSpecification) {
                SetErrorWithChars(kErrorArmaNotAllowed, "", "in procedure");
                return;
            }
            int lag = 0;
            if (arguments.empty() || !IsInteger(arguments[0], &lag) || lag < 1) {
                if (arguments.empty()) SetError(kErrorNonPositiveArmaTerm);
                else SetArmaOrderError(arguments[0], word);
                return;
            }
            if (++armaTerms > 24) {
                SetTooManyArmaTermsError(24);
                return;
            }
            (head == "AR" ? arLags_ : head == "SAR" ? sarLags_ : head == "MA" ? maLags_ : smaLags_).push_back(lag);
            continue;
        }
        if (head == "PDL") {
            pdl_.AddTermFromArgs(arguments);
            continue;
        }
        // Dummies are made once the other regressors are known, over the
        // observations where these are present.
        if (UpperAscii(word).find("@EXPAND") != std::string::npos) {
            expansion += word + " ";
            continue;
        }
        // An ordered model's limit points take the place of the constant.
        if (equation_.coarseMethod == kMethodOrdered && UpperAscii(word) == "C") continue;
        regressors_->AddSplitItem(term.item, SpecificationItems());
    }
    if (!ErrorPending()) terms->stop.Raise();
    if (!ErrorPending() && !expansion.empty()) {
        const std::string instruments = equation_.instruments ? *equation_.instruments : std::string();
        regressors_->AddEstimationExpandDummies(expansion.c_str(), instruments.c_str(), 0,
                                                sampleText_.c_str());
    }
    if (ErrorPending()) return;
    if (!RequireNumericMembers(*regressors_) || !RefusesCoefficientMembers(*regressors_)) return;
    coefficientCount_ = regressors_->Count() + pdl_.CoefficientCount() - 1;
    if (coefficientCount_ < 0) {
        SetError(kErrorIncompleteSpecification);
        return;
    }
    if (regressors_->Count() == 0) {
        SetError(kErrorIncompleteSpecification);
        return;
    }
    if (IsConstantMember(*regressors_, 0)) {
        SetErrorWithChars(kErrorNotASeries, "C", "");
        return;
    }
    if (armaTerms > 0) {
        const int coarse = equation_.coarseMethod;
        if (coarse != kMethodLS && coarse != kMethodTSLS && coarse != kMethodArch &&
            coarse != kMethodGMM)
            SetError(kErrorArmaNotInProcedure);
    }
}

bool EqHandler::HasArmaTerms() const {
    return !arLags_.empty() || !maLags_.empty() || !sarLags_.empty() || !smaLags_.empty();
}

// The lags of an AR (or MA) part with its seasonal terms multiplied out:
// each lag, each seasonal lag, and each sum of the two.
std::vector<int> EqHandler::ExpandedLags(const std::vector<int>& plain, const std::vector<int>& seasonal) {
    std::vector<int> lags = plain;
    for (int s : seasonal) {
        lags.push_back(s);
        for (int p : plain) lags.push_back(p + s);
    }
    std::sort(lags.begin(), lags.end());
    lags.erase(std::unique(lags.begin(), lags.end()), lags.end());
    return lags;
}

void EqHandler::ParseInstrumentList() {
    instruments_ = std::make_unique<series_list>(30);
    if (!equation_.instruments) return;
    const std::shared_ptr<const ListSpecification> terms = equation_.InstrumentTerms();
    for (const SpecificationTerm& term : terms->terms) {
        if (ErrorPending()) break;
        const std::string& head = term.head;
        const std::vector<std::string>& arguments = term.arguments;
        if (IsArmaHead(head)) {
            SetErrorWithChars(kErrorArmaNotAllowed, "", "in instrument lists");
            return;
        }
        // PDL(*) stands for the lag variables of the regressors; any other
        // lag term makes variables of its own.
        if (head == "PDL" && arguments.size() == 1 && TrimmedBlanks(arguments[0]) == "*") {
            regressorPdlInstruments_ = true;
            continue;
        }
        if (head == "PDL") {
            instrumentPdl_.AddTermFromArgs(arguments);
            continue;
        }
        instruments_->AddSplitItem(term.item, SpecificationItems());
    }
    if (!ErrorPending()) terms->stop.Raise();
    if (ErrorPending()) return;
    // The constant is always an instrument.
    if (instruments_->FindConstant() < 0) instruments_->AddItem("C", ListItemSettings{});
    if (!ErrorPending() && RequireNumericMembers(*instruments_)) RefusesCoefficientMembers(*instruments_);
    if (ErrorPending() || equation_.options.Has("NOEXINST")) return;
    auto add = [&](const std::string& base, int lag) {
        const std::string item = lag == 0 ? base : base + "(" + std::to_string(lag) + ")";
        // A lag the instruments hold already is not added twice.
        instruments_->AddItem(item.c_str(), ListItemSettings{});
    };
    if (HasFormulaArTerms()) {
        // The regressors of a formula are the series it reads, those of the
        // dependent side among them: each, at the lag it is read, is
        // instrumented at that lag minus every AR lag.
        for (const RPNequation* side : {dependentFormula_.get(), formula_.get()})
            for (size_t i = 0; side && i < side->series.size() && !ErrorPending(); ++i) {
                const SeriesSlot& slot = side->series[i];
                if (!dynamic_cast<const series*>(slot.object) || !slot.object->HasName()) continue;
                const std::string base = UpperAscii(slot.object->GetNameChars());
                for (int p : formulaArLags_) add(base, slot.lag - p);
            }
        return;
    }
    if (!HasArmaTerms() || !regressors_) return;
    // ARMA terms make the lagged dependent variable and regressors
    // instruments of their own: a member entering at lag L is instrumented
    // at L - p for each AR lag p, and at L - q and L - q - 1 for each MA
    // lag q.
    const std::vector<int> ar = ExpandedLags(arLags_, sarLags_), ma = ExpandedLags(maLags_, smaLags_);
    for (int i = 0; i < regressors_->Count() && !ErrorPending(); ++i) {
        if (IsConstantMember(*regressors_, i)) continue;
        const VarListEntry& entry = regressors_->Entry(i);
        // Only a series by name has lags to take; an expression is left
        // to the instruments the user gave.
        if (!entry.object->IsSeries() || !entry.object->HasName()) continue;
        const std::string base = UpperAscii(entry.object->GetNameChars());
        const int own = entry.shift;
        for (int p : ar) add(base, own - p);
        for (int q : ma) {
            add(base, own - q);
            add(base, own - q - 1);
        }
    }
}

bool EqHandler::NamedSeriesMembers(std::vector<std::string>& members) const {
    members.clear();
    if (!regressors_) return false;
    for (int i = 0; i < regressors_->Count(); ++i) {
        const VarListEntry& entry = regressors_->Entry(i);
        if (IsConstantMember(*regressors_, i) || !entry.object->IsSeries() || !entry.object->HasName()) continue;
        members.push_back(UpperAscii(entry.writtenText));
    }
    return true;
}

std::vector<std::string> EqHandler::InstrumentTexts() const {
    std::vector<std::string> texts;
    if (instruments_)
        for (int i = 0; i < instruments_->Count(); ++i) texts.push_back(UpperAscii(instruments_->Entry(i).writtenText));
    return texts;
}

void EqHandler::BuildListRepresentation() {
    Equation& eq = equation_;
    // The index models write their texts when they estimate (the scale,
    // limits or dispersion among the coefficients, the probability, mean or
    // expectation that forecasts evaluate); a handler made for an estimated
    // one, for its residuals or views, must leave them as they are.
    const int coarse = eq.coarseMethod;
    if (eq.estimated && eq.hasEquationTexts &&
        (coarse == kMethodBinary || coarse == kMethodCount || coarse == kMethodOrdered || coarse == kMethodCensored))
        return;
    eq.ClearParsedSpec();
    const int lagTerms = pdl_.LagTermCount();
    const int armaTerms = static_cast<int>(arLags_.size() + sarLags_.size() + maLags_.size() + smaLags_.size());
    eq.SetCoefficientRange(coefficientCount_ + armaTerms + lagTerms);

    const series_list& list = *regressors_;
    const std::string dependent = UpperAscii(list.Entry(0).writtenText);
    std::string text = dependent.find('=') != std::string::npos ? "(" + dependent + ")" : dependent;
    text += " = ";
    std::string labels;
    int next = 1;
    // An ARCH-in-mean term is the mean equation's first regressor.
    if (const char* term = coarse == kMethodArch ? ArchInMeanTerm() : nullptr) {
        labels = std::string(term) + " ";
        text += "C(" + std::to_string(next++) + ")*" + term;
    }
    for (int i = 1; i < list.Count(); ++i) {
        const std::string member = UpperAscii(list.Entry(i).writtenText);
        labels += (member.find(' ') != std::string::npos ? "(" + member + ")" : member) + " ";
        if (next > 1) text += " + ";
        text += "C(" + std::to_string(next++) + ")";
        if (!IsConstantMember(list, i)) text += "*" + member;
    }
    if (list.Count() == 1 && pdl_.CoefficientCount() == 0) text += "0";
    for (int v = 1; v <= pdl_.CoefficientCount(); ++v) {
        labels += PDL_list::VariableName(0, v) + " ";
        if (next > 1) text += " + ";
        text += "C(" + std::to_string(next++) + ")*" + PDL_list::VariableName(0, v);
    }
    // ARMA terms, the AR part first, each with its coefficient, in one
    // bracket at the end of the equation.
    std::string bracket;
    auto addTerms = [&](const char* kind, const std::vector<int>& lags) {
        for (int lag : lags) {
            const std::string term = std::string(kind) + "(" + std::to_string(lag) + ")";
            labels += term + " ";
            bracket += (bracket.empty() ? "[" : ",") + term + "=C(" + std::to_string(next++) + ")";
        }
    };
    addTerms("AR", arLags_);
    addTerms("SAR", sarLags_);
    addTerms("MA", maLags_);
    addTerms("SMA", smaLags_);
    if (!bracket.empty()) bracket = " + " + bracket + "]";
    eq.estimationEquation = text + bracket;
    eq.estimationIsSpecification = false;
    eq.forecastingIsEstimation = pdl_.TermCount() == 0;
    std::string forecast = text;
    for (int term = 0; term < pdl_.TermCount(); ++term) {
        labels += "@ ";
        std::unique_ptr<series_list> base = SingleItemList(pdl_.Series(term));
        if (ErrorPending()) return;
        const std::string name = UpperAscii(base->Entry(0).object->GetNameChars());
        const int shift = base->Entry(0).shift;
        for (int lag = 0; lag <= pdl_.Term(term).lags; ++lag) {
            const int total = shift - lag;
            const std::string lagged = total == 0 ? name : name + "(" + std::to_string(total) + ")";
            labels += lagged + " ";
            forecast += " + C(" + std::to_string(next++) + ")*" + lagged;
        }
    }
    if (!eq.forecastingIsEstimation) eq.forecastingEquation = forecast + bracket;
    eq.labelText = std::make_unique<std::string>(labels);
    eq.dependentText = std::make_unique<std::string>(dependent);
    eq.hasEquationTexts = true;
}

bool EqHandler::ReadWeightSeries(int count, std::vector<double>& weights) {
    weights.clear();
    weightText_ = equation_.options.Value("WEIGHT");
    if (weightText_.empty()) weightText_ = equation_.options.Value("W");
    if (weightText_.empty()) return true;
    if (equation_.options.Has("N")) {
        SetError(kErrorNeweyWestWithWeights);
        return false;
    }
    weight_ = SingleItemList(weightText_);
    if (ErrorPending()) return false;
    weights = ColumnSource::OfMember(*weight_, 0, count).Values();
    return true;
}

bool EqHandler::ScaledWeights(const std::vector<double>& weights, const std::vector<int>& rows,
                              std::vector<double>& out) const {
    double sum = 0.0;
    for (int t : rows) sum += weights[static_cast<size_t>(t)];
    if (sum == 0) {
        SetError(kErrorWeightMeanZero);
        return false;
    }
    double scale = sum / static_cast<double>(rows.size());
    const std::string given = equation_.options.Value("SCALE");
    if (!given.empty()) {
        char* end = nullptr;
        const double value = std::strtod(given.c_str(), &end);
        if (*end == '\0' && value != 0 && !IsMissing(value)) scale = value;
    }
    out.resize(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) out[r] = weights[static_cast<size_t>(rows[r])] / scale;
    return true;
}

bool EqHandler::EstimationWeights(const std::vector<int>& rows, std::vector<double>& weights) {
    weights.clear();
    if (!page_) return true;
    std::vector<double> raw, scaled;
    if (!ReadWeightSeries(page_->ObservationCount(), raw)) return false;
    if (raw.empty() || rows.empty()) return true;
    if (!ScaledWeights(raw, rows, scaled)) return false;
    weights.assign(raw.size(), NA);
    for (size_t r = 0; r < rows.size(); ++r) weights[static_cast<size_t>(rows[r])] = scaled[r];
    return true;
}

bool EqHandler::InstrumentPageColumns(std::vector<std::vector<double>>& columns) {
    columns.clear();
    if (!page_ || !instruments_) return !ErrorPending();
    const int count = page_->ObservationCount();
    for (int i = 0; i < instruments_->Count(); ++i)
        columns.push_back(ColumnSource::OfMember(*instruments_, i, count).Values());
    for (int term = 0; term < instrumentPdl_.TermCount(); ++term) {
        std::unique_ptr<series_list> base = SingleItemList(instrumentPdl_.Series(term));
        if (ErrorPending()) return false;
        const std::vector<double> x = ColumnSource::OfMember(*base, 0, count).Values();
        for (auto& variable : instrumentPdl_.BuildVariables(term, x)) columns.push_back(std::move(variable));
    }
    return !ErrorPending();
}

bool EqHandler::PrepareData(LinearFitData& data, std::vector<int>& rows) {
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    const int count = page_->ObservationCount();
    sample estimationSample(page_, sampleText_.c_str());
    if (ErrorPending()) return false;

    std::vector<ColumnSource> columns;
    for (int i = 0; i < regressors_->Count(); ++i) columns.push_back(ColumnSource::OfMember(*regressors_, i, count));
    pdl_.SetFirstVariablePosition(regressors_->Count() - 1);
    for (int term = 0; term < pdl_.TermCount(); ++term) {
        std::unique_ptr<series_list> base = SingleItemList(pdl_.Series(term));
        if (ErrorPending()) return false;
        const std::vector<double> x = ColumnSource::OfMember(*base, 0, count).Values();
        for (auto& variable : pdl_.BuildVariables(term, x)) columns.push_back(ColumnSource::OfVector(std::move(variable)));
    }
    std::vector<ColumnSource> instrumentColumns;
    if (instruments_)
        for (int i = 0; i < instruments_->Count(); ++i)
            instrumentColumns.push_back(ColumnSource::OfMember(*instruments_, i, count));
    if (regressorPdlInstruments_)
        for (size_t j = static_cast<size_t>(regressors_->Count()); j < columns.size(); ++j)
            instrumentColumns.push_back(columns[j]);
    for (int term = 0; term < instrumentPdl_.TermCount(); ++term) {
        std::unique_ptr<series_list> base = SingleItemList(instrumentPdl_.Series(term));
        if (ErrorPending()) return false;
        const std::vector<double> x = ColumnSource::OfMember(*base, 0, count).Values();
        for (auto& variable : instrumentPdl_.BuildVariables(term, x))
            instrumentColumns.push_back(ColumnSource::OfVector(std::move(variable)));
    }

    // Weights: the series of the WEIGHT (else W) option.
    std::vector<ColumnSource> weightColumn;
    std::vector<double> weightValues;
    if (!ReadWeightSeries(count, weightValues)) return false;
    if (!weightValues.empty()) weightColumn.push_back(ColumnSource::OfVector(std::move(weightValues)));

    // Included rows: in the sample, every member present at its lag.
    std::vector<char> present(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) present[static_cast<size_t>(t)] = estimationSample.IsIncluded(t) ? 1 : 0;
    for (const auto& column : columns) column.MarkMissing(present);
    for (const auto& column : instrumentColumns) column.MarkMissing(present);
    for (const auto& column : weightColumn) column.MarkMissing(present);
    rows.clear();
    rows.reserve(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t)
        if (present[static_cast<size_t>(t)]) rows.push_back(t);
    const int n = static_cast<int>(rows.size());
    if (n < coefficientCount_) {
        SetError(kErrorInsufficientObservations);
        return false;
    }

    // Consecutive rows of stored series are read in place, with one column
    // of ones for the constant; otherwise the design is gathered once.
    const bool consecutive = n > 0 && rows.back() - rows.front() == n - 1;
    std::vector<const double*> inPlace;
    for (const auto& column : columns) {
        const double* values = consecutive && !column.IsConstant() ? column.InPlace(rows.front(), n) : nullptr;
        if (!values && !column.IsConstant()) break;
        inPlace.push_back(values);
    }
    if (consecutive && inPlace.size() == columns.size()) {
        data.columns.rows = n;
        for (const double* values : inPlace) {
            if (!values) {
                if (data.ones.length == 0) {
                    if (!data.ones.Allocate(n, CrtMatrixAllocator)) return false;
                    data.ones.Fill(1.0);
                }
                values = data.ones.data;
            }
            data.columns.columns.push_back(values);
        }
    } else {
        if (!data.design.Allocate(n, static_cast<int>(columns.size()), CrtMatrixAllocator)) return false;
        for (size_t j = 0; j < columns.size(); ++j) columns[j].Gather(rows, &data.design(0, static_cast<int>(j)));
    }
    if (!instrumentColumns.empty()) {
        if (!data.instruments.Allocate(n, static_cast<int>(instrumentColumns.size()), CrtMatrixAllocator)) return false;
        for (size_t j = 0; j < instrumentColumns.size(); ++j)
            instrumentColumns[j].Gather(rows, &data.instruments(0, static_cast<int>(j)));
    }
    if (!weightColumn.empty()) {
        std::vector<double> scaled;
        if (!ScaledWeights(weightColumn[0].Values(), rows, scaled)) return false;
        data.weights.Allocate(n, CrtMatrixAllocator);
        for (int r = 0; r < n; ++r) data.weights[r] = scaled[static_cast<size_t>(r)];
    }
    if (!consecutive) data.observations = rows;
    data.interceptIndex = -1;
    for (int i = 1; i < regressors_->Count(); ++i)
        if (IsConstantMember(*regressors_, i)) {
            data.interceptIndex = i - 1;
            break;
        }
    data.method = equation_.coarseMethod;
    data.covariance = equation_.options.Has("H")   ? CovarianceCode::kWhite
                      : equation_.options.Has("N") ? CovarianceCode::kNeweyWest
                                                   : CovarianceCode::kOrdinary;
    return true;
}

bool EqHandler::PageColumns(std::vector<std::vector<double>>& columns, int& interceptIndex) {
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    const int count = page_->ObservationCount();
    columns.clear();
    interceptIndex = -1;
    for (int i = 0; i < regressors_->Count(); ++i) {
        const ColumnSource source = ColumnSource::OfMember(*regressors_, i, count);
        if (source.IsConstant() && interceptIndex < 0 && i > 0) interceptIndex = i - 1;
        std::vector<double> values(static_cast<size_t>(count));
        for (int t = 0; t < count; ++t) values[static_cast<size_t>(t)] = source.At(t);
        columns.push_back(std::move(values));
    }
    pdl_.SetFirstVariablePosition(regressors_->Count() - 1);
    for (int term = 0; term < pdl_.TermCount(); ++term) {
        std::unique_ptr<series_list> base = SingleItemList(pdl_.Series(term));
        if (ErrorPending()) return false;
        const std::vector<double> x = ColumnSource::OfMember(*base, 0, count).Values();
        for (auto& variable : pdl_.BuildVariables(term, x)) columns.push_back(std::move(variable));
    }
    return !ErrorPending();
}

void EqHandler::RunEstimation() {
    if (ErrorPending()) return;
    // Method 11 is a list specification that estimates as least squares.
    if (equation_.coarseMethod == kMethodListSpecification && !formula_)
        equation_.fineMethod = equation_.coarseMethod = kMethodLS;
    const int method = equation_.coarseMethod;
    // Each method family serves its coarse codes; a code that none serves
    // (the panel and pool methods) is not estimated by an equation.
    const EquationEstimator estimate = FindEquationEstimator(method);
    if (!estimate) {
        const std::string keyword = MethodKeyword(equation_.fineMethod, method, EquationOptions{});
        SetErrorWithChars(kErrorNotSupported, keyword.c_str(), "");
        return;
    }
    estimate(*this);
}

bool EqHandler::ComputeResiduals(std::vector<double>& residuals) {
    if (ErrorPending()) return false;
    if (!page_ || !equation_.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    // A panel equation's residuals leave its effects, also when the
    // estimates were read back from a file without their panel part.
    if (panel.ComputePanelResiduals && equation_.IsPanel() && equation_.coarseMethod != kMethodArch)
        return panel.ComputePanelResiduals(equation_, residuals);
    const int method = equation_.coarseMethod;
    if (method == kMethodBinary || method == kMethodCount || method == kMethodOrdered)
        return ComputeChoiceResiduals(residuals, 0);
    if (method == kMethodCensored) return CensoredResiduals(residuals, 0);
    // The ARCH-in-mean term moves the mean with the variance.
    if (method == kMethodArch && (HasArchInMean() || HasArmaTerms() || formula_))
        return ComputeArchSeries(nullptr, &residuals, nullptr);
    // A GMM equation with AR terms has its estimates from its system; its
    // innovations come from them as a least-squares equation's do.
    if (method != kMethodGMM && RefuseArmaEstimation()) return false;
    if (HasArmaTerms() && !formula_) return ComputeArmaResiduals(residuals, nullptr);
    if (formulaArma_) return FormulaArResiduals(residuals);
    LinearFitData data;
    std::vector<int> rows;
    if (formula_) {
        sample estimationSample(page_, sampleText_.c_str());
        if (ErrorPending()) return false;
        if (!PrepareFormulaData(data, rows, estimationSample)) {
            if (!nonlinear_ || ErrorPending()) return false;
            // y - f(b) at the estimated coefficients, which the coefficient
            // objects hold only until the user changes them.
            const std::vector<double>& b = equation_.estimates->coefficients;
            std::vector<double> saved;
            for (size_t j = 0; j < formulaCoefficients_.size() && j < b.size(); ++j) {
                auto* vector = dynamic_cast<nvMatrix*>(formulaCoefficients_[j].vector);
                if (!vector) continue;
                double& element = vector->Data()[formulaCoefficients_[j].element];
                saved.push_back(element);
                element = b[j];
            }
            residuals.assign(static_cast<size_t>(page_->ObservationCount()), NA);
            for (size_t r = 0; r < nonlinear_->rows.size(); ++r)
                residuals[static_cast<size_t>(nonlinear_->rows[r])] =
                    nonlinear_->dependent[r] - formula_->Evaluate(nonlinear_->rows[r]);
            for (size_t j = 0; j < saved.size(); ++j) {
                auto* vector = dynamic_cast<nvMatrix*>(formulaCoefficients_[j].vector);
                if (vector) vector->Data()[formulaCoefficients_[j].element] = saved[j];
            }
            return !ErrorPending();
        }
    } else if (!PrepareData(data, rows)) {
        return false;
    }
    // Column 0 is the dependent variable (less a formula's part without
    // coefficients), the columns after it go with the coefficients.
    const std::vector<double>& b = equation_.estimates->coefficients;
    const DesignColumns z = data.Design();
    const int k = std::min(z.Count() - 1, static_cast<int>(b.size()));
    residuals.assign(static_cast<size_t>(page_->ObservationCount()), NA);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        double e = z(row, 0);
        for (int j = 0; j < k; ++j) e -= b[static_cast<size_t>(j)] * z(row, j + 1);
        residuals[static_cast<size_t>(rows[r])] = e;
    }
    return true;
}

bool StandardizeResiduals(Equation& equation, std::vector<double>& residuals) {
    if (ErrorPending()) return false;
    const double scale = equation.estimates ? equation.estimates->statistics.GetStat(4) : NA;
    if (IsMissing(scale)) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    std::vector<int> rows;
    for (size_t t = 0; t < residuals.size(); ++t)
        if (!IsMissing(residuals[t])) rows.push_back(static_cast<int>(t));
    std::vector<double> weights;
    {
        EqHandler handler(equation);
        if (ErrorPending() || !handler.EstimationWeights(rows, weights)) return false;
    }
    for (size_t t = 0; t < residuals.size(); ++t) {
        double& e = residuals[t];
        if (IsMissing(e)) continue;
        const double w = weights.empty() ? 1.0 : weights[t];
        e = scale <= 0 || IsMissing(w) ? NA : w * e / scale;
    }
    return true;
}

void EqHandler::FinishResults(const LinearFit& fit, const std::vector<int>& rows) {
    Equation& eq = equation_;
    const int k = coefficientCount_;
    auto estimates = std::make_unique<EqEstimates>(&eq, k + pdl_.LagTermCount());
    for (int j = 0; j < k; ++j) estimates->coefficients[static_cast<size_t>(j)] = fit.coefficients[j];
    estimates->covariance = fit.covariance.Clone();
    estimates->statistics = fit.statistics;
    if (fit.hasUnweighted) estimates->unweighted = std::make_unique<SummaryStatList>(fit.unweightedStatistics);

    // The sample lines: adjusted when the included rows do not span the
    // sample's own bounds.
    sample requested(page_, sampleText_.c_str());
    int first = -1, last = -1;
    for (int t = 0; t < page_->ObservationCount(); ++t)
        if (requested.IsIncluded(t)) {
            if (first < 0) first = t;
            last = t;
        }
    const bool adjusted = rows.front() != first || rows.back() != last ||
                          static_cast<int>(rows.size()) != last - first + 1;
    const std::string span = page_->FormatObsLabel(rows.front()) + " " + page_->FormatObsLabel(rows.back());
    estimates->sampleText = span;
    estimates->SetSampleLine(0, (adjusted ? "Sample (adjusted): " : "Sample: ") + span);
    estimates->SetSampleLine(1, "Included observations: " + std::to_string(rows.size()) +
                                    (adjusted ? " after adjustments" : ""));
    for (const std::string& note : stepwiseNotes_) estimates->AddNote(note);
    if (!weightText_.empty()) estimates->AddNote("Weighting series: " + UpperAscii(weightText_));
    for (const std::string& note : fit.notes) estimates->AddNote(note);

    if (pdl_.TermCount() > 0) {
        std::vector<double> lags;
        if (!pdl_.ComputeLagDistribution(fit.coefficients, fit.covariance, lags, estimates->lagDistribution)) return;
        for (size_t i = 0; i < lags.size(); ++i) estimates->coefficients[static_cast<size_t>(k) + i] = lags[i];
    }

    // Residuals into RESID over the page, NA outside the included rows.
    if (page_->resid) {
        series& resid = *page_->resid;
        const int length = resid.Count();
        if (double* values = resid.Kind() == kSeriesStored ? resid.Data() : nullptr) {
            std::fill(values, values + length, NA);
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r] < length) values[rows[r]] = fit.residuals[static_cast<int>(r)];
        } else {
            for (int t = 0; t < length; ++t) resid.SetValue(t, NA);
            for (size_t r = 0; r < rows.size(); ++r) resid.SetValue(rows[r], fit.residuals[static_cast<int>(r)]);
        }
    }

    eq.optionFormatStamp = 6000;
    eq.estimates = std::move(estimates);
    eq.estimates->estimationTime = std::time(nullptr);
    eq.estimated = 1;
    // A linear estimation takes no derivatives: its derivative option goes.
    if (!nonlinear_)
        for (std::string& item : eq.options.items)
        if (item.compare(0, 5, "DERIV") == 0 && (item.size() == 5 || item[5] == '=')) item.clear();
    SanitizeOptions(eq.options);
}
