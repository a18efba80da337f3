// The equation list of multi-equation specifications, its dependent
// variables and its system Jacobian, and the specification text's parse.
#include "expr/symbolic/rpn_equation_list.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "expr/eval/numeric_derivative.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "workfile/file/object_factory.h"

namespace {

// The position of the equation's "=" (the first outside double quotes and
// parentheses that is not part of <=, >= or <>), or -1.
int EqualsPosition(const char* s) {
    // An "=" in a quoted name or an argument list, as in "F(X=1)", does not divide the equation.
    // Of several that qualify the first counts.
    bool quoted = false;
    int depth = 0;
    for (int i = 0; s[i]; ++i) {
        char c = s[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '=' && depth == 0) {
            // The neighbours are looked at across spaces, so "< =" is recognised as a comparison
            // as well as "<=", and likewise "= >".
            int p = i - 1;
            while (p >= 0 && s[p] == ' ') --p;
            int q = i + 1;
            while (s[q] == ' ') ++q;
            if ((p >= 0 && (s[p] == '<' || s[p] == '>')) || s[q] == '<' || s[q] == '>') continue;
            return i;
        }
    }
    return -1;
}

// The formula part of a line: the text before an instrument or option
// list that follows "@ ".
std::string FormulaPart(const char* s) {
    // The blank after "@" is what marks the list: "Y C X @ Z" gives "Y C X ", while "Y = @LOG(X)"
    // is kept whole.
    bool quoted = false;
    for (int i = 0; s[i]; ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && s[i] == '@' && s[i + 1] == ' ') return std::string(s, static_cast<size_t>(i));
    }
    return s;
}

// Steps of the numeric derivatives of cells left without a formula: a
// central difference with Richardson's extrapolation, relative to the value.
constexpr double kRelativeStep = 1e-5;
constexpr double kMinimumStep = 1e-7;

}  // namespace

// Gives a formula compiled on its own the coefficients and the model node of the equation it comes
// from, so that both evaluate in the same setting.
void ShareEquationContext(RPNequation& derived, RPNequation& equation) {
    derived.SetCoefficientVector(equation.coefficientCount, equation.scalarValues);
    derived.modelNode = equation.modelNode;
}

// Up to 30 nodes a derivative is kept whatever its equation's size, above 200 never. Between the
// two it may be three times as large as the equation: from an equation of 30 nodes, 90 is kept and
// 91 is not. A derivative turned down leaves its cell unset, and JacobianValuesAt() works that
// cell out numerically.
bool UseAnalyticDerivative(int derivativeSize, int equationSize) {
    return derivativeSize <= 200 && (derivativeSize <= 30 || derivativeSize <= 3 * equationSize);
}

RPNEquationList::RPNEquationList() { equations_.reserve(30); }

// Defined here, where the types owned through the unique_ptr members are complete.
RPNEquationList::~RPNEquationList() = default;

// Takes ownership and destroys the auxiliary object held before.
void RPNEquationList::SetAuxiliary(std::unique_ptr<object> auxiliary) { auxiliary_ = std::move(auxiliary); }

// Drops the equations with everything worked out from them. armaMaker_ and modelVariables_ stay as
// they are and apply to the equations added next.
void RPNEquationList::Clear() {
    equations_.clear();
    sides_.clear();
    residuals_.clear();
    results_.clear();
    endogenous_.reset();
    jacobian_.reset();
    incompleteJacobian_ = false;
    auxiliary_.reset();
}

// The list owns the equation it returns, and the pointer survives later additions because the
// vector holds unique_ptrs. Null comes back without a new error for an empty line or when an error
// is already pending, otherwise with the error set.
RPNequation* RPNEquationList::AddEquation(const vstring& line, int flags) {
    if (ErrorCode() == kErrorUserBreak || line.IsEmpty()) return nullptr;
    if (ErrorPending()) return nullptr;
    int equals = EqualsPosition(line.c_str());
    if (equals < 0 && !(flags & kEquationNoEqualsNeeded)) {
        SetError(kErrorSyntax);
        return nullptr;
    }
    auto equation = std::make_unique<RPNequation>();
    equation->armaMaker = armaMaker_;
    // kEquationNoEqualsNeeded concerns only the test above, so it is taken out of the flags before
    // the compile.
    equation->Compile(line.c_str(), flags & ~kEquationNoEqualsNeeded);
    if (ErrorPending()) {
        // The error names the line it arose in, cut to 80 characters so that a long equation does
        // not swamp the message.
        std::string shown(line.c_str());
        if (shown.size() > 80) shown.resize(80);
        AppendErrorText((" in \"" + shown + "\"").c_str());
        return nullptr;
    }
    // The side is stored as one expression, left minus right, without the instrument list: "Y = A
    // + B" becomes "Y -( A + B)". The parentheses make the minus apply to the whole right side,
    // and EnsureEndogenousList() looks for the "-(" to get the left side back.
    std::string formula = FormulaPart(line.c_str());
    if (equals >= 0)
        sides_.push_back(formula.substr(0, static_cast<size_t>(equals)) + "-(" +
                         formula.substr(static_cast<size_t>(equals) + 1) + ")");
    else
        sides_.push_back(formula);
    equations_.push_back(std::move(equation));
    // An empty slot that keeps residuals_ in step with equations_ and sides_; Residual() fills it
    // on first use.
    residuals_.emplace_back();
    return equations_.back().get();
}

// Fills the gap with the last equation rather than shifting the rest, so the order changes:
// removing 0 from A, B, C leaves C, B. A caller that removes while walking upwards must look at
// the same index again. The three vectors have to move together, as one index serves them all.
void RPNEquationList::RemoveBySwap(int i) {
    size_t index = static_cast<size_t>(i);
    if (index + 1 != equations_.size()) {
        equations_[index] = std::move(equations_.back());
        sides_[index] = std::move(sides_.back());
        residuals_[index] = std::move(residuals_.back());
    }
    equations_.pop_back();
    sides_.pop_back();
    residuals_.pop_back();
    // Both go by equation position, which has just changed.
    results_.clear();
    endogenous_.reset();
}

// Worked out on first use and then kept. Name j belongs to equation j, and the columns of the
// Jacobian follow the same order.
const std::vector<std::string>* RPNEquationList::EnsureEndogenousList() {
    if (ErrorPending()) return nullptr;
    if (endogenous_) return endogenous_.get();
    auto names = std::make_unique<std::vector<std::string>>();
    mathsymtable table = mathsymtable_create(JacobianIdentifierClass, 1);
    for (int i = 0; i < Count(); ++i) {
        // The dependent variable is the first symbol of the left side that
        // is a series: Y in "Y = ...", Y in "LOG(Y) = ...".
        const std::string& side = sides_[static_cast<size_t>(i)];
        // Without "-(", cut is npos and substr() takes the whole text, so an equation that has no
        // "=" is searched in full.
        size_t cut = side.find("-(");
        std::string left = side.substr(0, cut);
        mathexpr e = mathexpr_create(table, left.c_str());
        mathexpr symbols = mathexpr_symlist(e);
        for (mathexpr s = mathexpr_first_child(symbols); s; mathexpr_next_child(&s)) {
            // The priority tells series apart from the other symbols, so a coefficient that comes
            // first on the left side is passed over.
            if (mathexpr_get_priority(s) != kPriorityObservations) continue;
            std::string text;
            MathExprTextOf(s, text);
            names->push_back(text);
            break;
        }
        mathexpr_destroy(symbols);
        mathexpr_destroy(e);
    }
    mathsymtable_destroy(table);
    // An equation without a series on its left side adds no name. Going on would pair every later
    // name with the wrong equation, so the whole list is refused and nothing is kept.
    if (static_cast<int>(names->size()) != Count()) {
        SetError(kErrorInvalidEndogenousList);
        return nullptr;
    }
    endogenous_ = std::move(names);
    return endogenous_.get();
}

// Cell (j, i) holds the derivative of equation i with respect to variable j. Cells without a
// usable formula stay unset and incompleteJacobian_ records that there are some. The list keeps
// ownership of the matrix, and each call builds a new one in place of the last.
SymbolicMatrix* RPNEquationList::SystemJacobian(bool numericOnly) {
    const std::vector<std::string>* names = EnsureEndogenousList();
    if (!names) return nullptr;
    int n = Count();
    jacobian_ = std::make_unique<SymbolicMatrix>(n, n, modelVariables_);
    mathsymtable table = mathsymtable_create(JacobianIdentifierClass, 1);
    std::string list = "{";
    for (size_t j = 0; j < names->size(); ++j) {
        // The table takes the bare name, so "Y(-1)" is declared as "Y", while the list of
        // variables below keeps the lag.
        mathsymtable_add_ex(table, (*names)[j].substr(0, (*names)[j].find('(')).c_str(), kSymbolSeries,
                            kSymbolDeclaredVariable);
        list += (j ? ", " : "") + (*names)[j];
    }
    list += "}";
    // With all variables in one vector such as "{Y, X}", a single derivative call per equation
    // gives a row of children in the order of the names.
    mathexpr variables = mathexpr_create(table, list.c_str());
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        // Lets the user stop between two equations of a long analysis.
        if (PumpMessages() == kErrorUserBreak) break;
        std::string status = "Analyzing Jacobian derivs for Eq: " + std::to_string(i + 1) + " of " + std::to_string(n);
        ShowStatusText(status.c_str());
        if (At(i)->IsLeftOutOfSystemJacobian()) continue;
        mathexpr e = mathexpr_create(table, sides_[static_cast<size_t>(i)].c_str());
        int equationSize = 0;
        // Measured for the size rule of UseAnalyticDerivative(), which compares each derivative
        // with its own equation.
        mathexpr_get_attributes(e, &equationSize, nullptr, nullptr);
        mathexpr d = mathexpr_deriv(e, variables);
        int j = 0;
        // j advances in the loop header, so a cell skipped by continue still counts and the
        // children stay lined up with the variables.
        for (mathexpr child = mathexpr_first_child(d); child && !ErrorPending(); mathexpr_next_child(&child), ++j) {
            int size = 0;
            mathexpr_get_attributes(child, &size, nullptr, nullptr);
            bool number = mathexpr_is_numeric(child);
            // Constant derivatives, zeros among them, are stored even with numericOnly, which
            // spares the evaluations a numeric derivative would need.
            if (!number && (numericOnly || !UseAnalyticDerivative(size, equationSize))) continue;
            jacobian_->SetCellFromExpr(child, jacobian_->CellIndex(j, i), 0);
        }
        mathexpr_destroy(d);
        mathexpr_destroy(e);
    }
    mathexpr_destroy(variables);
    mathsymtable_destroy(table);
    // Comes before the error checks so that the progress text also goes away when the analysis
    // failed.
    ClearStatusText();
    FailIfRandom();
    if (ErrorPending()) return nullptr;
    incompleteJacobian_ = !jacobian_->IsComplete();
    return jacobian_.get();
}

// Does nothing while another error is pending, so the earlier error is the one reported.
void RPNEquationList::FailIfRandom() {
    if (ErrorPending() || !jacobian_ || !jacobian_->UsesRandom()) return;
    SetErrorWithChars(kErrorRandomNotAllowed, nullptr, "in system or model specification");
}

RPNequation* RPNEquationList::Residual(int i) {
    std::unique_ptr<RPNequation>& residual = residuals_[static_cast<size_t>(i)];
    if (!residual) {
        residual = std::make_unique<RPNequation>();
        residual->Compile(sides_[static_cast<size_t>(i)].c_str(), 0);
        if (ErrorPending()) {
            // The slot is emptied after a failed compile; otherwise the next call would take the
            // half-made equation for a finished one.
            residual.reset();
            return nullptr;
        }
        ShareEquationContext(*residual, *At(i));
    }
    return residual.get();
}

bool RPNEquationList::NumericCell(int i, const std::string& name, int lag, int t, double* value) {
    // The equation's text as the detail shows it: its first 64 characters.
    auto shown = [&]() {
        std::string text(At(i)->text.c_str());
        if (text.size() > 64) text = text.substr(0, 64) + " . . .";
        return text;
    };
    // The page is asked for a series only, which is what the cast to series below relies on. If
    // there is none, residual stays null and the call ends in the "cannot compute" error that
    // names the variable.
    nobject* found = FindPageObject(name.c_str(), kTypeSeries);
    RPNequation* residual = found ? Residual(i) : nullptr;
    double d = NA;
    if (residual && residual->PrepareEvaluation(true)) {
        residual->SelectEvaluator(true);
        DerivativeElement element{static_cast<series*>(found)->Data(), lag};
        d = NumericDerivative(residual, element, t, kRelativeStep, kMinimumStep, false);
    }
    if (ErrorPending() && ErrorCode() != kErrorCannotComputeDerivative) {
        // The evaluation's own error says more than "cannot compute".
        CurrentError().detail = vstring(("in evaluating " + shown()).c_str());
        return false;
    }
    // A missing value without an error (a lag before the page) stays NA.
    if (ErrorPending() || !residual) {
        ClearError();
        SetErrorWithChars(kErrorCannotComputeDerivative, nullptr,
                          ("of variable " + name + " in equation\n  " + shown()).c_str());
        return false;
    }
    *value = d;
    return true;
}

// values is stored by rows, equation i in row i: with 3 equations, equation 1 and variable 2 are
// at 1 * 3 + 2 = 5. It needs an earlier SystemJacobian(), which makes both the matrix and the name
// list used here. On false the cells not reached hold NA.
bool RPNEquationList::JacobianValuesAt(int t, std::vector<double>& values) {
    if (ErrorPending() || !jacobian_) return false;
    // Evaluates the formula cells for t once, before the loop reads them one by one.
    jacobian_->EvaluateAt(t);
    int n = Count();
    values.assign(static_cast<size_t>(n) * static_cast<size_t>(n), NA);
    const std::vector<std::string>& names = *endogenous_;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            int cell = jacobian_->CellIndex(j, i);
            if (jacobian_->GetCellKind(cell) != SymbolicMatrix::kKindUnset) {
                values[static_cast<size_t>(i * n + j)] = jacobian_->Value(cell);
                continue;
            }
            // The variable's page value at t, with its lag, moved both ways.
            std::string name = names[static_cast<size_t>(j)];
            // "Y(-1)" splits into the series name "Y" and the lag -1; a name without a parenthesis
            // has lag 0.
            int lag = 0;
            size_t open = name.find('(');
            if (open != std::string::npos) {
                lag = std::atoi(name.c_str() + open + 1);
                name.resize(open);
            }
            if (!NumericCell(i, name, lag, t, &values[static_cast<size_t>(i * n + j)])) return false;
        }
    return true;
}

RPNModel::~RPNModel() = default;

namespace {

// Specifications that refer to specifications that refer back would never
// end: references nest at most this deep.
constexpr int kReferenceDepthLimit = 16;

// The position of the first c outside double quotes, or npos.
size_t UnquotedFind(const std::string& s, char c) {
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && s[i] == c) return i;
    }
    return std::string::npos;
}

}  // namespace

void RPNModel::ParseEquations(RPNEquationList& list, int flags) {
    if (ErrorPending()) return;
    ParseLines(*this, list, flags, 0);
}

// Adds the equations of one text to the list and calls itself for each ":" reference. Failures
// travel as the pending error, which ends the loops at all depths.
void RPNModel::ParseLines(TextObject& text, RPNEquationList& list, int flags, int depth) {
    vstring* line = text.FirstSpecificationLine();
    if (!line) {
        SetError(kErrorNoEquations);
        return;
    }
    for (; line && !ErrorPending(); line = text.NextSpecificationLine()) {
        const char* s = line->c_str();
        while (*s == ' ' || *s == '\t') ++s;
        if (*s == ':') {
            // Equation references read other objects' specifications: a
            // model's own business.
            if (!ReadsEquationReferences() || depth >= kReferenceDepthLimit) {
                SetError(kErrorSyntax);
                continue;
            }
            // The referenced text is read from its own position, so the
            // reading of this one goes on where it was.
            int position = text.ReadPosition();
            std::unique_ptr<TextObject> referenced = ReadReferencedSpecification(s + 1);
            // A null without an error, as when no object of that name is found, skips the
            // reference and the reading goes on with the next line.
            if (referenced) ParseLines(*referenced, list, flags, depth + 1);
            text.SetReadPosition(position);
            continue;
        }
        if (!*s) continue;
        // Names are upper-cased, but text inside double quotes keeps its case.
        std::string upper(s);
        bool quoted = false;
        for (char& c : upper) {
            if (c == '"') quoted = !quoted;
            if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        list.AddEquation(vstring(upper.c_str()), flags);
    }
}

// Builds a new text, owned by the caller, from the object named in the reference, which itself is
// not changed. "EQ1 @ W" gives the option "W", "EQ1 + Z" gives "VARIABLE=Z" and "EQ1 - Z" gives
// "VARMINUS=Z". "@" is looked for first, so a sign after it belongs to the option.
std::unique_ptr<TextObject> RPNModel::ReadReferencedSpecification(const char* reference) {
    if (ErrorPending() || !reference) return nullptr;
    std::string text(reference);
    std::string name = text, option;
    if (size_t at = UnquotedFind(text, '@'); at != std::string::npos) {
        name = text.substr(0, at);
        option = TrimmedBlanks(text.substr(at + 1), kSpacesAndTabs);
    } else if (size_t plus = UnquotedFind(text, '+'); plus != std::string::npos) {
        name = text.substr(0, plus);
        option = "VARIABLE=" + TrimmedBlanks(text.substr(plus + 1), kSpacesAndTabs);
    } else if (size_t minus = UnquotedFind(text, '-'); minus != std::string::npos) {
        name = text.substr(0, minus);
        option = "VARMINUS=" + TrimmedBlanks(text.substr(minus + 1), kSpacesAndTabs);
    }
    name = UpperAscii(TrimmedBlanks(name, kSpacesAndTabs));
    nobject* found = FindPageObject(name.c_str(), 0);
    if (!found) return nullptr;
    auto specification = std::make_unique<TextObject>();
    // The text returned is this function's to delete, hence the unique_ptr. A null counts as an
    // empty text and ends in the "no equations" error below.
    std::unique_ptr<vstring> owned(found->GetSpecificationText());
    specification->SetText(owned ? owned->c_str() : "");
    vstring* first = specification->FirstSpecificationLine();
    if (!first || first->IsEmpty()) {
        SetErrorWithChars(kErrorNoEquationsFound, nullptr, name.c_str());
        return nullptr;
    }
    // The option takes the place of the instrument list the equation had: "Y C X @ Z" with
    // "VARIABLE=W" becomes "Y C X @ VARIABLE=W". Only the first line is kept, and objects of other
    // types ignore the option.
    if (found->GetTypeCode() == kTypeEquation && !option.empty()) {
        std::string line(first->c_str());
        if (size_t at = UnquotedFind(line, '@'); at != std::string::npos) line = line.substr(0, at);
        specification->SetText((TrimmedBlanks(line, kSpacesAndTabs) + " @ " + UpperAscii(option)).c_str());
    }
    if (ErrorPending()) return nullptr;
    return specification;
}

// True means that a PARAM line was met, even if reading it then failed, so callers have to look at
// the pending error as well.
bool RPNModel::ProcessParamStatements() {
    if (ErrorPending()) return false;
    bool found = false;
    const std::string all = Text() ? Text() : "";
    size_t at = 0;
    while (at < all.size() && !ErrorPending()) {
        // Either character ends a line; the empty piece between "\r" and "\n" is passed over as
        // blank.
        size_t end = all.find_first_of("\r\n", at);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        // When no blank follows the word, the count is larger than what is left and substr() stops
        // at the end of the line. The whole word is compared, so a variable called PARAMX does not
        // match.
        std::string word = line.substr(first, line.find_first_of(" \t", first) - first);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word != "PARAM" && word != "@PARAM") continue;
        found = true;
        // The statement reads past its own keyword.
        command statement(line.c_str() + first);
        ParseParamStatement(statement);
    }
    return found;
}

// The model's own list is emptied even when the equations go to target. target is not emptied: new
// equations are added behind those it has, and the final count includes them.
void RPNModel::ParseAndCheck(int flags, RPNEquationList* target) {
    equations_.Clear();
    RPNEquationList& list = target ? *target : equations_;
    ParseEquations(list, flags);
    if (!ErrorPending() && list.Count() == 0) SetError(kErrorNoEquations);
}

series_list* RPNModel::GetEndogenousList() {
    if (ErrorPending()) return nullptr;
    if (expanded_) return expanded_->GetEndogenousList();
    ParseAndCheck(kSystemEquationFlags, nullptr);
    if (ErrorPending()) return nullptr;
    series_list* list = equations_.BuildEndogenousList();
    // An empty list is deleted here, as it will not reach the caller, and an error is set in its
    // place.
    if (list && list->Count() == 0) {
        delete list;
        SetError(kErrorNoDependentVariables);
        return nullptr;
    }
    return list;
}

// Writes one line per compiled equation, so the text that results holds the equations themselves
// where the original had references to them. The trailing text goes back behind " @ ", the mark
// the parse looks for.
void RPNModel::BuildExpandedSpecification() {
    if (ErrorPending()) return;
    auto expanded = std::make_unique<RPNModel>(2048);
    for (int i = 0; i < equations_.Count() && !ErrorPending(); ++i) {
        const RPNequation* equation = equations_.At(i);
        std::string line(equation->text.c_str());
        if (!equation->trailingText.IsEmpty()) line += std::string(" @ ") + equation->trailingText.c_str();
        expanded->AppendLine(vstring(line.c_str()), true);
    }
    if (ErrorPending()) return;
    // Put in place only once all lines are in; after an error the earlier expansion stays.
    expanded_ = std::move(expanded);
}

namespace {

// Gives the caller a new model to own, or null when the record could not be loaded, in which case
// no model is made.
object* ReadRPNModelRecord(workIOFile* file, const RecordHeader& header) {
    diskBuffer whole(diskBuffer::Whole{}, header, file);
    if (ErrorPending()) return nullptr;
    auto* model = new RPNModel();
    model->Read(&whole);
    return model;
}

}  // namespace

// Has to run before a file holding such records is read, since it ties the record code to its
// reader.
void RegisterRPNModelRecord() { RegisterRecordTypeReader(kRecordRPNModel, ReadRPNModelRecord); }
