// The identifying restrictions of a structural VAR: the SVAR procedure's
// options, pattern matrices, the short-run and long-run text forms and the
// long-run matrix carried into B, and the dialog's help text.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/lists/coef_list.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/var/svar_handler.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// Turns the user's identifying restrictions into symbolic matrices whose cells are numbers or
// coefficient formulas. ParseOptions stores the settings and hands over to PrepareRestrictions,
// which picks the route by restriction type: pattern matrices are copied cell by cell, text is
// parsed line by line, and either long-run form is first completed as LR and then multiplied into
// B. The routes share the coefficient counter and name list, which PrepareRestrictions resets
// before any cell is filled. Failures set the pending error and return 0, and callers pass that 0
// straight up. MakeHelpText stands apart and uses no handler state.
constexpr int kMaxShortField = 32767;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The whole text must be one finite number, so "1.5X" and "1E400" are refused. "NA" is accepted in
// upper case and yields the missing value, which callers must test for themselves. A refused text
// may already have overwritten *value.
bool ParseNumber(const std::string& text, double* value) {
    const std::string t = TrimmedBlanks(text, kLineBlanks);
    if (t == "NA") {
        *value = NA;
        return true;
    }
    if (t.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*value);
}

// Takes an optional sign and digits, nothing else: "-1" passes, "1.5" and "+" do not. *value is
// left untouched on failure, so a caller's starting value survives.
bool ParseInteger(const std::string& text, long* value) {
    const std::string t = TrimmedBlanks(text, kLineBlanks);
    if (t.empty()) return false;
    size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size()) return false;
    for (size_t j = i; j < t.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(t[j]))) return false;
    // Nine digits reach at most 999999999, which fits even a 32-bit long, so strtol cannot
    // overflow. Leading zeros count towards the nine.
    if (t.size() - i > 9) return false;
    *value = std::strtol(t.c_str(), nullptr, 10);
    return true;
}

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string TextOf(mathexpr e) {
    std::string text;
    MathExprTextOf(e, text);
    return text;
}

// The text with every restriction variable (@E or @U and a number) as 0:
// the constant term of an expression linear in them.
std::string ZeroVariables(const std::string& text) {
    // Matches upper-case names, so the text must have been upper-cased before. "@E1-C(1)*@U2"
    // becomes "(0)-C(1)*(0)".
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '@' && i + 2 < text.size() && (text[i + 1] == 'E' || text[i + 1] == 'U') &&
            std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
            size_t j = i + 2;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // The digits must end the name: "@E12" is replaced as a whole, while "@E1X" and
            // "@E1_A" are other names and are copied unchanged.
            if (j == text.size() || !(std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) {
                out += "(0)";
                i = j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Owns the handles of one parse.
struct ParseHandles {
    mathsymtable table = nullptr;
    std::vector<mathexpr> expressions;
    // Runs on every return path of a parse, so the many early error returns need no cleanup.
    // Expressions go before the table they were created with.
    ~ParseHandles() {
        for (mathexpr e : expressions) mathexpr_destroy(e);
        if (table) mathsymtable_destroy(table);
    }
    // Hands the same handle back so that calls can be nested. Each handle may be kept once, since
    // a second entry would destroy it twice.
    mathexpr Keep(mathexpr e) {
        expressions.push_back(e);
        return e;
    }
};

void SyntaxError(const std::string& detail) { SetErrorWithChars(kErrorSyntax, "", detail.c_str()); }

}  // namespace

// Defined here because the header merely forward-declares the symbolic matrix and coefficient list
// types, and the unique_ptr members need them complete to be destroyed.
SVARhandler::~SVARhandler() {
    if (cellTable_) mathsymtable_destroy(cellTable_);
}

// Numbers run from 1 in the order of the calls, so the order in which cells are visited decides
// which cell gets which coefficient. After two calls the list reads "C(1) C(2) ".
std::string SVARhandler::NewCoefficient() {
    const std::string name = "C(" + std::to_string(++freeCoefficients_) + ")";
    coefficientNames_ += name + " ";
    return name;
}

// Entries are applied in order, so a later one overrides an earlier one, and settings not
// mentioned keep the values already in the results. Unknown keys are ignored, but a malformed
// number in the iteration limit, convergence or start option stops the parse.
int SVARhandler::ParseOptions(const OptionList& options) {
    if (ErrorPending()) return 0;
    SVARresults& r = results_;
    for (int i = 0; i < options.count; ++i) {
        const std::string entry = TrimmedBlanks(UpperVarText(options.items[i].c_str()), kLineBlanks);
        if (entry.empty()) continue;
        if (entry == "FSIGN") {
            r.normalizeSigns = 0;
            continue;
        }
        if (entry == "NOSTOP") {
            noStop_ = 1;
            continue;
        }
        const size_t sign = entry.find('=');
        if (sign == std::string::npos) continue;
        const std::string key = TrimmedBlanks(entry.substr(0, sign), kLineBlanks);
        const std::string value = TrimmedBlanks(entry.substr(sign + 1), kLineBlanks);
        if (key == "RTYPE") {
            // An unrecognised value leaves the type as it was. TEXT is provisional: the
            // restriction lines themselves later decide between short-run and long-run.
            if (value == "PATLR" || value == "LRPAT") r.restrictionType = kSvarLongRunPattern;
            else if (value == "PATAB" || value == "ABPAT" || value == "SRPAT" || value == "PATSR")
                r.restrictionType = kSvarShortRunPattern;
            else if (value == "TEXT") r.restrictionType = kSvarShortRunText;
        } else if (key == "ANAME" || key == "NAMEA") {
            r.aPatternName = value;
        } else if (key == "BNAME" || key == "NAMEB") {
            r.bPatternName = value;
        } else if (key == "LRNAME" || key == "NAMELR") {
            r.lrPatternName = value;
        } else if (key == "MAXITER" || key == "M") {
            long count = 0;
            if (!ParseInteger(value, &count)) {
                SetErrorWithChars(kErrorSyntax, "", ("in option " + entry).c_str());
                return 0;
            }
            // The record keeps the limit in 16 bits.
            if (count > kMaxShortField) {
                SetErrorWithChars(kErrorMessageInSubject, "Maximum number of iterations may not exceed 32767.", "");
                return 0;
            }
            // A negative count is let through and means the user's default limit, which
            // PrepareRestrictions fills in.
            r.maxIterations = static_cast<int>(count);
        } else if (key == "CONV" || key == "C") {
            double number = 0;
            if (!ParseNumber(value, &number)) {
                SetErrorWithChars(kErrorSyntax, "", ("in option " + entry).c_str());
                return 0;
            }
            // NA is stored as it is and stands for the default tolerance. The sign is checked
            // later, so CONV=0 fails in PrepareRestrictions and not here.
            r.convergence = number;
        } else if (key == "F0") {
            double number = 0;
            // A letter picks a starting method; a number is both the method and the value, so
            // F0=0.5 starts the coefficients at 0.5. NA parses as a number and is therefore
            // excluded explicitly.
            if (value == "U") r.startMethod = kSvarStartUniform;
            else if (value == "N") r.startMethod = kSvarStartNormal;
            else if (value == "S") r.startMethod = kSvarStartCurrent;
            else if (ParseNumber(value, &number) && !IsNA(number)) {
                r.startMethod = kSvarStartFixed;
                fixedStart_ = number;
            } else {
                SetErrorWithChars(kErrorSyntax, "", ("in option " + entry).c_str());
                return 0;
            }
        } else if (key == "TRACE") {
            long interval = 0;
            // An unreadable interval still switches tracing on; the zero is replaced by 10 in
            // PrepareRestrictions.
            if (!ParseInteger(value, &interval)) interval = 0;
            r.trace = 1;
            traceInterval_ = static_cast<int>(std::min<long>(interval, kMaxShortField));
        }
    }
    return PrepareRestrictions();
}

// Can run again on the same handler: the names, the counter and the matrices start afresh, so
// numbering begins at C(1) each time. It takes its settings from the results, whether they were
// just parsed or carried over.
int SVARhandler::PrepareRestrictions() {
    if (ErrorPending()) return 0;
    SVARresults& r = results_;
    coefficientNames_.clear();
    freeCoefficients_ = 0;
    a_ = std::make_unique<SymbolicMatrix>(k_, k_, &var_);
    b_ = std::make_unique<SymbolicMatrix>(k_, k_, &var_);
    lr_.reset();
    switch (r.restrictionType) {
        case kSvarShortRunPattern:
            if (r.aPatternName.empty()) {
                SetErrorWithChars(kErrorNoObjectName, "", "containing pattern for A matrix.");
                return 0;
            }
            // A is filled before B, so A's free cells get the lower numbers. With one NA in A and
            // two in B, A holds C(1) and B holds C(2) and C(3).
            if (!PatternToSymbolic(r.aPatternName, *a_)) return 0;
            if (r.bPatternName.empty()) {
                SetErrorWithChars(kErrorNoObjectName, "", "containing pattern for B matrix.");
                return 0;
            }
            if (!PatternToSymbolic(r.bPatternName, *b_)) return 0;
            // Names belonging to the other pattern form are cleared so that the results do not
            // keep patterns this estimation did not use. The long-run case does the same for A and
            // B.
            r.lrPatternName.clear();
            break;
        case kSvarLongRunPattern:
            if (r.lrPatternName.empty()) {
                SetErrorWithChars(kErrorNoObjectName, "", "containing pattern for LR matrix.");
                return 0;
            }
            lr_ = std::make_unique<SymbolicMatrix>(k_, k_, &var_);
            if (!PatternToSymbolic(r.lrPatternName, *lr_) || !LongRunToB()) return 0;
            r.aPatternName.clear();
            r.bPatternName.clear();
            break;
        // Both text types take the same route because the parser sets the type from the lines it
        // finds.
        case kSvarShortRunText: case kSvarLongRunText:
            if (!var_.structuralRestrictions || TrimmedBlanks(*var_.structuralRestrictions, kLineBlanks).empty()) {
                SetError(kErrorNoSvarText);
                return 0;
            }
            if (!ParseTextRestrictions()) return 0;
            break;
        default:
            SetErrorWithChars(kErrorIllegalSpecification, "", ". Restriction type for SVAR not specified.");
            return 0;
    }
    const EstimationDefaults defaults = UserEstimationDefaults();
    // Zero is a limit of its own and is kept; a negative value falls back to the default.
    settings_.maxIterations = r.maxIterations < 0 ? defaults.maxIterations : r.maxIterations;
    settings_.tolerance = defaults.tolerance;
    // NA has to be ruled out before the comparison with zero, because it means "use the default
    // tolerance" and is not an error.
    if (!IsNA(r.convergence)) {
        if (r.convergence <= 0) {
            SetError(kErrorPositiveArgumentExpected);
            return 0;
        }
        settings_.tolerance = r.convergence;
    }
    if (r.trace && traceInterval_ < 1) traceInterval_ = 10;
    return 1;
}

int SVARhandler::PatternToSymbolic(const std::string& name, SymbolicMatrix& target) {
    const std::string upper = UpperVarText(name);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // The cast also turns an object of another type into null, so a name that exists but is not a
    // matrix is reported as not found.
    auto* pattern = page ? dynamic_cast<Matrix*>(page->FindObject(upper.c_str(), 36, false)) : nullptr;
    if (!pattern) {
        SetErrorWithChars(kErrorNotFound, upper.c_str(), "");
        return 0;
    }
    if (pattern->GetRowCount() != k_ || pattern->GetColumnCount() != k_) {
        SetErrorWithChars(kErrorSizeError, upper.c_str(), "");
        return 0;
    }
    // Element (i, j) of the pattern governs A(i, j) (or B's, LR's) of the
    // model: a number fixes it, NA frees it.
    for (int i = 0; i < k_; ++i)
        for (int j = 0; j < k_; ++j) {
            // Both the pattern and the symbolic matrix are addressed column first, so (j, i) is
            // row i, column j; swapping one of them would transpose the restrictions. Visiting row
            // by row, a pattern with rows (1, NA) and (NA, 1) puts C(1) in the first row and C(2)
            // in the second.
            const double x = *pattern->ElementAt(j, i);
            const int cell = target.CellIndex(j, i);
            if (IsNA(x)) target.SetCellFromText(NewCoefficient().c_str(), cell, cellTable_, 0);
            else target.SetCellValue(x, cell);
            if (ErrorPending()) return 0;
        }
    return 1;
}

// Every line that is not blank or a comment is a restriction, and the first one settles whether
// the text is short-run or long-run. The LR matrix starts with unset cells, which is how the
// long-run parser recognises duplicates and how the free cells are found afterwards.
int SVARhandler::ParseTextRestrictions() {
    SVARresults& r = results_;
    lr_ = std::make_unique<SymbolicMatrix>(k_, k_, &var_);
    int shortRun = 0, longRun = 0;
    for (const std::string& raw : Lines(*var_.structuralRestrictions)) {
        const std::string line = TrimmedBlanks(UpperVarText(raw), kLineBlanks);
        // Lines starting with an apostrophe are comments and do not count towards the number of
        // equations.
        if (line.empty() || line[0] == '\'') continue;
        const bool isLongRun = line.compare(0, 3, "@LR") == 0;
        if ((isLongRun && shortRun > 0) || (!isLongRun && longRun > 0)) {
            SyntaxError("- cannot mix both long-run and short-run restrictions in an SVAR.");
            return 0;
        }
        if (isLongRun) {
            ++longRun;
            if (!ParseLongRunLine(line)) return 0;
        } else {
            if (shortRun >= k_) {
                SyntaxError("- number of SR restrictions must be equal to number of endogenous variables in SVAR.");
                return 0;
            }
            // The position of the line, not the variable on its left, picks the row: the second
            // restriction fills row 1 (from zero) of A and B.
            if (!ParseShortRunLine(line, shortRun)) return 0;
            ++shortRun;
        }
    }
    if (longRun > 0) {
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j < k_; ++j) {
                const int cell = lr_->CellIndex(j, i);
                // Cells that no line fixed become free coefficients, numbered row by row. With two
                // variables and "@LR2(@U1) = 0", the first row gets C(1) and C(2), and the last
                // cell gets C(3). This must wait until the last line is read, or later
                // restrictions would find their cells taken.
                if (lr_->GetCellKind(cell) == SymbolicMatrix::kKindUnset)
                    lr_->SetCellFromText(NewCoefficient().c_str(), cell, cellTable_, 0);
                if (ErrorPending()) return 0;
            }
        if (!LongRunToB()) return 0;
        r.restrictionType = kSvarLongRunText;
        return 1;
    }
    // Catches too few lines, including a text made up of comments alone. This form creates no
    // coefficients of its own: the cells keep the names the user wrote.
    if (shortRun != k_) {
        SyntaxError("- number of SR restrictions must be equal to number of endogenous variables in SVAR.");
        return 0;
    }
    lr_.reset();
    r.restrictionType = kSvarShortRunText;
    return 1;
}

// Moves the equation to one side and reads off the coefficient of each variable. With two
// variables, "@E2 = C(1)*@E1 + C(2)*@U2" becomes "@E2 - (C(1)*@E1 + C(2)*@U2)", which gives the A
// row (-C(1), 1) and, after negation, the B row (0, C(2)).
int SVARhandler::ParseShortRunLine(const std::string& line, int equation) {
    const std::string quoted = Quoted(line);
    const size_t sign = line.find('=');
    const std::string left = TrimmedBlanks(line.substr(0, sign == std::string::npos ? line.size() : sign), kLineBlanks);
    const std::string right = sign == std::string::npos ? std::string() : TrimmedBlanks(line.substr(sign + 1), kLineBlanks);
    // A missing equals sign and an empty right-hand side both end up here with the same message.
    if (right.empty()) {
        SyntaxError("in " + quoted + ": no equals sign found");
        return 0;
    }
    ParseHandles h;
    h.table = mathsymtable_create(JacobianIdentifierClass, 1);
    std::string list = "{";
    std::vector<std::string> variables;
    // The order matters: the k_ residuals come first and the k_ innovations after them, and the
    // loop over the coefficients below tells A from B by that position.
    for (char kind : {'E', 'U'})
        for (int i = 1; i <= k_; ++i) variables.push_back("@" + std::string(1, kind) + std::to_string(i));
    for (size_t i = 0; i < variables.size(); ++i) {
        mathsymtable_add(h.table, variables[i].c_str(), kSymbolScalar);
        list += (i ? ", " : "") + variables[i];
    }
    list += "}";
    mathexpr symbols = h.Keep(mathexpr_create(h.table, list.c_str()));
    if (mathexpr_is_error(symbols)) {
        SetErrorWithChars(kErrorInternal, "", "in SVAR: the restriction variables could not be declared");
        return 0;
    }
    // The parentheses make the minus sign apply to the whole right-hand side and not just to its
    // first term.
    const std::string text = left + " - (" + right + ")";
    mathexpr expression = h.Keep(mathexpr_create(h.table, text.c_str()));
    if (mathexpr_is_error(expression)) {
        SyntaxError("in " + quoted + ". (" + text + ")");
        return 0;
    }
    // Every other name must be an object of the page (a coefficient vector
    // or a matrix).
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::vector<std::string> unknown;
    mathexpr used = h.Keep(mathexpr_distinct(h.Keep(mathexpr_symlist(expression))));
    for (mathexpr child = mathexpr_first_child(used); child; mathexpr_next_child(&child)) {
        std::string name = TextOf(child);
        const size_t open = name.find('(');
        // An indexed name is looked up by its object, so "C(1)" is searched for as "C".
        if (open != std::string::npos) name.resize(open);
        bool known = false;
        for (const std::string& v : variables) known = known || v == name;
        if (!known && page && page->FindObject(name.c_str(), 0, false)) known = true;
        if (!known) unknown.push_back(name);
    }
    if (!unknown.empty()) {
        std::string names;
        for (size_t i = 0; i < unknown.size(); ++i) names += (i ? " " : "") + unknown[i];
        SyntaxError("in " + quoted + ". " + names +
                    (unknown.size() == 1 ? " must be a coefficient or matrix object." : " must be coefficient or matrix objects."));
        return 0;
    }
    if (!mathexpr_is_linear(expression, symbols)) {
        SyntaxError(" in " + quoted + ". SVAR restriction must be linear in the variables @e and @u.");
        return 0;
    }
    // Once linearity is established, setting the variables to zero leaves exactly the constant
    // term. "@E1 = C(1)*@U1 + 2" simplifies to -2 and is refused, because Ae = Bu has no place for
    // a constant.
    mathexpr constant = h.Keep(mathexpr_create(h.table, ZeroVariables(TextOf(expression)).c_str()));
    mathexpr_evaluate(constant, kMathSimplify);
    if (mathexpr_is_error(constant) || TextOf(constant) != "0") {
        SyntaxError(" in " + quoted + ". Constant term not allowed in SVAR restrictions.");
        return 0;
    }
    mathexpr coefficients = h.Keep(mathexpr_lincoefs(expression, symbols));
    int j = 0;
    for (mathexpr child = mathexpr_first_child(coefficients); child; mathexpr_next_child(&child), ++j) {
        std::string cell = TextOf(child);
        SymbolicMatrix& target = j < k_ ? *a_ : *b_;
        const int column = j < k_ ? j : j - k_;
        const int index = target.CellIndex(column, equation);
        // The innovations were moved to the left-hand side with a minus sign, so their
        // coefficients are negated to become cells of B.
        if (j >= k_) {
            mathexpr negated = h.Keep(mathexpr_create(h.table, ("-(" + cell + ")").c_str()));
            mathexpr_evaluate(negated, kMathSimplify);
            cell = TextOf(negated);
        }
        // A zero is stored as a number and not as a formula. The "-0" form can come from the
        // negation above.
        if (cell == "0" || cell == "-0") target.SetCellValue(0.0, index);
        else target.SetCellFromText(cell.c_str(), index, cellTable_, 0);
        if (ErrorPending()) return 0;
    }
    // One coefficient per declared variable is expected; any other count would mean that cells
    // were missed or shifted.
    if (j != 2 * k_) {
        SetErrorWithChars(kErrorInternal, "", "in SVAR: linear coefficients of a restriction");
        return 0;
    }
    return 1;
}

// Reads "@LR2(@U1) = 0" as response 2, impulse 1, and fixes row 1, column 0 (from zero) of LR at
// 0. The checks run from the right-hand side inwards, so the first problem in that order is the
// one reported.
int SVARhandler::ParseLongRunLine(const std::string& line) {
    const std::string quoted = Quoted(line);
    const size_t sign = line.find('=');
    const std::string left = TrimmedBlanks(line.substr(0, sign == std::string::npos ? line.size() : sign), kLineBlanks);
    const std::string right = sign == std::string::npos ? std::string() : TrimmedBlanks(line.substr(sign + 1), kLineBlanks);
    double value = 0;
    if (!ParseNumber(right, &value)) {
        SyntaxError("in " + line +
                    ". Right-hand side of equals sign must be a fixed number in long-run restriction specification.");
        return 0;
    }
    // Returns 0 after setting the error, so each check can report and leave in one statement.
    auto fail = [&](const char* what) {
        SyntaxError(" in " + quoted + ". " + what);
        return 0;
    };
    const size_t open = left.find('(');
    if (open == std::string::npos) return fail("( ) argument not found in long-run restriction specification.");
    long response = 0;
    // The caller has already matched the three characters "@LR", so the parenthesis lies at
    // position 3 or later and the length cannot wrap below zero.
    if (!ParseInteger(left.substr(3, open - 3), &response)) return fail("Response index error.");
    if (response < 1 || response > k_) return fail("Response index out of range.");
    const size_t close = left.find(')', open);
    if (close == std::string::npos)
        return fail("Closing right parenthesis not found in long-run restriction specification.");
    const std::string argument = TrimmedBlanks(left.substr(open + 1, close - open - 1), kLineBlanks);
    // Empty parentheses are accepted without fixing a cell, so the line counts as long-run but
    // leaves the matrix as it was.
    if (argument.empty()) return 1;
    if (argument.compare(0, 2, "@U") != 0) return fail("Impulse must be specified by @u.");
    long impulse = 0;
    if (!ParseInteger(argument.substr(2), &impulse)) return fail("Incorrect specification of impulse index.");
    if (impulse < 1 || impulse > k_) return fail("Impulse index out of range.");
    // A missing long-run response would leave the element neither fixed
    // nor free: it is refused rather than taken as a free coefficient.
    if (IsNA(value)) return fail("Long-run restriction must be a number, not NA.");
    const int cell = lr_->CellIndex(static_cast<int>(impulse - 1), static_cast<int>(response - 1));
    // Free cells are filled after the last line, so a cell that is already set here must come from
    // an earlier restriction.
    if (lr_->GetCellKind(cell) != SymbolicMatrix::kKindUnset) {
        return fail(("Long-run restriction for element (" + std::to_string(response) + "," + std::to_string(impulse) +
                     ") is specified more than once.")
                        .c_str());
    }
    lr_->SetCellValue(value, cell);
    return ErrorPending() ? 0 : 1;
}

// Needs the VAR's estimated coefficients and an LR matrix with each cell set, since the text of
// every LR cell is pasted into a formula.
int SVARhandler::LongRunToB() {
    // F = I - A_1 - ... - A_p of the estimated VAR, so that the long-run
    // responses F^-1 B equal LR: B = F LR, cell by cell as a formula.
    const std::vector<int> lags = var_.LagList();
    const int entries = static_cast<int>(lags.size());
    VarMatrix f;
    f.Reset(k_, k_);
    for (int i = 0; i < k_; ++i) {
        f(i, i) = 1;
        // The lags of one variable sit side by side in an equation's row: with lags 1 and 2,
        // variable 1 (from zero) occupies columns 2 and 3. Own-lag coefficients of 0.5 and 0.2
        // leave 1 - 0.5 - 0.2 = 0.3 on the diagonal.
        for (int j = 0; j < k_; ++j)
            for (int e = 0; e < entries; ++e) f(i, j) -= var_.coefficients(i, j * entries + e);
    }
    for (int i = 0; i < k_; ++i)
        for (int j = 0; j < k_; ++j) {
            std::string text;
            // Builds row i of F times column j of LR as text, such as "(0.3) * (C(1)) + (-0.1) *
            // (0)". The parentheses keep negative numbers and compound cells intact. F enters as
            // plain numbers with 12 significant digits, so the cells of B stay linear in the
            // coefficients.
            for (int m = 0; m < k_; ++m) {
                char number[40];
                std::snprintf(number, sizeof number, "%.12g", f(i, m));
                text += std::string(m ? " + " : "") + "(" + number + ") * (" +
                        std::string(lr_->GetCellText(lr_->CellIndex(j, m)).c_str()) + ")";
            }
            b_->SetCellFromText(text.c_str(), b_->CellIndex(j, i), cellTable_, 0);
            if (ErrorPending()) return 0;
        }
    return 1;
}

// The short-run example is recursive: each residual depends on the earlier ones and on its own
// innovation. For three names the last line is "@e3 = C(4)*@e1 + C(5)*@e2 + C(6)*@u3".
std::string SVARhandler::MakeHelpText(const std::vector<std::string>& names) {
    std::string text = "Endogenous variable list:\r\n";
    for (size_t i = 0; i < names.size(); ++i)
        text += "@e" + std::to_string(i + 1) + " for " + names[i] + " residuals\r\n";
    text += "\r\nShort-run example:\r\n@e1 = C(1)*@u1\r\n";
    // C(1) is already used in the fixed first equation, so numbering continues from 2 and no
    // coefficient is repeated.
    int n = 2;
    for (size_t i = 2; i <= names.size(); ++i) {
        text += "@e" + std::to_string(i) + " = ";
        for (size_t j = 1; j < i; ++j) text += "C(" + std::to_string(n++) + ")*@e" + std::to_string(j) + " + ";
        text += "C(" + std::to_string(n++) + ")*@u" + std::to_string(i) + "\r\n";
    }
    text += "\r\nLong-run example:\r\n@LR2(@u1) = 0\r\n";
    return text;
}
