// The estimation of a structural VAR: the SVAR procedure of a VAR, and the
// handler's likelihood, score and information, the scoring run through the
// shared optimiser and the results it leaves.
//
// With N = B^-1 A (model orientation) the objective is
// v = log(det(N)^2) - trace(N Sigma N'), the log likelihood T/2 (v - k log
// 2 pi). Its gradient with respect to N is G = 2 N^-T - 2 N Sigma, and with
// X_i = dN_i N^-1 for the derivative dN_i = B^-1 (dA_i - dB_i N) of
// coefficient i, the information is I_ij = 2 (trace(X_i' X_j) +
// trace(X_i X_j)); the coefficients' covariance is (2/T) I^-1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/files/file_prompt_access.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/lists/coef_list.h"
#include "estimation/var/svar_algebra.h"
#include "estimation/var/svar_dialog_records.h"
#include "estimation/var/svar_handler.h"
#include "estimation/var/var_text.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Estimates a structural VAR by maximising its likelihood over the free coefficients of A and B,
// given the residual covariance of an estimated VAR. EstimateSVAR works on separate results: Setup
// settles the restrictions, and Estimate lists their coefficients, builds the Jacobian, sets and
// checks starting values and runs the optimiser. The trial values live in the coefficient vectors
// themselves, reached through parameters_, and each likelihood or score call evaluates the
// symbolic matrices again. StoreResults then derives signs and covariances, and only a run without
// error replaces the VAR's former results.
constexpr double kLogTwoPi = 1.8378770664093453;
// The lowest finite double ranks a failed point below every usable likelihood and, unlike NaN,
// still compares.
constexpr double kFailed = -std::numeric_limits<double>::max();

// One formula cell is enough to say no, even if it evaluates to 0 or 1 now, because its value
// moves with the coefficients. CellIndex takes the column first and then the row, here and
// wherever cells are read below.
bool IsIdentity(const SymbolicMatrix& m, int k) {
    if (m.FormulaCount() > 0 || !m.IsComplete()) return false;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            const double x = m.Value(m.CellIndex(j, i));
            if (IsNA(x) || x != (i == j ? 1.0 : 0.0)) return false;
        }
    return true;
}

// The coefficient names of a brace list of symbols ("{C(1), C(2), X}")
// that are elements of coefficient vectors, in the order of their vector
// and index.
std::vector<std::string> CoefficientSymbols(const std::string& list) {
    std::vector<std::string> names;
    std::string item;
    int depth = 0;
    auto flush = [&] {
        const size_t first = item.find_first_not_of(' ');
        if (first != std::string::npos) {
            std::string name = item.substr(first, item.find_last_not_of(' ') - first + 1);
            const size_t open = name.find('(');
            const std::string base = open == std::string::npos ? name : name.substr(0, open);
            if (JacobianIdentifierClass(base.c_str()) == kSymbolCoefficientVector) names.push_back(name);
        }
        item.clear();
    };
    for (char c : list) {
        if (c == '{' || c == '}') continue;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Only a comma outside parentheses ends an item, so a symbol with two subscripts stays
        // whole.
        if (c == ',' && depth == 0) {
            flush();
            continue;
        }
        item += c;
    }
    flush();
    // The index is compared as a number, so C(2) comes before C(10), which a comparison of texts
    // would reverse. A name without parentheses sorts with index 0.
    auto key = [](const std::string& name) {
        const size_t open = name.find('(');
        const std::string base = open == std::string::npos ? name : name.substr(0, open);
        const long index = open == std::string::npos ? 0 : std::strtol(name.c_str() + open + 1, nullptr, 10);
        return std::make_pair(base, index);
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    return names;
}

VarMatrix Square(int k) {
    VarMatrix m;
    m.Reset(k, k);
    return m;
}

}  // namespace

// The dimensions and the covariance are taken once, here, so the VAR must already be estimated.
// The one symbol table serves the symbol lists, the list of variables and the derivatives.
SVARhandler::SVARhandler(VAR& var, SVARresults& results) : var_(var), results_(results) {
    k_ = var.neq;
    T_ = var.nobs;
    sigma_ = var.residualCovariance;
    cellTable_ = mathsymtable_create(JacobianIdentifierClass, 1);
}

int SVARhandler::Setup(const OptionList* options) {
    if (ErrorPending()) return 0;
    ShowStatusText("Setting up Structural VAR estimation...");
    if (options && options->count > 0) return ParseOptions(*options);
    if (!CanShowDialog() || !HasDialog("SVAR Options")) {
        // Without options and without a sheet the restrictions and settings
        // of the last estimation are used again (error 713 when there are
        // none).
        return PrepareRestrictions();
    }
    // The sheet comes again until its restrictions can be built; Cancel
    // ends the procedure silently.
    for (;;) {
        // Each pass starts a fresh record filled from the settings that the previous OK stored, so
        // the user finds the last entries again.
        SvarDialogRecord record;
        FillDialogRecord(record);
        record.var = &var_;
        record.restrictionType = results_.restrictionType;
        if (RunSheet("SVAR Options", record) != kDialogOk) return 0;
        ReadDialogRecord(record);
        ShowStatusText("Setting up Structural VAR estimation...");
        if (PrepareRestrictions()) return 1;
        // A failure that leaves no error pending reopens the sheet; a pending error ends the
        // procedure.
        if (ErrorPending()) return 0;
    }
}

int SVARhandler::CheckFixedMatrices() {
    SVARresults& r = results_;
    r.bIsIdentity = IsIdentity(*b_, k_);
    // Without a formula in B only A can hold free coefficients, so an interactive user has to
    // confirm. A running program is not asked. Any answer but 6 ends the estimation without
    // setting an error here.
    if (b_->FormulaCount() == 0 && !IsProgramRunning()) {
        if (ShowPromptDialog("MSG_QUESTION_YN",
                             "The B matrix is fixed and the structural innovation variances are not estimated. "
                             "Are you sure you want to proceed?",
                             0, 6) != 6)
            return 0;
    }
    // In the long-run case A is overwritten with the identity, so N reduces to B^-1. The flag then
    // makes the coefficient list, the Jacobian and the likelihood skip A.
    if (r.IsLongRun()) {
        a_->Clear();
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j < k_; ++j) a_->SetCellValue(i == j ? 1.0 : 0.0, a_->CellIndex(j, i));
        r.aIsIdentity = 1;
    } else {
        r.aIsIdentity = IsIdentity(*a_, k_);
    }
    return ErrorPending() ? 0 : 1;
}

int SVARhandler::CollectCoefficients() {
    const std::vector<std::string> inA = results_.aIsIdentity
                                             ? std::vector<std::string>()
                                             : CoefficientSymbols(a_->GetSymbolListText(cellTable_).c_str());
    const std::vector<std::string> inB = CoefficientSymbols(b_->GetSymbolListText(cellTable_).c_str());
    if (ErrorPending()) return 0;
    if (inA.empty() && inB.empty()) {
        SetErrorWithChars(kErrorIllegalSpecification, "", ". No parameter to estimate in SVAR.");
        return 0;
    }
    // A coefficient may belong to one matrix only, since aCoefficientCount_ splits the list into
    // A's part and B's part. C(1) in both A and B is refused.
    for (const std::string& a : inA)
        for (const std::string& b : inB)
            if (a == b) {
                SetErrorWithChars(kErrorIllegalSpecification, "", ". SVAR restrictions must be independent in A and B.");
                return 0;
            }
    // A's names come first, then B's. This order numbers the Jacobian's rows and hence the score
    // and the information, and parameters_ is built from the same text, so changing it in one
    // place would pair values with the wrong derivatives.
    coefficientNames_.clear();
    for (const std::string& name : inA) coefficientNames_ += name + " ";
    for (const std::string& name : inB) coefficientNames_ += name + " ";
    aCoefficientCount_ = static_cast<int>(inA.size());
    return BuildJacobian();
}

// Row j of the Jacobian belongs to coefficient j; its first k^2 columns are vec A and the rest vec
// B. For k = 2 the B cell in row 0, column 1 is at 4 + 1 * 2 + 0 = 6. The cells must be linear in
// the coefficients, which makes the derivatives constant, so one evaluation serves the whole run.
int SVARhandler::BuildJacobian() {
    const std::vector<std::string> names = SplitVarWords(coefficientNames_);
    const int n = static_cast<int>(names.size());
    std::string list = "{";
    for (int i = 0; i < n; ++i) list += (i ? ", " : "") + names[static_cast<size_t>(i)];
    list += "}";
    mathexpr variables = mathexpr_create(cellTable_, list.c_str());
    const int kk = k_ * k_;
    jacobian_.Reset(n, 2 * kk);
    for (int which = 0; which < 2 && !ErrorPending(); ++which) {
        SymbolicMatrix& source = which == 0 ? *a_ : *b_;
        // The columns of an identity A keep the zeros of Reset, so no coefficient appears to move
        // it.
        if (which == 0 && results_.aIsIdentity) continue;
        SymbolicMatrix derivatives(kk, n, &var_);
        source.LinearCoefficients(variables, derivatives, cellTable_, false);
        if (ErrorPending()) break;
        derivatives.EvaluateAll();
        // Result cell (column position, row j): position i + c k for cell
        // (row i, column c), the order of vec.
        for (int position = 0; position < kk; ++position)
            for (int j = 0; j < n; ++j) {
                const double d = derivatives.Value(derivatives.CellIndex(position, j));
                jacobian_(j, which * kk + position) = IsNA(d) ? 0.0 : d;
            }
    }
    // Errors leave the loop by break rather than return, so the variable list is released on that
    // path too.
    mathexpr_destroy(variables);
    if (ErrorPending()) {
        if (ErrorCode() == kErrorNonlinearSpecification) {
            ClearError();
            SetErrorWithChars(kErrorNonlinearSpecification, "Specification ", "");
        }
        return 0;
    }
    // A matrix is simple when its fixed cells are 0 and as many of its
    // formula cells are a bare coefficient as it has coefficients.
    auto simple = [&](const SymbolicMatrix& m, int count) {
        // A fixed zero survives a change of sign, but a fixed 1 does not, which is why
        // NormalizeSigns asks for this property. The cells C(1), 0, C(2), C(3) with three
        // coefficients give bare = 3 and pass; a unit on the diagonal fails at once.
        int bare = 0;
        for (int cell = 0; cell < m.CellCount(); ++cell) {
            const int kind = m.GetCellKind(cell);
            if (kind == SymbolicMatrix::kKindConstant) {
                if (m.Value(cell) != 0) return false;
            } else if (kind != SymbolicMatrix::kKindUnset) {
                const std::string text = m.GetCellText(cell).c_str();
                for (const std::string& name : names)
                    if (text == name) ++bare;
            }
        }
        return bare == count;
    };
    simpleA_ = !results_.aIsIdentity && simple(*a_, aCoefficientCount_);
    // Under long-run restrictions the pattern tested is that of lr_ when it is present, not that
    // of b_.
    simpleB_ = simple(results_.IsLongRun() && lr_ ? *lr_ : *b_, n - aCoefficientCount_);
    return 1;
}

// Starting values are written straight into the user's coefficient vectors, and the former numbers
// are not kept here. The pointers collected in parameters_ are what the optimiser moves and what
// StoreResults reads as the estimates.
int SVARhandler::MakeCoefficients() {
    if (coefficientNames_.find_first_not_of(" ") == std::string::npos) {
        SetErrorWithChars(kErrorIllegalSpecification, "", ". No parameter to estimate in SVAR.");
        return 0;
    }
    command text(coefficientNames_.c_str());
    text.ResetCursor();
    coefficients_ = std::make_unique<coef_list>(text);
    if (ErrorPending()) return 0;
    parameters_.clear();
    RndGen& generator = CurrentRndGen();
    for (int i = 0; i < coefficients_->Count(); ++i) {
        double* value = coefficients_->ElementAt(i, 0);
        if (!value) {
            SetErrorWithChars(kErrorInternal, "", "in SVAR: a coefficient has no element");
            return 0;
        }
        switch (results_.startMethod) {
            case kSvarStartUniform: *value = generator.Uniform(); break;
            case kSvarStartNormal: *value = generator.Normal(); break;
            case kSvarStartCurrent: break;
            default: *value = fixedStart_; break;
        }
        parameters_.push_back(value);
        // The owner is marked even when the current values are kept, because the optimiser writes
        // through the same pointer later.
        if (nobject* owner = coefficients_->GetMember(i)) owner->MarkModified();
    }
    return 1;
}

// Computes both matrices afresh from the present coefficient values. It stops at the first element
// that is not finite and leaves the later ones unfilled, so a false result means that a and b must
// not be used as a pair.
bool SVARhandler::EvaluateMatrices(VarMatrix* a, VarMatrix* b) {
    SavedError kept;
    a_->EvaluateAll();
    b_->EvaluateAll();
    *a = Square(k_);
    *b = Square(k_);
    for (int i = 0; i < k_; ++i)
        for (int j = 0; j < k_; ++j) {
            (*a)(i, j) = a_->Value(a_->CellIndex(j, i));
            (*b)(i, j) = b_->Value(b_->CellIndex(j, i));
            if (!std::isfinite((*a)(i, j)) || !std::isfinite((*b)(i, j))) return false;
        }
    return true;
}

std::vector<double*> SVARhandler::Parameters() { return parameters_; }

// Hands the objective v back through value and returns the log likelihood; both are kFailed when a
// matrix cannot be evaluated, is singular or gives a result that is not finite. With k = 1, A = 1,
// B = 2 and Sigma = 4, N is 0.5, the trace is 1 and v = ln 0.25 - 1 = -2.386.
double SVARhandler::LogLikelihood(double* value) {
    *value = kFailed;
    VarMatrix a, b, bInverse;
    if (!EvaluateMatrices(&a, &b)) return kFailed;
    VarMatrix n;
    if (results_.bIsIdentity) {
        n = a;
    } else {
        if (!SvarInvert(b, &bInverse, nullptr)) return kFailed;
        n = results_.aIsIdentity ? bInverse : SvarProduct(bInverse, a);
    }
    const double d = SvarDeterminant(n);
    // A singular N would send the logarithm to minus infinity, so it is treated as a failed point.
    if (IsNA(d) || d == 0) return kFailed;
    const VarMatrix spread = SvarProduct(SvarProduct(n, sigma_), SvarTranspose(n));
    double trace = 0;
    for (int i = 0; i < k_; ++i) trace += spread(i, i);
    // Squaring the determinant makes its sign irrelevant, so sign changes in N that leave the
    // trace alone give equal likelihoods.
    const double v = std::log(d * d) - trace;
    if (!std::isfinite(v)) return kFailed;
    *value = v;
    return T_ / 2 * (v - k_ * kLogTwoPi);
}

// Forms the score and the information together, as both need dN for each coefficient. A and B come
// as arguments because StoreResults must pass them as they were before any sign change. False when
// B or N cannot be inverted.
bool SVARhandler::ComputeInformation(const VarMatrix& a, const VarMatrix& b, std::vector<double>* score,
                                     VarMatrix* information) {
    const int n = jacobian_.rows, kk = k_ * k_;
    VarMatrix bInverse, nInverse;
    if (!SvarInvert(b, &bInverse, nullptr)) return false;
    const VarMatrix nMatrix = SvarProduct(bInverse, a);
    if (!SvarInvert(nMatrix, &nInverse, nullptr)) return false;
    // G = 2 N^-T - 2 N Sigma.
    const VarMatrix nSigma = SvarProduct(nMatrix, sigma_);
    VarMatrix g = Square(k_);
    // For A = 1, B = 2 and Sigma = 4 with k = 1, this is 2 * 2 - 2 * (0.5 * 4) = 0: the score
    // vanishes where B squared equals Sigma.
    for (int i = 0; i < k_; ++i)
        for (int j = 0; j < k_; ++j) g(i, j) = 2 * nInverse(j, i) - 2 * nSigma(i, j);
    std::vector<VarMatrix> x(static_cast<size_t>(n));
    score->assign(static_cast<size_t>(n), 0.0);
    for (int c = 0; c < n; ++c) {
        VarMatrix da = Square(k_), db = Square(k_);
        for (int col = 0; col < k_; ++col)
            for (int row = 0; row < k_; ++row) {
                // The Jacobian stores each matrix column by column, while VarMatrix is row-major,
                // so the position is worked out rather than the values copied in a block.
                da(row, col) = jacobian_(c, col * k_ + row);
                db(row, col) = jacobian_(c, kk + col * k_ + row);
            }
        const VarMatrix dbn = SvarProduct(db, nMatrix);
        for (size_t i = 0; i < da.values.size(); ++i) da.values[i] -= dbn.values[i];
        const VarMatrix dn = SvarProduct(bInverse, da);
        double s = 0;
        // The sum of element products of dN and G is the chain rule: the change of the objective
        // per unit of coefficient c.
        for (size_t i = 0; i < dn.values.size(); ++i) s += dn.values[i] * g.values[i];
        (*score)[static_cast<size_t>(c)] = s;
        x[static_cast<size_t>(c)] = SvarProduct(dn, nInverse);
    }
    information->Reset(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            const VarMatrix& xi = x[static_cast<size_t>(i)];
            const VarMatrix& xj = x[static_cast<size_t>(j)];
            double direct = 0, crossed = 0;
            for (int p = 0; p < k_; ++p)
                for (int q = 0; q < k_; ++q) {
                    direct += xi(p, q) * xj(p, q);
                    crossed += xi(p, q) * xj(q, p);
                }
            (*information)(i, j) = (*information)(j, i) = 2 * (direct + crossed);
        }
    return true;
}

// Lays the score in column 0 and the lower triangle of the information below and to the right of
// (0, 0), each shifted by one; the upper triangle stays zero. The first coefficient has its score
// at (1, 0) and its information at (1, 1).
void SVARhandler::FillGradient(BorderedMatrix& work) {
    const int n = jacobian_.rows;
    work.Fill(0);
    work(0, 0) = T_;
    VarMatrix a, b, information;
    std::vector<double> score;
    if (!EvaluateMatrices(&a, &b) || !ComputeInformation(a, b, &score, &information)) {
        // At a point that cannot be evaluated the score stays zero and the information becomes the
        // identity, a system that is still solvable and whose solution is zero.
        for (int i = 1; i <= n; ++i) work(i, i) = 1;
        return;
    }
    for (int i = 0; i < n; ++i) {
        work(i + 1, 0) = score[static_cast<size_t>(i)];
        for (int j = 0; j <= i; ++j) work(i + 1, j + 1) = information(i, j);
    }
}

int SVARhandler::CheckStartingValues() {
    VarMatrix a, b, information;
    std::vector<double> score;
    EvaluateMatrices(&a, &b);
    const char* const kSingularA =
        "Structural VAR matrix A is singular at starting values. Reset starting values or respecify restrictions to "
        "ensure that A is nonsingular.";
    const char* const kSingularB =
        "Structural VAR matrix B is singular at starting values. Reset starting values or respecify restrictions to "
        "ensure that B is nonsingular.";
    // A and B are tested on their own before the information, which would also fail on a singular
    // matrix but could not tell which one to name. An identity A needs no test.
    if (!results_.aIsIdentity && !SvarInvert(a, nullptr, nullptr)) {
        SetErrorWithChars(kErrorMessageInSubject, kSingularA, "");
        return 0;
    }
    if (!SvarInvert(b, nullptr, nullptr)) {
        SetErrorWithChars(kErrorMessageInSubject, kSingularB, "");
        return 0;
    }
    VarMatrix inverse;
    // A failed Cholesky step means that some combination of coefficients leaves the likelihood
    // flat. With k = 1, A = C(1) and B = C(2), both at 1, only their ratio matters: the
    // information is [4 -4; -4 4] and its second pivot is 4 - 4 = 0.
    if (!ComputeInformation(a, b, &score, &information) || !SvarInvertSymmetric(information, &inverse)) {
        SetErrorWithChars(kErrorMessageInSubject,
                          "Hessian of Structural VAR likelihood is singular at starting values. Reset starting values "
                          "or respecify restrictions to ensure that the model is (locally) identified.",
                          "");
        return 0;
    }
    return 1;
}

// The order is fixed: the identity flags decide which coefficients are collected, the collected
// names shape the Jacobian and the parameters, and the check of starting values needs both.
int SVARhandler::Estimate() {
    if (ErrorPending()) return 0;
    if (!CheckFixedMatrices()) return 0;
    if (!CollectCoefficients() || !MakeCoefficients() || !CheckStartingValues()) return 0;
    IterativeOptimizer optimizer(
        *this, [](OptimizerClient& c, double* value) { return static_cast<SVARhandler&>(c).LogLikelihood(value); },
        [](OptimizerClient& c, BorderedMatrix& m) { static_cast<SVARhandler&>(c).FillGradient(m); }, settings_);
    optimizer.RunMarquardtTraced(1.0, 0.00005, traceInterval_ < 1 ? 1 : traceInterval_, results_.trace != 0,
                                 noStop_ != 0);
    ShowStatusText("");
    if (ErrorPending()) return 0;
    SVARresults& r = results_;
    r.traceText = r.trace ? optimizer.TraceText() : std::string();
    r.iterations = optimizer.Iteration() - 1;
    // Convergence is tested first, so a run that converges on its last permitted iteration is not
    // reported as stopped by the limit. Whatever the status, the results are stored.
    if (optimizer.ConvergenceMeasure() < settings_.tolerance) r.status = kSvarConverged;
    else if (optimizer.ResultCode() == 2) r.status = kSvarNoImprovement;
    else if (r.iterations >= settings_.maxIterations) r.status = kSvarIterationLimit;
    else r.status = kSvarNoEstimates;
    return StoreResults();
}

// Joins the cell texts row by row, so a 2 x 2 matrix reads as "C(1), 0, C(2), C(3)" with C(2) in
// the second row.
std::string SVARhandler::CellTexts(const SymbolicMatrix& matrix) const {
    std::string text;
    for (int i = 0; i < k_; ++i)
        for (int j = 0; j < k_; ++j) {
            if (i || j) text += ", ";
            text += matrix.GetCellText(matrix.CellIndex(j, i)).c_str();
        }
    return text;
}

void SVARhandler::NormalizeSigns(std::vector<double>* signs) {
    // signs: one per element of (vec A, vec B), the factor each estimated
    // element was multiplied by.
    SVARresults& r = results_;
    const int kk = k_ * k_;
    signs->assign(static_cast<size_t>(2 * kk), 1.0);
    if (!r.normalizeSigns) return;
    // The likelihood depends on A and B only through N'N. When B is orthonormal this equals A'A,
    // so a row of A can change sign freely; with another B that would alter the fit.
    if (simpleA_) {
        const VarMatrix btb = SvarProduct(SvarTranspose(r.bMatrix), r.bMatrix);
        bool orthonormal = true;
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j < k_; ++j) orthonormal = orthonormal && std::fabs(btb(i, j) - (i == j ? 1 : 0)) < 1e-12;
        VarMatrix aInverse;
        // Flipping row i of A flips column i of its inverse and so makes that diagonal element
        // positive without touching the others. One inverse therefore serves all rows.
        if (orthonormal && SvarInvert(r.aMatrix, &aInverse, nullptr))
            for (int i = 0; i < k_; ++i)
                if (aInverse(i, i) < 0)
                    for (int j = 0; j < k_; ++j) {
                        r.aMatrix(i, j) = -r.aMatrix(i, j);
                        (*signs)[static_cast<size_t>(j * k_ + i)] = -1;
                    }
    }
    // Flipping a column of B flips the same row of N and leaves N'N unchanged. For B = [-2 0; 1 3]
    // the first column becomes 2, -1, and signs gets -1 at positions 4 and 5.
    if (simpleB_)
        for (int j = 0; j < k_; ++j)
            if (r.bMatrix(j, j) < 0)
                for (int i = 0; i < k_; ++i) {
                    r.bMatrix(i, j) = -r.bMatrix(i, j);
                    (*signs)[static_cast<size_t>(kk + j * k_ + i)] = -1;
                }
}

int SVARhandler::StoreResults() {
    SVARresults& r = results_;
    r.bIsFixed = b_->FormulaCount() == 0;
    if (!EvaluateMatrices(&r.aMatrix, &r.bMatrix)) {
        SetErrorWithChars(kErrorMessageInSubject, "Structural VAR matrices could not be evaluated at the estimates.", "");
        return 0;
    }
    r.estimates.clear();
    for (double* value : parameters_) r.estimates.push_back(*value);
    r.coefficientNames = coefficientNames_;
    r.aCellTexts = CellTexts(*a_);
    r.bCellTexts = CellTexts(*b_);
    r.lrCellTexts = lr_ ? CellTexts(*lr_) : std::string();
    // The Jacobian describes the matrices as the coefficients produce them, so these copies are
    // taken before the signs change. The stored estimates and coefCovariance also belong to the
    // unflipped matrices; only the matrices and abCovariance carry the signs.
    const VarMatrix rawA = r.aMatrix, rawB = r.bMatrix;
    std::vector<double> signs;
    NormalizeSigns(&signs);
    r.Finalize(sigma_, static_cast<int>(T_));
    // The covariance from the information at the estimates.
    const int n = jacobian_.rows, kk = k_ * k_;
    VarMatrix information, inverse;
    std::vector<double> score;
    r.coefCovariance.Reset(n, n);
    if (ComputeInformation(rawA, rawB, &score, &information) && SvarInvertSymmetric(information, &inverse)) {
        // Continuing the case A = 1, B = 2, Sigma = 4 with B's coefficient free: X = -0.25 * 2 =
        // -0.5, the information is 2 * (0.25 + 0.25) = 1 and the variance is 2 / T.
        for (size_t i = 0; i < inverse.values.size(); ++i) r.coefCovariance.values[i] = 2 / T_ * inverse.values[i];
    } else {
        // An information matrix that cannot be inverted costs only the covariance; the estimates
        // are still stored.
        for (double& value : r.coefCovariance.values) value = NA;
    }
    // (vec A, vec B) = constant + J' theta, with the signs of the
    // normalisation.
    r.abCovariance.Reset(2 * kk, 2 * kk);
    for (int p = 0; p < 2 * kk; ++p)
        for (int q = 0; q <= p; ++q) {
            double sum = 0;
            for (int i = 0; i < n; ++i) {
                const double ji = jacobian_(i, p);
                if (ji == 0) continue;
                for (int j = 0; j < n; ++j) sum += ji * r.coefCovariance(i, j) * jacobian_(j, q);
            }
            // A variance is multiplied by its own sign twice and stays as it is, while the
            // covariance of a flipped and an unflipped element changes sign.
            sum *= signs[static_cast<size_t>(p)] * signs[static_cast<size_t>(q)];
            r.abCovariance(p, q) = r.abCovariance(q, p) = sum;
        }
    // d vec N / d (vec A, vec B) at the estimates: I (x) B^-1 over vec A,
    // -(N' (x) B^-1) over vec B.
    VarMatrix bInverse;
    // Rows run over vec A and then vec B, columns over vec N. Unlike the information, this uses
    // the matrices after the sign change; if B cannot be inverted the zeros of Reset remain. For A
    // = 1 and B = 2 the two entries are 0.5 and -0.25.
    r.scoreWork.Reset(2 * kk, kk);
    if (SvarInvert(r.bMatrix, &bInverse, nullptr)) {
        const VarMatrix nMatrix = SvarProduct(bInverse, r.aMatrix);
        for (int c = 0; c < k_; ++c)
            for (int row = 0; row < k_; ++row)
                for (int c2 = 0; c2 < k_; ++c2)
                    for (int row2 = 0; row2 < k_; ++row2) {
                        // dN(row2, c2) / dA(row, c) = B^-1(row2, row) [c == c2];
                        // dN(row2, c2) / dB(row, c) = -B^-1(row2, row) N(c, c2).
                        const int p = c * k_ + row, q = c2 * k_ + row2;
                        r.scoreWork(p, q) = c == c2 ? bInverse(row2, row) : 0.0;
                        r.scoreWork(kk + p, q) = -bInverse(row2, row) * nMatrix(c, c2);
                    }
    }
    return ErrorPending() ? 0 : 1;
}

// --- the VAR's procedure -----------------------------------------------------------------

bool VAR::EstimateSVAR(const OptionList* options) {
    if (ErrorPending()) return false;
    if (!estimated || !residualCovariance.Present() || !coefficients.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Unrestricted VAR", "First estimate the VAR.");
        return false;
    }
    if (type != 0) {
        SetErrorWithChars(kErrorNotYetImplemented, "", "for VECs. Currently only for unrestricted VARs.");
        return false;
    }
    // Starting from a copy of the last results lets Setup offer or reuse their settings, and a
    // failed or cancelled run drops the copy and leaves the VAR's own results in place.
    auto results = structuralResults ? std::make_unique<SVARresults>(*structuralResults)
                                     : std::make_unique<SVARresults>(this);
    results->owner = this;
    bool done = false;
    {
        // The inner block ends the handler, which refers to the copy, before that copy is stored
        // or dropped.
        SVARhandler handler(*this, *results);
        done = handler.Setup(options) && handler.Estimate() && !ErrorPending();
    }
    if (!done) return false;
    structuralResults = std::move(results);
    MarkModified();
    return true;
}
