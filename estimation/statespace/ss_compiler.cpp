// The construction of an SSHandler: the specification compiled into the
// model's system matrices, the estimation sample, the signal data and the
// engines. The content rules of the language are applied here, each with
// its message.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_score.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_model_structure.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/symbolic_codes.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// An owned expression handle.
struct Expr {
    // Released by the destructor, so texts needed later must be copied out before the Expr goes.
    mathexpr e = nullptr;
    Expr(mathsymtable table, const std::string& text) : e(mathexpr_create(table, text.c_str())) {}
    // Takes over a handle that a library call returned; the caller must not destroy it as well.
    explicit Expr(mathexpr made) : e(made) {}
    ~Expr() { mathexpr_destroy(e); }
    // A copy would destroy the same handle twice.
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    bool Failed() const { return !e || mathexpr_is_error(e) != 0; }
};

std::string TextOf(mathexpr e) {
    std::string text;
    MathExprTextOf(e, text);
    return text;
}

std::vector<std::string> Children(mathexpr vector) {
    std::vector<std::string> out;
    // The child handle is moved on in place by the library and ends the loop when it becomes null.
    for (mathexpr child = mathexpr_first_child(vector); child; mathexpr_next_child(&child)) out.push_back(TextOf(child));
    return out;
}

// The distinct symbols of an expression, as texts ("X(-1)", "C(2)").
std::vector<std::string> Symbols(mathexpr e) {
    // The two intermediate lists are released on return; the strings given back do not depend on
    // them.
    Expr list(mathexpr_symlist(e));
    Expr distinct(mathexpr_distinct(list.e));
    return Children(distinct.e);
}

// A symbol text split into its name and the integer in its parentheses
// (0 without any; hasArgument tells).
std::string SymbolName(const std::string& symbol, int* argument, bool* hasArgument) {
    const size_t open = symbol.find('(');
    if (hasArgument) *hasArgument = open != std::string::npos;
    if (argument) *argument = 0;
    if (open == std::string::npos) return symbol;
    // atoi stops at the closing parenthesis, so "X(-1)" gives the name X and -1, and "C(2)" gives
    // C and 2. Whether the integer is a lag or an element index is for the caller to decide.
    if (argument) *argument = std::atoi(symbol.c_str() + open + 1);
    return symbol.substr(0, open);
}

bool Contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

std::string BraceList(const std::vector<std::string>& words) {
    std::string text = "{";
    for (size_t i = 0; i < words.size(); ++i) text += (i ? ", " : "") + words[i];
    return text + "}";
}

void LineError(int code, const char* subject, const std::string& lead, const std::string& line) {
    SetErrorWithChars(code, subject, (lead + QuoteLine(line)).c_str());
}

int PageClass(const std::string& name) { return ObjectIdentifierClass(name.c_str()); }

bool IsNumberText(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // The whole text must be used up: "1.5" is a number, "1X" is not. strtod also reads words such
    // as "INF" and "NAN", which therefore count as numbers.
    return end && *end == '\0';
}

// The linear coefficients of e in the variables, and the rest with them at
// zero. False when e is not linear in them.
bool Decompose(mathsymtable table, mathexpr e, const std::vector<std::string>& variables,
               std::vector<std::string>& coefficients, std::string& rest) {
    // Coefficients start as "0", so a variable without a result counts as absent. For "C(1)*SV1 +
    // C(2)" and the variable SV1 the outcome is the coefficient C(1) and the rest C(2).
    coefficients.assign(variables.size(), "0");
    if (variables.empty()) {
        rest = TextOf(e);
        return true;
    }
    Expr vars(table, BraceList(variables));
    if (!mathexpr_is_linear(e, vars.e)) return false;
    Expr coefs(mathexpr_lincoefs(e, vars.e));
    std::vector<std::string> texts = Children(coefs.e);
    for (size_t i = 0; i < texts.size() && i < coefficients.size(); ++i) {
        Expr one(table, texts[i]);
        // Simplifying matters because callers compare the texts with "0" and "1" to drop terms.
        mathexpr_evaluate(one.e, kMathSimplify);
        coefficients[i] = TextOf(one.e);
    }
    Expr zero(mathexpr_substitute_number(e, vars.e, 0.0));
    // With the variables set to zero only the part free of them remains, and this becomes the
    // input of a second decomposition in the named errors.
    mathexpr_evaluate(zero.e, kMathSimplify);
    rest = TextOf(zero.e);
    return true;
}

// The product text of factors, leaving out ones; empty when a factor is 0.
std::string ProductText(const std::vector<std::string>& factors) {
    std::string text;
    for (const std::string& factor : factors) {
        if (factor == "0" || factor.empty()) return std::string();
        if (factor == "1") continue;
        // The parentheses keep a factor that is a sum together. The factors "1", "C(1)+C(2)" and
        // "1" give "(C(1)+C(2))", and factors that are all ones give "1".
        text += (text.empty() ? "" : "*") + ("(" + factor + ")");
    }
    return text.empty() ? "1" : text;
}

}  // namespace

// Estimation options are applied only to a specification that compiled. ready_ is set last, so an
// error in either step leaves it unset.
SSHandler::SSHandler(StateSpace& owner, bool noData) : object(owner), noData_(noData) {
    if (ErrorPending()) return;
    CompileSpecification();
    if (ErrorPending()) return;
    object.ApplyEstimationOptions();
    ready_ = !ErrorPending();
}

// A first observation of 0 or above makes SetEstimationSample take this range in place of the
// sample text, and the object's own sample text is then left unchanged.
SSHandler::SSHandler(StateSpace& owner, bool noData, int firstObs, int lastObs)
    : object(owner), noData_(noData), rangeFirst_(firstObs), rangeLast_(lastObs) {
    if (ErrorPending()) return;
    CompileSpecification();
    if (ErrorPending()) return;
    object.ApplyEstimationOptions();
    ready_ = !ErrorPending();
}

// The parts go in the reverse of the order in which they were built: the smoother was made from
// the filter, and the filter and the derivatives from the model. The symbol table goes last
// because the derivatives were made with it. It is null when compiling stopped before creating it.
SSHandler::~SSHandler() {
    derivatives.reset();
    smoother.reset();
    filter.reset();
    model.reset();
    if (table_) mathsymtable_destroy(table_);
}

void SSHandler::ReportMessage(const std::string& text) {
    // Once the list is full further messages are dropped.
    if (static_cast<int>(object.messages.size()) < StateSpace::kMaxMessages) object.messages.push_back(text);
}

// The steps depend on each other. The equations give the coefficient names and the series read,
// the sample needs those series, the data need the sample, and the matrices are compiled with the
// first observation of the sample. The engines come last, over the finished model. Each failure
// returns with the error set and later members unbuilt.
void SSHandler::CompileSpecification() {
    object.ParseSpecification();
    if (ErrorPending()) return;
    n = object.n;
    m = object.m;
    page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return;
    }
    table_ = mathsymtable_create(ObjectIdentifierClass, 0);
    // State and error names enter the table as series symbols before any equation is parsed, so
    // that the equations can refer to them.
    for (const std::string& name : object.stateNames) mathsymtable_add(table_, name.c_str(), kSymbolSeries);
    for (const std::string& name : object.namedErrors) mathsymtable_add(table_, name.c_str(), kSymbolSeries);
    AnalyseEquations();
    if (ErrorPending()) return;
    // The coefficient list: pointers into the page's coefficient vectors.
    coefficients_.clear();
    for (const std::string& name : object.coefficientNames) {
        int index = 0;
        const std::string vectorName = SymbolName(name, &index, nullptr);
        auto* vector = dynamic_cast<nvMatrix*>(FindPageObject(vectorName.c_str(), kTypeCoef));
        if (ErrorPending()) return;
        // Element numbers in the language start at 1 while the storage starts at 0: C(2) becomes a
        // pointer to row 1. An index of 0 or one past the last row is refused before the pointer
        // is taken.
        if (!vector || index < 1 || index > vector->GetRowCount()) {
            SetErrorWithChars(kErrorNotAMember, name.c_str(), vectorName.c_str());
            return;
        }
        coefficients_.push_back(vector->ElementAt(0, index - 1));
    }
    k = object.k = static_cast<int>(coefficients_.size());
    SetEstimationSample();
    if (ErrorPending()) return;
    if (PumpMessages() != 0) return;
    LoadSignalData();
    if (ErrorPending()) return;
    model = std::make_unique<SSModelStructure>(m, n);
    if (ErrorPending()) return;
    BuildSystemMatrices();
    if (ErrorPending()) return;
    model->EvaluateAll();
    filter = std::make_unique<SSKalmanFilter>(data.data(), observations, *model);
    smoother = std::make_unique<SSKalmanSmoother>(*filter);
    // A model without coefficients has nothing to differentiate, so derivatives stays null and its
    // users must allow for that.
    if (k > 0) derivatives = std::make_unique<SSSystemDerivatives>(*model, object.coefficientNames, table_);
    if (ErrorPending()) return;
    initialMean.assign(static_cast<size_t>(m), 0.0);
    initialVariance.assign(static_cast<size_t>(m) * static_cast<size_t>(m), NA);
    SetInitialStateFromPriors();
}

// Checks the content rules and records what the later steps read. The steps run in a fixed order:
// the states are known before the error names are tested against them, and the signal variables
// are gathered before a right side is tested for them. The loadings and covariances are kept as
// texts, where an empty text means not yet assigned until the zeros are filled in near the end.
void SSHandler::AnalyseEquations() {
    const std::vector<std::string>& names = object.stateNames;
    // 1. States: single distinct symbols, without lags, series where the
    // page has an object of the name.
    for (int i = 0; i < m && !ErrorPending(); ++i) {
        const std::string& line = object.stateLines[static_cast<size_t>(i)];
        const std::string& name = names[static_cast<size_t>(i)];
        Expr e(table_, name);
        // A lagged name such as SV1(-1) is itself a symbol, so it is caught here to get the
        // message about lags and not the one about expressions.
        if (!e.Failed() && mathexpr_is_symbol(e.e) && name.find('(') != std::string::npos) {
            LineError(kErrorInvalidLagsOrLeads, "", "for state dependent variable in equation ", line);
            return;
        }
        if (e.Failed() || !mathexpr_is_symbol(e.e)) {
            LineError(kErrorNotAllowed, "Expressions", "for state dependent variable in equation ", line);
            return;
        }
        // Only the names before this one are counted, so the error cites the second equation of a
        // repeated state and not the first.
        if (std::count(names.begin(), names.begin() + i, name) > 0) {
            LineError(kErrorDuplicateSpecification, "", "for state dependent variable in equation ", line);
            return;
        }
        const int kind = PageClass(name);
        if (kind != kSymbolPlainObject && kind != kTypeSeries) {
            SetErrorWithChars(kErrorDifferentType, ("State variable \"" + name + "\"").c_str(), "in the workfile");
            return;
        }
        states_.push_back(name);
        // State equations read the states one period back, so their loadings are taken with
        // respect to these texts.
        laggedStates_.push_back(name + "(-1)");
    }
    // 2. Named errors: names, not numbers or states.
    for (const std::string& name : object.namedErrors) {
        Expr e(table_, name);
        if (IsNumberText(name) || Contains(states_, name) || e.Failed() || !mathexpr_is_symbol(e.e)) {
            SetErrorWithChars(kErrorIsNotA, ("\"" + name + "\"").c_str(), "valid name for error term");
            return;
        }
    }
    // Errors are numbered with the named ones first and the inline ones after them. A
    // specification without either is refused.
    const int r = object.nnamed + object.ninline;
    if (r == 0) {
        SetError(kErrorNoErrorVariances);
        return;
    }
    errorCount_ = r;
    const int rows = n + m;
    // Rows are the equations, signals first and then states, and columns are the errors. With n =
    // 1, m = 2 and r = 2, the second state is row 2 and its cells are 4 and 5.
    errorLoadings_.assign(static_cast<size_t>(rows) * r, std::string());
    errorCovariance_.assign(static_cast<size_t>(r) * r, std::string());
    std::vector<std::string> covarianceLines(static_cast<size_t>(r) * r);
    auto setCovariance = [&](int i, int j, const std::string& text, const std::string& line) {
        // Both mirrored cells are written, so an assignment with the two errors exchanged is also
        // found to be a duplicate. With r = 3, the pair (0, 2) fills cells 2 and 6.
        std::string& cell = errorCovariance_[static_cast<size_t>(i) * r + j];
        if (!cell.empty()) {
            LineError(kErrorDuplicateSpecification, "", "in covariance assignment ", line);
            return;
        }
        cell = errorCovariance_[static_cast<size_t>(j) * r + i] = text;
    };

    // 3. Signal dependents: expressions of series, lagged but not led.
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        const std::string& line = object.signalLines[static_cast<size_t>(i)];
        Expr e(table_, object.signalNames[static_cast<size_t>(i)]);
        if (e.Failed()) {
            LineError(kErrorSyntax, "", "in equation ", line);
            return;
        }
        for (const std::string& symbol : Symbols(e.e)) {
            int lag = 0;
            const std::string name = SymbolName(symbol, &lag, nullptr);
            const char* subject = Contains(states_, name) ? "State variables"
                                : Contains(object.namedErrors, name) ? "Named errors"
                                : PageClass(name) == kTypeCoef ? "Coefficients" : nullptr;
            // Coefficients are refused before the lag test, so the index in C(1) is never taken
            // for a lead.
            if (subject) {
                LineError(kErrorNotAllowed, subject, "for signal dependent variable in equation ", line);
                return;
            }
            if (lag > 0) {
                LineError(kErrorInvalidLagsOrLeads, "", "for signal dependent variable in equation ", line);
                return;
            }
            // The names are kept without their lags: a dependent using both Y and Y(-1) adds Y
            // once.
            if (PageClass(name) == kTypeSeries && !Contains(signalVariables_, name)) signalVariables_.push_back(name);
        }
    }

    // 4. The right sides: loadings of the states and the named errors, the
    // inline error terms, and what each equation may read.
    std::vector<std::string> allSymbols;
    signalSymbols.assign(static_cast<size_t>(n), {});
    std::vector<std::string> stateSymbols;
    // Inline errors take their numbers from here on, in the order in which checkLine meets them.
    int nextInline = object.nnamed;
    // Checks one equation and stores its loadings, its inline variance and the symbols it reads.
    // It reports through the pending error, which the loops calling it test before the next line.
    auto checkLine = [&](bool signal, int i) {
        const std::string& line = signal ? object.signalLines[static_cast<size_t>(i)] : object.stateLines[static_cast<size_t>(i)];
        const std::string& statement =
            signal ? object.signalStatements[static_cast<size_t>(i)] : object.stateStatements[static_cast<size_t>(i)];
        std::string left, right, bracket, after;
        SplitSpecificationLine(statement, left, right, bracket, after);
        if (ErrorPending()) return;
        if (right.empty() && bracket.empty()) {
            LineError(kErrorSyntax, "", "in equation ", line);
            return;
        }
        // An equation with nothing but an error term has the right side zero.
        Expr e(table_, right.empty() ? std::string("0") : right);
        if (e.Failed()) {
            LineError(kErrorSyntax, "", "in equation ", line);
            return;
        }
        std::vector<std::string> symbols = Symbols(e.e);
        bool usesNamed = false;
        for (const std::string& symbol : symbols) {
            bool hasArgument = false;
            int lag = 0;
            const std::string name = SymbolName(symbol, &lag, &hasArgument);
            if (Contains(object.namedErrors, name)) usesNamed = true;
            if (signal) {
                // A signal equation may read signal variables only from earlier periods: Y(-1)
                // passes, while Y and Y(1) are refused.
                if (Contains(signalVariables_, name) && !(hasArgument && lag < 0)) {
                    LineError(kErrorNotAllowed, "Current and future signal variables", "in signal equation ", line);
                    return;
                }
                if (Contains(states_, name) && hasArgument) {
                    LineError(kErrorInvalidLagsOrLeads, "", "for state variables in signal equation ", line);
                    return;
                }
            } else {
                if (Contains(signalVariables_, name)) {
                    LineError(kErrorNotAllowed, "Signal variables", "in state equation ", line);
                    return;
                }
                // In a state equation a state must appear with exactly one lag; SV1 and SV1(-2)
                // are both refused.
                if (Contains(states_, name) && !(hasArgument && lag == -1)) {
                    LineError(kErrorInvalidLagsOrLeads, "", "for state variables in state equation ", line);
                    return;
                }
            }
        }
        if (usesNamed && !bracket.empty()) {
            SetErrorWithChars(kErrorIllegalSpecification, "", "contains both named and inline errors");
            return;
        }
        const std::vector<std::string>& loaded = signal ? states_ : laggedStates_;
        std::vector<std::string> stateCoefficients, errorCoefficients;
        std::string rest, constant;
        // The states are separated first and the named errors are then sought in what is left. For
        // "C(1)*SV1 + C(2) + E1" in a signal equation the state loading is C(1), the rest is C(2)
        // + E1, and the error loading is 1.
        if (!Decompose(table_, e.e, loaded, stateCoefficients, rest)) {
            SetErrorWithChars(kErrorNonlinearSpecification, ("Equation " + QuoteLine(line)).c_str(),
                              signal ? "in the state variables" : "in the lagged state variables");
            return;
        }
        Expr restExpr(table_, rest);
        if (!Decompose(table_, restExpr.e, object.namedErrors, errorCoefficients, constant)) {
            SetErrorWithChars(kErrorNonlinearSpecification, ("Equation " + QuoteLine(line)).c_str(), "in the named errors");
            return;
        }
        const int row = signal ? i : n + i;
        for (int q = 0; q < object.nnamed; ++q)
            errorLoadings_[static_cast<size_t>(row) * errorCount_ + q] = errorCoefficients[static_cast<size_t>(q)];
        std::string variance;
        if (!bracket.empty()) {
            std::string name;
            ParseErrorTerm(bracket, name, variance);
            if (ErrorPending()) return;
            // A bracket with a variance but no name takes the next inline number. One with neither
            // adds no error, and a named one uses the number of its name.
            const int error = name.empty() ? (variance.empty() ? -1 : nextInline++) : object.FindNamedError(name);
            if (error >= 0) {
                errorLoadings_[static_cast<size_t>(row) * errorCount_ + error] = "1";
                if (!variance.empty()) {
                    Expr v(table_, variance);
                    if (v.Failed()) {
                        LineError(kErrorSyntax, "", "in variance specification for equation ", line);
                        return;
                    }
                    for (const std::string& symbol : Symbols(v.e)) {
                        const std::string vname = SymbolName(symbol, nullptr, nullptr);
                        if (Contains(states_, vname) || Contains(signalVariables_, vname)) {
                            LineError(kErrorNotAllowed, "State and signal variables",
                                      "in variance specification for equation ", line);
                            return;
                        }
                    }
                    // An inline variance fills the diagonal cell, so a later @EVAR line for the
                    // variance of the same error is a duplicate.
                    setCovariance(error, error, variance, line);
                    if (ErrorPending()) return;
                }
            }
        }
        std::vector<std::string>& own = signal ? signalSymbols[static_cast<size_t>(i)] : stateSymbols;
        for (const std::string& symbol : symbols) own.push_back(symbol);
        // The variance may read coefficients and series as well, so its symbols are gathered
        // together with those of the right side.
        if (!variance.empty()) {
            Expr v(table_, variance);
            for (const std::string& symbol : Symbols(v.e)) own.push_back(symbol);
        }
    };
    // Signals go before states, which settles the numbers of the inline errors.
    for (int i = 0; i < n && !ErrorPending(); ++i) checkLine(true, i);
    for (int i = 0; i < m && !ErrorPending(); ++i) checkLine(false, i);
    if (ErrorPending()) return;
    // @EVAR lines.
    for (int i = 0; i < object.nevar && !ErrorPending(); ++i) {
        const std::string& line = object.evarLines[static_cast<size_t>(i)];
        std::string left, right, bracket, after;
        SplitSpecificationLine(object.evarStatements[static_cast<size_t>(i)], left, right, bracket, after);
        if (ErrorPending()) return;
        if (right.empty()) {
            LineError(kErrorSyntax, "", "in covariance assignment ", line);
            return;
        }
        int a = -1, b = -1;
        ParseCovarianceTarget(left, line, object.namedErrors, a, b);
        if (ErrorPending()) return;
        Expr v(table_, right);
        if (v.Failed()) {
            LineError(kErrorSyntax, "", "in covariance assignment ", line);
            return;
        }
        setCovariance(a, b, right, line);
    }
    if (ErrorPending()) return;
    // Must wait until all assignments are in, because setCovariance takes a cell that is not empty
    // for a duplicate. A covariance never mentioned becomes zero here.
    for (std::string& cell : errorLoadings_)
        if (cell.empty()) cell = "0";
    for (std::string& cell : errorCovariance_)
        if (cell.empty()) cell = "0";

    // 5. Coefficients and data: what every right side and covariance reads.
    for (const auto& list : signalSymbols) allSymbols.insert(allSymbols.end(), list.begin(), list.end());
    allSymbols.insert(allSymbols.end(), stateSymbols.begin(), stateSymbols.end());
    for (const std::string& cell : errorCovariance_) {
        Expr v(table_, cell);
        for (const std::string& symbol : Symbols(v.e)) allSymbols.push_back(symbol);
    }
    for (const std::string& cell : errorLoadings_) {
        Expr v(table_, cell);
        for (const std::string& symbol : Symbols(v.e)) allSymbols.push_back(symbol);
    }
    // Names are kept in order of first appearance: signal equations, state equations, covariances,
    // then loadings. This order is also that of the coefficient pointers built afterwards. C(1)
    // and C(2) are separate entries, and a repeated C(1) is entered once.
    object.coefficientNames.clear();
    for (const std::string& symbol : allSymbols) {
        bool hasArgument = false;
        const std::string name = SymbolName(symbol, nullptr, &hasArgument);
        if (hasArgument && PageClass(name) == kTypeCoef && !Contains(object.coefficientNames, symbol))
            object.coefficientNames.push_back(symbol);
    }
    auto isData = [&](const std::string& symbol) {
        const std::string name = SymbolName(symbol, nullptr, nullptr);
        // A state or error name hides a page series of the same name, which is then not read as
        // data.
        return !Contains(states_, name) && !Contains(object.namedErrors, name) && PageClass(name) == kTypeSeries;
    };
    // The symbols keep their lags, so X and X(-1) are both tested for missing values. State series
    // are pooled over all equations because a missing one removes the whole observation.
    for (const std::string& symbol : stateSymbols)
        if (isData(symbol) && !Contains(stateSeries_, symbol)) stateSeries_.push_back(symbol);
    for (const auto& list : signalSymbols)
        for (const std::string& symbol : list)
            if (isData(symbol) && !Contains(signalSeries_, symbol)) signalSeries_.push_back(symbol);
    object.k = static_cast<int>(object.coefficientNames.size());
}

// Fills the model's matrices from the texts that AnalyseEquations accepted. The sample must be set
// before this, since first is passed along with each formula.
void SSHandler::BuildSystemMatrices() {
    if (ErrorPending()) return;
    auto set = [&](SymbolicMatrix& matrix, int column, int row, const std::string& text, const std::string& line) {
        if (ErrorPending() || text.empty()) return;
        const int cell = matrix.CellIndex(column, row);
        // The column comes before the row in CellIndex, and the callers of set pass them in that
        // order.
        matrix.SetCellFromText(text.c_str(), cell, table_, first);
        if (ErrorPending()) {
            if (ErrorCode() == kErrorDuplicateSpecification) {
                // The general error is replaced by one that quotes the equation.
                ClearError();
                LineError(kErrorDuplicateSpecification, "", "in equation ", line);
            }
            return;
        }
        // A cell the library could not keep as a formula (a function it
        // cannot differentiate) is refused rather than left at zero.
        if (matrix.GetCellKind(cell) != SymbolicMatrix::kKindUnset) return;
        Expr e(table_, text);
        int size = 0, classWord = -1, flags = 0;
        mathexpr_get_attributes(e.e, &size, &classWord, &flags);
        // classWord starts at -1, so an expression whose attributes are not filled in is refused
        // too.
        if (classWord < 0 || (classWord & kMathClassNotDifferentiable))
            LineError(kErrorSyntax, "", "in specification for equation ", line);
    };
    // The first pass writes the signal equations into Z and c, the second the state equations into
    // T and d.
    for (int pass = 0; pass < 2 && !ErrorPending(); ++pass) {
        const bool signal = pass == 0;
        const int count = signal ? n : m;
        for (int i = 0; i < count && !ErrorPending(); ++i) {
            const std::string& line = signal ? object.signalLines[static_cast<size_t>(i)] : object.stateLines[static_cast<size_t>(i)];
            const std::string& statement =
                signal ? object.signalStatements[static_cast<size_t>(i)] : object.stateStatements[static_cast<size_t>(i)];
            std::string left, right, bracket, after;
            SplitSpecificationLine(statement, left, right, bracket, after);
            Expr e(table_, right.empty() ? std::string("0") : right);
            std::vector<std::string> coefficientsOf, errorsOf;
            std::string rest, constant;
            // The result is not tested because AnalyseEquations has already refused equations that
            // are not linear.
            Decompose(table_, e.e, signal ? states_ : laggedStates_, coefficientsOf, rest);
            Expr restExpr(table_, rest);
            Decompose(table_, restExpr.e, object.namedErrors, errorsOf, constant);
            for (int j = 0; j < m; ++j) {
                const std::string& text = coefficientsOf[static_cast<size_t>(j)];
                // Zeros are not written, which leaves the cell unset for FillUnsetCells.
                if (text == "0") continue;
                set(signal ? *model->Z : *model->T, j, i, text, line);
            }
            if (constant != "0") set(signal ? *model->c : *model->d, i, 0, constant, line);
        }
    }
    if (ErrorPending()) return;
    // The equation-error covariance R W R' (signals first), split into H,
    // G and Q. Products are formed on the cells' own texts, so constants
    // keep every digit.
    const int rows = n + m, r = errorCount_;
    for (int a = 0; a < rows && !ErrorPending(); ++a)
        for (int b = 0; b <= a && !ErrorPending(); ++b) {
            std::string sum;
            for (int p = 0; p < r; ++p)
                for (int q = 0; q < r; ++q) {
                    // One term is loading times covariance times loading. When equation a loads
                    // the first error with 1 and its variance is exp(C(1)), the variance of a is
                    // "(exp(C(1)))"; products with a zero factor return empty and are left out.
                    const std::string term =
                        ProductText({errorLoadings_[static_cast<size_t>(a) * r + p], errorCovariance_[static_cast<size_t>(p) * r + q],
                                     errorLoadings_[static_cast<size_t>(b) * r + q]});
                    if (!term.empty()) sum += (sum.empty() ? "" : " + ") + term;
                }
            if (sum.empty()) continue;
            Expr check(table_, sum);
            if (check.Failed()) {
                SetErrorWithChars(kErrorSyntax, "", ("in covariance specification\"" + sum + "\"").c_str());
                return;
            }
            const std::string line = "covariance specification";
            // With n = 1 and m = 1, the pair a = 0, b = 0 goes to H, a = 1, b = 0 to G, and a = 1,
            // b = 1 to Q. In G the column is the state and the row the signal.
            if (a < n) set(*model->H, b, a, sum, line);
            else if (b < n) set(*model->G, a - n, b, sum, line);
            else set(*model->Q, b - n, a - n, sum, line);
        }
    if (ErrorPending()) return;
    // The blanks are filled after all formulas are in, and only then is the variance flag read.
    model->FillUnsetCells();
    if (!model->hasVariance) SetError(kErrorNoErrorVariances);
}

void SSHandler::SetEstimationSample() {
    if (ErrorPending()) return;
    std::string text = object.sampleText;
    // An object without a sample of its own uses the one of the page.
    if (text.empty() && page->pageSample) text = page->pageSample->GetText(false).c_str();
    sample range(page, text.c_str());
    if (ErrorPending()) return;
    const int count = page->ObservationCount();
    std::vector<int> rows;
    // The rows are collected in rising order, which the gap test below relies on.
    for (int t = 0; t < count; ++t)
        if (rangeFirst_ >= 0 ? t >= rangeFirst_ && t <= rangeLast_ : range.IsIncluded(t)) rows.push_back(t);
    auto gaps = [](const std::vector<int>& list) {
        // Rows 3, 4, 6 have a gap; an empty list or a single row has none.
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i] != list[i - 1] + 1) return true;
        return false;
    };
    if (gaps(rows)) {
        SetError(kErrorNoBreaksInSample);
        return;
    }
    if (!stateSeries_.empty()) {
        std::vector<int> kept;
        for (int t : rows) {
            bool missing = false;
            for (const std::string& symbol : stateSeries_) {
                int lag = 0;
                const std::string name = SymbolName(symbol, &lag, nullptr);
                auto* source = dynamic_cast<series*>(FindPageObject(name.c_str(), kTypeSeries));
                const int at = t + lag;
                // A lag reaching before the page counts as missing: X(-1) at observation 0 looks
                // at -1, so that observation is dropped.
                if (!source || at < 0 || at >= source->Count() || IsMissing(source->Value(at))) missing = true;
            }
            if (!missing) kept.push_back(t);
        }
        // Missing values at either end merely shorten the sample. One in the middle leaves a
        // break, and the message then says that the missing values caused it.
        if (gaps(kept)) {
            SetErrorWithChars(kErrorNoBreaksInSample, "", "(after excluding observations with state equation NAs)");
            return;
        }
        rows = kept;
    }
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    // The rows are known to be consecutive here, so the first one and the count describe the whole
    // sample.
    first = rows.front();
    observations = static_cast<int>(rows.size());
    // The object keeps the sample with @ALL and date pairs made explicit.
    if (rangeFirst_ < 0) object.sampleText = range.GetText(true).c_str();
}

void SSHandler::LoadSignalData() {
    if (ErrorPending()) return;
    // Values are stored by observation and then by signal: with n = 2, signal 1 of observation 3
    // is element 7. Without data the array keeps its full size, filled with NA, so the filter can
    // still be built over it.
    data.assign(static_cast<size_t>(n) * static_cast<size_t>(observations), NA);
    if (noData_) return;
    SymbolicMatrix dependents(n, 1, nullptr);
    dependents.ResizeVector(n);
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        const std::string& name = object.signalNames[static_cast<size_t>(i)];
        // A text with a parenthesis is a lag or a function call and is left to the formula
        // evaluation below. A plain series name is read directly.
        auto* plain = name.find('(') == std::string::npos ? dynamic_cast<series*>(FindPageObject(name.c_str(), kTypeSeries)) : nullptr;
        if (ErrorPending()) return;
        if (plain) {
            for (int t = 0; t < observations; ++t)
                data[static_cast<size_t>(t) * n + i] = plain->Value(first + t);
            continue;
        }
        const int cell = dependents.CellIndex(i, 0);
        dependents.SetCellFromText(name.c_str(), cell, table_, first);
        if (ErrorPending()) return;
        for (int t = 0; t < observations; ++t) {
            // Here t counts from the start of the sample, as the formula was compiled with first.
            dependents.EvaluateAt(t);
            data[static_cast<size_t>(t) * n + i] = dependents.Value(cell);
        }
    }
    // A signal whose own equation reads a missing value is missing there.
    for (int i = 0; i < n; ++i)
        for (const std::string& symbol : signalSymbols[static_cast<size_t>(i)]) {
            if (!Contains(signalSeries_, symbol)) continue;
            int lag = 0;
            const std::string name = SymbolName(symbol, &lag, nullptr);
            auto* source = dynamic_cast<series*>(FindPageObject(name.c_str(), kTypeSeries));
            for (int t = 0; t < observations; ++t) {
                const int at = first + t + lag;
                // Only signal i is blanked, so the other signals of that observation stay usable.
                // With first = 10 and a lag of -1, the sample's first observation depends on row 9
                // of the series.
                if (!source || at < 0 || at >= source->Count() || IsMissing(source->Value(at)))
                    data[static_cast<size_t>(t) * n + i] = NA;
            }
        }
}

void SSHandler::SetInitialStateFromPriors() {
    if (ErrorPending()) return;
    // The flags are cleared first and set only after the values are copied, so a failed lookup
    // does not leave an earlier prior in force.
    hasPriorMean_ = hasPriorVariance_ = false;
    if (!object.priorMeanName.empty()) {
        const std::string& name = object.priorMeanName;
        auto* vector = dynamic_cast<nvMatrix*>(FindPageObject(name.c_str(), kTypeVector));
        if (!vector || ErrorPending()) {
            // The code of a lookup error is kept but its text is replaced by one naming the prior.
            // An object not found without an error gets the code for a missing member.
            const int code = ErrorPending() ? ErrorCode() : kErrorNotAMember;
            ClearError();
            SetErrorWithChars(code, ("Initial state mean prior \"" + name + "\"").c_str(), "or is not a Vector object");
            return;
        }
        // The vector needs one element for each state.
        if (vector->GetRowCount() != m) {
            SetErrorWithChars(kErrorSizeError, "", ("in state prior mean vector \"" + name + "\"").c_str());
            return;
        }
        priorMean_.resize(static_cast<size_t>(m));
        // The values are copied, so later edits of the vector take effect only when this method
        // runs again.
        for (int i = 0; i < m; ++i) priorMean_[static_cast<size_t>(i)] = *vector->ElementAt(0, i);
        hasPriorMean_ = true;
    }
    if (!object.priorVarianceName.empty()) {
        const std::string& name = object.priorVarianceName;
        auto* sym = dynamic_cast<TriangularMatrix*>(FindPageObject(name.c_str(), kTypeSym));
        if (!sym || ErrorPending()) {
            const int code = ErrorPending() ? ErrorCode() : kErrorNotAMember;
            ClearError();
            SetErrorWithChars(code, ("Initial state variance prior \"" + name + "\"").c_str(), "or is not a Sym object");
            return;
        }
        if (sym->Order() != m) {
            SetErrorWithChars(kErrorSizeError, "", ("in state prior variance matrix \"" + name + "\"").c_str());
            return;
        }
        priorVariance_.resize(static_cast<size_t>(m) * static_cast<size_t>(m));
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j)
                priorVariance_[static_cast<size_t>(i * m + j)] = priorVariance_[static_cast<size_t>(j * m + i)] = *sym->At(i, j);
        hasPriorVariance_ = true;
    }
}
