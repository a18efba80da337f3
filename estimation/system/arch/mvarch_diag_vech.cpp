// The diagonal VECH and diagonal BEKK variance models: every term is a
// symmetric coefficient matrix that multiplies its data matrix element by
// element, H(t) = M + sum A_k o e e'(t-k) + sum D_k o e-e-'(t-k) + sum B_k o
// H(t-k) + sum C_j o x_j(t); the matrix kind says how each matrix is built
// from estimated coefficients.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/system/arch/arch_matrix_utilities.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/arch/variance_workspaces.h"
#include "matrix/dense/dense_views.h"
#include "numerics/special/normal_family.h"

namespace {

// Packs the lower triangle column by column, so for n = 3 the order is (0,0), (1,0), (2,0), (1,1),
// (2,1), (2,2); (2,1) gives 1*3 - 1 + 2 = 4. The caller must pass i >= j. With the two swapped,
// (0,1) gives 2, which is the slot of (2,0), and nothing reports the mistake.
inline int PackedIndex(int n, int i, int j) { return j * n - j * (j + 1) / 2 + i; }  // i >= j
inline int Sym(int n, int i, int j) { return i >= j ? PackedIndex(n, i, j) : PackedIndex(n, j, i); }

// The whole text has to parse: "2" is a number, "2X" and the empty text are not. *value is written
// even when "2X" is refused, so it means something only after a true return.
bool IsNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

const char* KindDescription(const std::string& word) {
    if (word == "RANK1") return "a rank one matrix";
    if (word == "FULLRANK") return "a full rank matrix";
    if (word == "INDEF") return "an indefinite matrix";
    if (word == "SCALAR") return "a scalar";
    if (word == "DIAG") return "a diagonal matrix";
    return "an indefinite matrix";
}

// The letter starts every coefficient name, and ElementEquations finds estimates by that name. A
// letter changed here changes the table and the equations together, but ParseOption picks its own
// letters for the kind descriptions.
char TermLetter(int type) {
    switch (type) {
        case kTermConstant: return 'M';
        case kTermArch: return 'A';
        case kTermTarch: return 'D';
        case kTermGarch: return 'B';
        default: return 'E';
    }
}

}  // namespace

MVArchVarSpecDiagVech2::MVArchVarSpecDiagVech2(bool bekk) : bekk_(bekk) {}
MVArchVarSpecDiagVech2::~MVArchVarSpecDiagVech2() = default;

// Handles one word of the specification per call and adds to what earlier calls stored. A word
// with arguments is split into a name and its arguments; a plain word takes the first branch and
// returns there. Errors are left pending for Validate to find instead of being returned.
void MVArchVarSpecDiagVech2::ParseOption(const std::string& word) {
    std::string name;
    std::vector<std::string> args;
    if (!SplitArchTerm(word, &name, &args)) {
        if (word == "CONST" || word == "C" || word == "@C") {
            // A bare constant is a freely estimated symmetric matrix. The rank -2 goes with every
            // kind that is not a factor, and with a factor of full rank.
            params_.SetConstant(6, -2);
            kindWords_.push_back("M is an indefinite matrix");
        } else if (word == "TDIST") {
            params_.studentT = true;
        } else if (word == "ARCH" || word == "GARCH" || word == "TARCH" || word == "EXOG") {
            // A bare ARCH, GARCH, TARCH or EXOG is an error, since each of these needs arguments
            // such as a lag or a series.
            SetErrorWithChars(kErrorArchTermArgument, word.c_str(), "");
        } else if (word.find('=') != std::string::npos) {
            const size_t sign = word.find('=');
            double value = 0;
            // The weight is stored as given, without a range check here; Validate rejects values
            // outside (0, 1]. Text after the sign that is not a number leaves the earlier weight
            // in place.
            if (word.substr(0, sign) == "BACKCAST" && IsNumber(word.substr(sign + 1), &value)) params_.backcastWeight = value;
        }
        return;
    }
    if (!name.empty() && name[0] == '@') name.erase(0, 1);
    double number = 0;
    int lag = 0;
    std::string kind, second;
    // A numeric first argument is the lag and moves the others along by one: in ARCH(1,DIAG) the
    // lag is 1 and the kind is DIAG. Without it the kind comes first and the lag stays 0, which
    // the check on ARCH, TARCH and GARCH terms then refuses.
    if (!args.empty() && IsNumber(args[0], &number)) {
        lag = static_cast<int>(number);
        // A fractional lag such as 1.5 truncates to 1, differs from the number read and becomes
        // -1, so it fails the range check instead of being rounded silently.
        if (lag != number) lag = -1;
        kind = args.size() > 1 ? args[1] : "";
        second = args.size() > 2 ? args[2] : "";
    } else {
        kind = args.empty() ? "" : args[0];
        second = args.size() > 1 ? args[1] : "";
    }
    if (name == "ARCH" || name == "TARCH" || name == "GARCH") {
        if (lag < 1 || lag > 9) {
            SetErrorWithChars(kErrorArchTermArgument, word.c_str(), "");
            return;
        }
        int k = 6, r = 1;
        // The kind numbers are those ExpandTerm switches on: 1 one scalar, 2 a diagonal, 5 a
        // factor L multiplied out to L L', 6 every element free. In BEKK a diagonal coefficient
        // matrix with diagonal a turns e e' into elements a_i a_j e_i e_j, which is the element by
        // element product with a a'. That is why DIAG becomes a rank one factor there and stays a
        // true diagonal in VECH.
        if (kind == "SCALAR") k = 1;
        else if (kind == "DIAG" || kind == "DIAGONAL") k = bekk_ ? 5 : 2;
        else if (kind == "VECTOR" || kind == "RANK1" || kind == "MATRIX") k = 5;
        else if (kind == "FULLRANK") k = 5, r = -2;
        else if (kind == "INDEF") k = 6;
        else k = bekk_ ? 5 : 6;
        if (k != 5) r = -2;  // only factors carry a rank
        if (name == "ARCH") params_.SetArch(lag, k, r);
        else if (name == "GARCH") params_.SetGarch(lag, k, r);
        else params_.SetTarch(lag, k, r);
        const char letter = name == "ARCH" ? 'A' : name == "GARCH" ? 'B' : 'D';
        kindWords_.push_back(std::string(1, letter) + std::to_string(lag) + " is " +
                             (bekk_ ? "diagonal matrix" : KindDescription(kind)));
        return;
    }
    if (name == "C" || name == "CONST") {
        // The arguments are read again from the first one, because a constant has no lag and the
        // numeric test above would have shifted them.
        kind = args.empty() ? "" : args[0];
        second = args.size() > 1 ? args[1] : "";
        if (kind == "VT") {
            // Targeting derives M from the other matrices element by element, as
            // ExpandCoefficients does, and is refused for BEKK.
            if (bekk_) {
                SetErrorWithChars(kErrorBekkTargeting, word.c_str(), "");
                return;
            }
            params_.varianceTarget = true;
            // The constant still needs a nonzero kind so that it is kept as a term and Validate
            // finds it. Its coefficients are not estimated: the counting, expansion, gradient and
            // starting value loops each skip a targeted constant.
            params_.SetConstant(5, -2);
            return;
        }
        int k = 6, r = 1;
        if (kind == "SCALAR") k = 1;
        else if (kind == "DIAG" || kind == "DIAGONAL") k = 2;
        else if (kind == "VECTOR" || kind == "RANK1") k = 5;
        else if (kind == "MATRIX") k = 5, r = std::atoi(second.c_str());
        else if (kind == "FULLRANK") k = 5, r = -2;
        params_.SetConstant(k, k == 5 ? r : -2);
        kindWords_.push_back(std::string("M is ") + KindDescription(kind));
        return;
    }
    if (name == "EXOG") {
        const std::vector<std::string> names = ArchSpecWords(args.empty() ? "" : args[0]);
        // Remembers where this term's names begin in the list shared by all exogenous terms. The
        // index is stored in exogTermName_ further down, one entry per term added, and the
        // evaluation and the printed equations look the series up through it.
        const int first = static_cast<int>(exogNames_.size());
        for (const std::string& n : names) exogNames_.push_back(n);
        kind = args.size() > 1 ? args[1] : "";
        int k = 0, r = 1;
        if (kind == "SCALAR") k = 1;
        else if (kind == "DIAG" || kind == "DIAGONAL") k = 2;
        else if (kind == "VECTOR" || kind == "RANK1" || kind == "MATRIX") k = 5;
        else if (kind == "FULLRANK") k = 5, r = -2;
        else if (kind == "INDEF") k = 6;
        // A term with no recognised kind or no series is dropped without an error. The names were
        // appended already, which does no harm to later terms because each stores its own starting
        // index.
        if (k == 0 || names.empty()) return;
        params_.AddExog(k, k == 5 ? r : -2);
        exogTermName_.push_back(first);
        kindWords_.push_back("E" + std::to_string(exogTermName_.size()) + " is " + KindDescription(kind));
    }
}

// Run this after the options are parsed and the number of equations is set. An error that is
// already pending is kept and ends the check at once. Among the checks here a later failure
// replaces an earlier one, so a specification with a bad backcast weight and no constant reports
// the constant.
bool MVArchVarSpecDiagVech2::Validate() {
    if (ErrorPending()) return false;
    int raised = 0;
    if (params_.backcastWeight > 1 || params_.backcastWeight <= 0) raised = kErrorBackcastWeight;
    const int a = params_.ArchCount(true), g = params_.GarchCount(true), t = params_.TarchCount(true);
    if (a > 9 || g > 9 || t > 9) raised = kErrorArchOrderBelowTen;
    if (a + g + t == 0) raised = kErrorArchNoTerms;
    // Flattening builds the term arrays for n_ equations, and the rank check below compares
    // against that same n_, so the order matters.
    params_.Flatten(n_);
    if (ErrorPending()) return false;
    if (!params_.RanksAreOneOr(n_)) raised = kErrorArchMatrixRank;
    if (params_.constantKind[0] == 0) raised = params_.varianceTarget ? kErrorTargetingNeedsConstant : kErrorVarianceNeedsConstant;
    if (raised) SetError(raised);
    return raised == 0;
}

// Sets the two vector lengths the other methods rely on. The estimated vector holds what the
// optimiser moves; the internal vector holds one full packed matrix per term, whatever its kind.
// For two equations with an indefinite M and rank one A1 and B1 that is 3 + 2 + 2 = 7 estimated
// against 3 * 3 = 9 internal values. The degrees of freedom of the t distribution add one to each.
void MVArchVarSpecDiagVech2::CountCoefficients() {
    if (ErrorPending()) return;
    params_.Flatten(n_);
    // On a failed targeting check both counts keep their earlier values.
    if (params_.varianceTarget && !params_.CheckVarianceTarget()) return;
    int count = 0;
    for (int i = 0; i < params_.termCount; ++i) {
        if (params_.varianceTarget && params_.types[static_cast<size_t>(i)] == kTermConstant) continue;
        count += CoefficientCountOfKind(params_.kinds[static_cast<size_t>(i)], n_, params_.ranks[static_cast<size_t>(i)]);
    }
    estimatedCount_ = count + (params_.studentT ? 1 : 0);
    internalCount_ = params_.termCount * M() + (params_.studentT ? 1 : 0);
}

// Turns one term's estimated coefficients into its full packed matrix. The cursor moves past
// exactly the values the kind uses, so terms have to be expanded in order, each one once; skipping
// a term that has coefficients would shift all those after it.
void MVArchVarSpecDiagVech2::ExpandTerm(int term, CoefficientCursor& cursor, double* out) const {
    const int kind = params_.kinds[static_cast<size_t>(term)];
    const int m = M();
    for (int j = 0; j < m; ++j) out[j] = 0.0;
    switch (kind) {
        case 1: {
            const RealVector v = cursor.NextVector(1);
            for (int j = 0; j < m; ++j) out[j] = v[0];
            break;
        }
        case 2: {
            const RealVector v = cursor.NextVector(n_);
            // The elements off the diagonal stay at the zero set above, so this term adds nothing
            // to the covariances.
            for (int i = 0; i < n_; ++i) out[PackedIndex(n_, i, i)] = v[i];
            break;
        }
        case 5: {
            const int r = params_.ranks[static_cast<size_t>(term)];
            // L lower trapezoidal, column c from row c down.
            std::vector<int> start(static_cast<size_t>(r) + 1, 0);
            // Column c of the factor has n - c stored values. For n = 3 and rank 2 the starts are
            // 0, 3 and 5, so five values are read in all.
            for (int c = 0; c < r; ++c) start[static_cast<size_t>(c) + 1] = start[static_cast<size_t>(c)] + n_ - c;
            const RealVector v = cursor.NextVector(start[static_cast<size_t>(r)]);
            auto l = [&](int i, int c) { return i >= c ? v[start[static_cast<size_t>(c)] + i - c] : 0.0; };
            for (int b = 0; b < n_; ++b)
                for (int a = b; a < n_; ++a) {
                    double sum = 0;
                    // Element (a,b) of L L'. Columns beyond b would add nothing, as l(b,c) is zero
                    // above the diagonal. With two equations and rank one, v = (0.3, 0.5) gives
                    // 0.09, 0.15 and 0.25. The product is positive semidefinite whatever the
                    // estimates are.
                    for (int c = 0; c <= b && c < r; ++c) sum += l(a, c) * l(b, c);
                    out[PackedIndex(n_, a, b)] = sum;
                }
            break;
        }
        case 6: {
            const PackedSymMatrix v = cursor.NextPacked(n_);
            for (int j = 0; j < m; ++j) out[j] = v.data[j];
            break;
        }
        default: break;
    }
}

// Maps the estimated vector to the internal one that the likelihood works on. Terms are laid out
// in term order, each as one packed matrix, with the degrees of freedom last. Returns false,
// leaving the output untouched, if an error is pending.
bool MVArchVarSpecDiagVech2::ExpandCoefficients(std::vector<double>& internal, const std::vector<double>& estimated) {
    if (ErrorPending()) return false;
    const int m = M();
    internal.assign(static_cast<size_t>(internalCount_), 0.0);
    CoefficientCursor cursor(estimated.data());
    int constantTerm = -1;
    for (int i = 0; i < params_.termCount; ++i) {
        if (params_.varianceTarget && params_.types[static_cast<size_t>(i)] == kTermConstant) {
            constantTerm = i;
            // A targeted constant has no estimated values, so the cursor must not move for it. Its
            // slot stays zero until the other matrices are known.
            continue;
        }
        ExpandTerm(i, cursor, internal.data() + static_cast<size_t>(i) * static_cast<size_t>(m));
    }
    // This has to wait until every other term is expanded. With an unconditional variance of 2, an
    // ARCH element of 0.1 and a GARCH element of 0.8, the constant is 2 * (1 - 0.1 - 0.8) = 0.2.
    // TARCH and exogenous terms do not enter.
    if (constantTerm >= 0) {
        // C = P o (1 - sum of the ARCH and GARCH matrices), element by element.
        PackedSymMatrix factor =
            CoefficientCursor(internal.data() + static_cast<size_t>(constantTerm) * static_cast<size_t>(m)).NextPacked(n_);
        // The factor is a view of the constant's slot in the internal vector, so filling and
        // subtracting here write the result in place.
        factor.Fill(1.0);
        CoefficientCursor terms(internal.data());
        for (int i = 0; i < params_.termCount; ++i) {
            const PackedSymMatrix term = terms.NextPacked(n_);
            const int type = params_.types[static_cast<size_t>(i)];
            if (type == kTermArch || type == kTermGarch) factor.SubtractPacked(term);
        }
        for (int j = 0; j < m; ++j) factor.data[j] = unconditional_[static_cast<size_t>(j)] * factor.data[j];
    }
    if (params_.studentT) internal.back() = estimated.back();
    return true;
}

// The transpose of ExpandCoefficients: it takes the derivatives in the internal elements back to
// the estimated coefficients. It must walk the terms in the same order, with the same skips and
// the same counts per kind, or gradients land on the wrong coefficients.
void MVArchVarSpecDiagVech2::ChainRule(std::vector<double>& dEstimated, const std::vector<double>& dInternal,
                                       const std::vector<double>& estimated) {
    const int m = M();
    dEstimated.assign(static_cast<size_t>(estimatedCount_), 0.0);
    // Called once per observation: the internal derivatives are read in
    // place unless variance targeting changes them (in a kept scratch).
    const double* d = dInternal.data();
    if (params_.varianceTarget) {
        chainScratch_ = dInternal;
        d = chainScratch_.data();
        int constantTerm = -1;
        for (int i = 0; i < params_.termCount; ++i)
            if (params_.types[static_cast<size_t>(i)] == kTermConstant) constantTerm = i;
        if (constantTerm >= 0)
            for (int i = 0; i < params_.termCount; ++i) {
                const int type = params_.types[static_cast<size_t>(i)];
                if (type != kTermArch && type != kTermGarch) continue;
                // With targeting, the constant falls by P_j for each unit that ARCH or GARCH
                // element j rises, so those derivatives lose P_j times the constant's derivative.
                // For P = 2, a derivative of 3 in the constant and 10 in the ARCH element, the
                // total is 10 - 2 * 3 = 4.
                for (int j = 0; j < m; ++j)
                    chainScratch_[static_cast<size_t>(i * m + j)] -=
                        unconditional_[static_cast<size_t>(j)] * dInternal[static_cast<size_t>(constantTerm * m + j)];
            }
    }
    int cursor = 0;
    for (int i = 0; i < params_.termCount; ++i) {
        const int type = params_.types[static_cast<size_t>(i)];
        // The constant's own derivative has been passed on to the ARCH and GARCH terms by now, and
        // no estimated slot exists for it.
        if (params_.varianceTarget && type == kTermConstant) continue;
        const int kind = params_.kinds[static_cast<size_t>(i)];
        const double* term = d + static_cast<size_t>(i) * static_cast<size_t>(m);
        double* out = dEstimated.data() + cursor;
        switch (kind) {
            // One scalar fills every packed element, so its derivative is the sum over all of
            // them.
            case 1: {
                double sum = 0;
                for (int j = 0; j < m; ++j) sum += term[j];
                out[0] = sum;
                cursor += 1;
                break;
            }
            case 2:
                // The scalar off the diagonal is fixed at zero, hence those derivatives are
                // dropped.
                for (int k = 0; k < n_; ++k) out[k] = term[PackedIndex(n_, k, k)];
                cursor += n_;
                break;
            case 5: {
                const int r = params_.ranks[static_cast<size_t>(i)];
                PackedSymMatrix view;
                view.data = const_cast<double*>(term);  // read only
                view.order = n_;
                // The derivative of L L' depends on L itself, so the current factor is needed. The
                // same cursor addresses both vectors because the gradient has the layout of the
                // estimated coefficients.
                FactorGradient(out, view, estimated.data() + cursor, r);
                cursor += CoefficientCountOfKind(5, n_, r);
                break;
            }
            case 6:
                for (int j = 0; j < m; ++j) out[j] = term[j];
                cursor += m;
                break;
            default: break;
        }
    }
    if (params_.studentT) dEstimated.back() = dInternal.back();
}

// Fills the estimated vector in the layout ExpandCoefficients reads. When earlier fits are given
// and hold three values per equation, factor and indefinite terms start from them; other kinds,
// and all terms without such fits, start from fixed shares of the unconditional covariance P.
void MVArchVarSpecDiagVech2::StartingValues(std::vector<double>& out, const ArchUnivariateStart* earlier) {
    out.assign(static_cast<size_t>(estimatedCount_), 0.0);
    // Too few values for three per equation means the earlier fits are ignored altogether, so the
    // indexing by 3 * k + column below stays in range.
    if (earlier && static_cast<int>(earlier->roots.size()) < 3 * n_) earlier = nullptr;
    const int p = params_.ArchCount(false), r = params_.GarchCount(false);
    // With one ARCH and one GARCH term w is 0.4 / 8 = 0.05. The first ARCH term then gets 0.15,
    // the first GARCH term 0.6 and the constant 1 - 7 * 0.05 = 0.65. Further terms of any lagged
    // type get 0.05 and exogenous terms 0.
    const double w = 0.4 / (p + r + 6);
    bool firstArch = true, firstGarch = true;
    int cursor = 0;
    const std::vector<double>& P = unconditional_;
    for (int i = 0; i < params_.termCount; ++i) {
        const int type = params_.types[static_cast<size_t>(i)];
        const int kind = params_.kinds[static_cast<size_t>(i)];
        const int rank = params_.ranks[static_cast<size_t>(i)];
        if (kind == 0 || (params_.varianceTarget && type == kTermConstant)) continue;
        double weight = w;
        // Selects constant, first ARCH or first GARCH from the earlier fits. Terms left at -1,
        // such as a second ARCH or a TARCH term, have no earlier estimate and use the small
        // default.
        int column = type == kTermConstant ? 0 : -1;  // the univariate coefficient of the term
        if (type == kTermArch && firstArch) weight = 3 * w, firstArch = false, column = 1;
        else if (type == kTermGarch && firstGarch) weight = 12 * w, firstGarch = false, column = 2;
        else if (type == kTermExog) weight = 0;
        else if (type == kTermConstant) weight = 1 - (r + 6) * w;
        double* v = out.data() + cursor;
        const int count = CoefficientCountOfKind(kind, n_, rank);
        const int m = M();
        // The pairs hold three packed matrices in the order constant, ARCH, GARCH, the same layout
        // that LeadingMatrices returns.
        if (earlier && kind == 6 && column >= 0 && static_cast<int>(earlier->pairs.size()) == 3 * m) {
            // The bivariate fits give the whole matrix.
            for (int j = 0; j < m; ++j) v[j] = earlier->pairs[static_cast<size_t>(column * m + j)];
        } else if (earlier && (kind == 5 || kind == 6)) {
            // The square roots of the univariate constants, first ARCH and
            // first GARCH coefficients make the matrix's first column (or
            // its rank-one factor); the rest starts small.
            std::vector<double> root(static_cast<size_t>(n_), 0.001);
            if (column >= 0)
                for (int k = 0; k < n_; ++k) root[static_cast<size_t>(k)] = earlier->roots[static_cast<size_t>(3 * k + column)];
            if (kind == 6) {
                for (int b = 0; b < n_; ++b)
                    for (int a = b; a < n_; ++a) {
                        double x = root[static_cast<size_t>(a)] * root[static_cast<size_t>(b)];
                        // The product of roots alone would give the constant a correlation of one
                        // between every pair. Scaling by the correlation in P corrects this: roots
                        // 0.2 and 0.3 with correlation 0.5 give 0.06 * 0.5 = 0.03. A variance that
                        // is not positive gives 0 instead of a division by zero.
                        if (type == kTermConstant && a != b) {
                            const double paa = P[static_cast<size_t>(PackedIndex(n_, a, a))];
                            const double pbb = P[static_cast<size_t>(PackedIndex(n_, b, b))];
                            x *= paa > 0 && pbb > 0 ? P[static_cast<size_t>(PackedIndex(n_, a, b))] / std::sqrt(paa * pbb) : 0.0;
                        }
                        v[PackedIndex(n_, a, b)] = x;
                    }
            } else {
                double fill = 0.001;
                if (type == kTermConstant) {
                    double smallest = P.empty() ? 0.0 : P[0];
                    for (int k = 0; k < n_; ++k) smallest = std::min(smallest, P[static_cast<size_t>(PackedIndex(n_, k, k))]);
                    // The later columns of the constant's factor start at a tenth of the smallest
                    // unconditional variance, so they follow the scale of the data.
                    fill = 0.1 * smallest;
                }
                for (int k = 0; k < count; ++k) v[k] = fill;
                // The first n values of the packed factor are its first column, so the roots
                // overwrite the fill there and the remaining columns keep it.
                for (int k = 0; k < n_ && k < count; ++k) v[k] = root[static_cast<size_t>(k)];
            }
        } else if (type != kTermConstant) {
            // A factor is multiplied by itself when expanded, so it starts at the square root. A
            // rank one vector of sqrt(0.15) expands to 0.15 in every element.
            const double value = kind == 5 ? std::sqrt(weight) : weight;
            if (kind == 2) for (int k = 0; k < n_; ++k) v[k] = value;
            else for (int k = 0; k < count; ++k) v[k] = value;
        } else if (kind == 1) {
            double mean = 0;
            for (int k = 0; k < n_; ++k) mean += P[static_cast<size_t>(PackedIndex(n_, k, k))];
            // One scalar has to serve all variances, so it takes the weighted share of their
            // average.
            v[0] = weight * mean / n_;
        } else if (kind == 2) {
            for (int k = 0; k < n_; ++k) v[k] = weight * P[static_cast<size_t>(PackedIndex(n_, k, k))];
        } else if (kind == 5 && rank == 1) {
            // Expands to weight * P on the diagonal, so the variances start at the intended share
            // whatever the covariances are.
            for (int k = 0; k < n_; ++k) v[k] = std::sqrt(weight * P[static_cast<size_t>(PackedIndex(n_, k, k))]);
        } else if (kind == 5) {
            // The first `rank` columns of the Cholesky factor of w P.
            std::vector<double> l(P);
            // Scaling before the factorisation makes the product of the factor with itself equal
            // weight * P, with no square root of the weight to apply afterwards.
            for (double& x : l) x *= weight;
            for (int c = 0; c < n_; ++c) {
                double d = l[static_cast<size_t>(PackedIndex(n_, c, c))];
                for (int k = 0; k < c; ++k) d -= l[static_cast<size_t>(PackedIndex(n_, c, k))] * l[static_cast<size_t>(PackedIndex(n_, c, k))];
                // A pivot that is not positive, as when P is singular, becomes zero and so does
                // the column below it. This avoids a square root of a negative number and a
                // division by zero.
                d = d > 0 ? std::sqrt(d) : 0.0;
                l[static_cast<size_t>(PackedIndex(n_, c, c))] = d;
                for (int a = c + 1; a < n_; ++a) {
                    double s = l[static_cast<size_t>(PackedIndex(n_, a, c))];
                    for (int k = 0; k < c; ++k) s -= l[static_cast<size_t>(PackedIndex(n_, a, k))] * l[static_cast<size_t>(PackedIndex(n_, c, k))];
                    l[static_cast<size_t>(PackedIndex(n_, a, c))] = d > 0 ? s / d : 0.0;
                }
            }
            // The packed triangle and the packed factor both run column by column from the
            // diagonal down, so the first count values are exactly the first rank columns.
            for (int k = 0; k < count; ++k) v[k] = l[static_cast<size_t>(k)];
        } else {
            for (int k = 0; k < count; ++k) v[k] = P[static_cast<size_t>(k)];
        }
        cursor += count;
    }
    if (params_.studentT) out.back() = 7.0;
}

// Copies the first constant, ARCH and GARCH matrices out of an internal vector, in that order. A
// type that does not occur leaves its third of the result at zero.
std::vector<double> MVArchVarSpecDiagVech2::LeadingMatrices(const std::vector<double>& internal) const {
    const int m = M();
    std::vector<double> out(static_cast<size_t>(3 * m), 0.0);
    bool done[3] = {false, false, false};
    for (int i = 0; i < params_.termCount; ++i) {
        const int type = params_.types[static_cast<size_t>(i)];
        const int slot = type == kTermConstant ? 0 : type == kTermArch ? 1 : type == kTermGarch ? 2 : -1;
        if (slot < 0 || done[slot] || params_.kinds[static_cast<size_t>(i)] == 0) continue;
        // Stops at the first matrix that the vector does not fully hold, so a short or empty
        // vector gives zeros instead of a read past its end.
        if (static_cast<size_t>((i + 1) * m) > internal.size()) break;
        std::copy(internal.begin() + i * m, internal.begin() + (i + 1) * m, out.begin() + slot * m);
        done[slot] = true;
    }
    return out;
}

// Column k of each history holds lag k, and column 0 the current period, hence one more column
// than the lags need. The covariances in h1 and the residual products in h2 start from the
// presample matrix in every column, so the first periods have lagged values to read.
void MVArchVarSpecDiagVech2::InitHistory(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3) {
    const int m = M();
    h1.Shape(m, params_.GarchCount(true) + 1);
    h2.Shape(m, params_.ArchCount(true) + 1);
    h3.Shape(m, params_.TarchCount(true) + 1);
    for (ArchHistory* h : {&h1, &h2})
        for (int c = 0; c < h->columns; ++c)
            for (int j = 0; j < m; ++j) h->Column(c)[j] = presample_[static_cast<size_t>(j)];
}

// Opens a new period: older columns move back by one and column 0 takes the products of e.
// ConditionalCovariance reads lag 1 from column 1, so e must belong to the same period as the
// covariance computed next, and this call has to come before that one.
void MVArchVarSpecDiagVech2::PushHistory(ArchHistory& h1, ArchHistory& h2, const double* e, ArchHistory& h3) {
    if (params_.TarchCount(true) > 0) {
        h3.Shift();
        double* column = h3.Column(0);
        // An element is nonzero only when both residuals are negative. For e = (-2, 3) the packed
        // result is 4, 0, 0; for (-2, -3) it is 4, 6, 9.
        for (int b = 0; b < n_; ++b)
            for (int a = b; a < n_; ++a)
                column[PackedIndex(n_, a, b)] = (e[a] < 0 ? e[a] : 0.0) * (e[b] < 0 ? e[b] : 0.0);
    }
    if (params_.ArchCount(true) > 0) {
        h2.Shift();
        double* column = h2.Column(0);
        for (int b = 0; b < n_; ++b)
            for (int a = b; a < n_; ++a) column[PackedIndex(n_, a, b)] = e[a] * e[b];
    }
    h1.Shift();
    // Column 0 is cleared because ConditionalCovariance still has to compute this period's
    // covariance into it.
    for (int j = 0; j < h1.rows; ++j) h1.Column(0)[j] = 0.0;
}

// Evaluates the variance equation for one period into column 0 of h1. Each packed element depends
// on the same element of the lagged matrices and on no other, which allows the outer loop over
// elements. Lags are at least 1, so writing column 0 never disturbs a value still to be read.
void MVArchVarSpecDiagVech2::ConditionalCovariance(ArchHistory& h1, ArchHistory& h2, ArchHistory& h3,
                                                   const std::vector<double>& internal, int position) {
    const int m = M();
    double* out = h1.Column(0);
    int exog = 0;
    for (int j = 0; j < m; ++j) {
        long double sum = 0;
        // The exogenous counter follows the terms, so it starts again for each element; otherwise
        // the second element would index past the terms of the first.
        exog = 0;
        for (int i = 0; i < params_.termCount; ++i) {
            const double c = internal[static_cast<size_t>(i * m + j)];
            const int lag = params_.lags[static_cast<size_t>(i)];
            switch (params_.types[static_cast<size_t>(i)]) {
                case kTermConstant: sum += c; break;
                case kTermArch: sum += static_cast<long double>(c) * h2.Column(lag)[j]; break;
                case kTermTarch: sum += static_cast<long double>(c) * h3.Column(lag)[j]; break;
                case kTermGarch: sum += static_cast<long double>(c) * h1.Column(lag)[j]; break;
                case kTermExog: {
                    const int name = exogTermName_[static_cast<size_t>(exog++)];
                    // A series that was not supplied, or a position beyond its end, contributes NA
                    // instead of being read out of range.
                    const double x = static_cast<size_t>(name) < exogValues_.size() &&
                                             static_cast<size_t>(position) < exogValues_[static_cast<size_t>(name)].size()
                                         ? exogValues_[static_cast<size_t>(name)][static_cast<size_t>(position)]
                                         : NA;
                    sum += static_cast<long double>(c) * x;
                    break;
                }
                default: break;
            }
        }
        out[j] = static_cast<double>(sum);
    }
}

// Must run before ObservationLogLikelihood and ObservationDerivatives, which use the workspace
// without testing for it. The workspace is built on the first call and kept, so the equation
// count, the orders and the choice of distribution have to be settled by then; each call primes it
// again from the presample values.
void MVArchVarSpecDiagVech2::PrepareEvaluation(const double* presampleResiduals) {
    if (!workspace_)
        workspace_ = std::make_unique<VechWorkspace>(n_, params_.ArchCount(true), params_.GarchCount(true), params_.studentT);
    workspace_->Prime(presample_.data(), presampleResiduals);
}

double MVArchVarSpecDiagVech2::ObservationLogLikelihood(const double* residuals, const std::vector<double>& internal) {
    return workspace_->LogLikelihood(residuals, internal.data());
}

// A shortcut over the whole sample for one equation with normal errors. False means it does not
// apply and that neither the sum nor the per observation values were written, so the caller has to
// go observation by observation.
bool MVArchVarSpecDiagVech2::OneEquationPass(const double* residuals, int t, const std::vector<double>& internal,
                                             double* perObservation, long double* sum) {
    if (n_ != 1 || params_.studentT || !workspace_) return false;
    *sum = workspace_->NormalScalarPass(residuals, t, internal.data(), perObservation);
    return true;
}

// Writes scores straight into the caller's rows without ChainRule, so it applies only where the
// estimated and internal parameters coincide one to one. Targeting breaks that by making the
// constant depend on the other terms. On false nothing has been written.
bool MVArchVarSpecDiagVech2::OneEquationScores(const double* residuals, int t, const std::vector<double>& internal,
                                               double* const* rows, double* mean) {
    if (n_ != 1 || params_.studentT || params_.varianceTarget || !workspace_ || estimatedCount_ != internalCount_) return false;
    // Scalar, diagonal and indefinite terms of one equation are their own
    // internal parameter; a factor term is not.
    for (int i = 0; i < params_.termCount; ++i) {
        // For one equation a factor v expands to v * v, whose derivative 2v would need the chain
        // rule. The other kinds pass the single value through unchanged.
        const int kind = params_.kinds[static_cast<size_t>(i)];
        if (kind != 1 && kind != 2 && kind != 6) return false;
    }
    workspace_->NormalScalarScores(residuals, t, internal.data(), rows, mean);
    return true;
}

// The gradient comes back in the internal elements, sized like the internal vector and zeroed
// first. ChainRule turns it into the derivatives in the estimated coefficients.
double MVArchVarSpecDiagVech2::ObservationDerivatives(const double* residuals, const std::vector<double>& internal,
                                                      std::vector<double>& gradient, double* meanShift) {
    gradient.assign(internal.size(), 0.0);
    return workspace_->Derivatives(residuals, internal.data(), gradient.data(), meanShift);
}

std::vector<std::string> MVArchVarSpecDiagVech2::MatrixText() const { return kindWords_; }

// Reports the transformed matrices, not the raw estimates, with standard errors by the delta
// method: the variance of an element is g V g', where g is its row of the Jacobian and V the
// covariance of the estimates. The names it builds are what ElementEquations looks up later. A
// failed expansion gives an empty table, and an empty covariance gives values without statistics.
std::vector<ArchCoefficientRow> MVArchVarSpecDiagVech2::CoefficientTable(const std::vector<double>& estimated,
                                                                         const std::vector<double>& covariance) {
    std::vector<ArchCoefficientRow> rows;
    std::vector<double> internal;
    if (!ExpandCoefficients(internal, estimated)) return rows;
    const int m = M(), w = estimatedCount_;
    // The Jacobian of the internal elements in the estimated coefficients
    // by central differences (exact for these maps up to rounding).
    std::vector<double> jacobian(static_cast<size_t>(internalCount_) * static_cast<size_t>(w), 0.0);
    for (int k = 0; k < w; ++k) {
        std::vector<double> up = estimated, down = estimated, a, b;
        // The step grows with the coefficient once that exceeds one, so 250 moves by 0.00025 and
        // 0.1 by 0.000001. The maps are at most quadratic, and for v * v the difference ((v + h)^2
        // - (v - h)^2) / 2h is exactly 2v.
        const double h = 1e-6 * std::max(1.0, std::fabs(estimated[static_cast<size_t>(k)]));
        up[static_cast<size_t>(k)] += h;
        down[static_cast<size_t>(k)] -= h;
        ExpandCoefficients(a, up);
        ExpandCoefficients(b, down);
        for (int r = 0; r < internalCount_; ++r)
            jacobian[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(k)] =
                (a[static_cast<size_t>(r)] - b[static_cast<size_t>(r)]) / (2 * h);
    }
    auto row = [&](const std::string& name, int index, bool statistics) {
        ArchCoefficientRow out{name, internal[static_cast<size_t>(index)], NA, NA, NA};
        if (statistics && !covariance.empty()) {
            long double v = 0;
            const double* g = jacobian.data() + static_cast<size_t>(index) * static_cast<size_t>(w);
            for (int a = 0; a < w; ++a)
                for (int b = 0; b < w; ++b) v += static_cast<long double>(g[a]) * covariance[static_cast<size_t>(a * w + b)] * g[b];
            // Rounding or a covariance that is not positive semidefinite can make the variance
            // negative; the standard error is then NA. With a zero or NA standard error the z
            // statistic and probability stay NA too.
            out.se = v >= 0 ? std::sqrt(static_cast<double>(v)) : NA;
            if (!IsNA(out.se) && out.se > 0) {
                out.z = out.value / out.se;
                // Two-sided probability under the normal distribution: z = 1.96 or -1.96 gives
                // about 0.05.
                out.probability = 2 * NormalCdf(-std::fabs(out.z), 0);
            }
        }
        rows.push_back(out);
    };
    auto elementName = [&](int i, int lagIndex, int a, int b) {
        const int type = params_.types[static_cast<size_t>(i)];
        std::string name = " ";
        name += TermLetter(type);
        if (type != kTermConstant) name += std::to_string(lagIndex);
        // A negative a asks for a name without indices, such as " A1" for a scalar term, against "
        // A1(1,2)" for an element. The leading blank is part of the name, and the lookup in
        // ElementEquations trims it.
        if (a >= 0) name += "(" + std::to_string(a + 1) + "," + std::to_string(b + 1) + ")";
        return name;
    };
    int exog = 0;
    for (int i = 0; i < params_.termCount; ++i) {
        const int type = params_.types[static_cast<size_t>(i)];
        const int kind = params_.kinds[static_cast<size_t>(i)];
        // Exogenous terms are numbered in order of appearance, as they have no lag to be named by.
        const int lagIndex = type == kTermExog ? ++exog : params_.lags[static_cast<size_t>(i)];
        if (kind == 0) continue;
        const bool targeted = params_.varianceTarget && type == kTermConstant;
        if (kind == 1 && !targeted) {
            // All elements of a scalar term are equal, so the first one stands for the matrix.
            row(elementName(i, lagIndex, -1, -1), i * m, true);
        } else if (kind == 2 || (bekk_ && kind == 5 && params_.ranks[static_cast<size_t>(i)] == 1 && type != kTermConstant &&
                                 type != kTermExog)) {
            for (int a = 0; a < n_; ++a) {
                if (kind == 2) {
                    // A targeted constant is computed from the other estimates, so its value is
                    // shown without statistics, here and in the full matrix case below.
                    row(elementName(i, lagIndex, a, a), i * m + PackedIndex(n_, a, a), !targeted);
                    continue;
                }
                // The estimated vector element itself, with its own variance.
                int position = 0;
                // Finds where the term begins in the estimated vector by adding up the terms
                // before it, with the same skip for a targeted constant as in ExpandCoefficients.
                // The vector element is reported, not its square, so its sign is kept and its
                // variance is read directly from the diagonal of the covariance.
                for (int t = 0; t < i; ++t) {
                    if (params_.varianceTarget && params_.types[static_cast<size_t>(t)] == kTermConstant) continue;
                    position += CoefficientCountOfKind(params_.kinds[static_cast<size_t>(t)], n_, params_.ranks[static_cast<size_t>(t)]);
                }
                const int k = position + a;
                ArchCoefficientRow out{elementName(i, lagIndex, a, a), estimated[static_cast<size_t>(k)], NA, NA, NA};
                if (!covariance.empty()) {
                    const double v = covariance[static_cast<size_t>(k * w + k)];
                    out.se = v >= 0 ? std::sqrt(v) : NA;
                    if (!IsNA(out.se) && out.se > 0) {
                        out.z = out.value / out.se;
                        out.probability = 2 * NormalCdf(-std::fabs(out.z), 0);
                    }
                }
                rows.push_back(out);
            }
        } else {
            // Rows are named by the upper triangle, (1,1), (1,2), (2,2), while PackedIndex wants
            // the larger index first, hence the swapped arguments.
            for (int a = 0; a < n_; ++a)
                for (int b = a; b < n_; ++b) row(elementName(i, lagIndex, a, b), i * m + PackedIndex(n_, b, a), !targeted);
        }
    }
    if (params_.studentT) {
        ArchCoefficientRow out{" T-DIST-D.F.", estimated.back(), NA, NA, NA};
        if (!covariance.empty()) {
            // The degrees of freedom are the last estimated coefficient, so the last entry of the
            // covariance is their variance.
            const double v = covariance.back();
            out.se = v >= 0 ? std::sqrt(v) : NA;
            if (out.se > 0) {
                out.z = out.value / out.se;
                out.probability = 2 * NormalCdf(-std::fabs(out.z), 0);
            }
        }
        rows.push_back(out);
    }
    return rows;
}

// Builds the printed form of the model. The short version gives the matrix equation under a
// heading; the full one also writes out an equation for each variance and covariance, filled from
// the rows CoefficientTable produced.
std::vector<std::string> MVArchVarSpecDiagVech2::RepresentationText(const std::vector<ArchCoefficientRow>& rows,
                                                                   bool full) {
    std::vector<std::string> lines;
    std::string general = "GARCH = M";
    int exog = 0;
    for (int i = 0; i < params_.termCount; ++i) {
        const int type = params_.types[static_cast<size_t>(i)];
        if (params_.kinds[static_cast<size_t>(i)] == 0 || type == kTermConstant) continue;
        const std::string k = std::to_string(type == kTermExog ? ++exog : params_.lags[static_cast<size_t>(i)]);
        const std::string resid = "RESID(-" + k + ")";
        const std::string neg = "(" + resid + "*(" + resid + "<0))";
        switch (type) {
            case kTermArch:
                // BEKK is written with the coefficient matrix on both sides of the residual
                // product, and VECH with the element by element product .*; both describe the same
                // evaluation, since a rank one term expands to the products a_i a_j.
                general += bekk_ ? " + A" + k + "*" + resid + "*" + resid + "'*A" + k : " + A" + k + ".*" + resid + "*" + resid + "'";
                break;
            case kTermTarch:
                general += bekk_ ? " + D" + k + "*" + neg + "*" + neg + "'*D" + k : " + D" + k + ".*" + neg + "*" + neg + "'";
                break;
            case kTermGarch:
                general += bekk_ ? " + B" + k + "*GARCH(-" + k + ")*B" + k : " + B" + k + ".*GARCH(-" + k + ")";
                break;
            default: {
                const int name = exogTermName_[static_cast<size_t>(exog - 1)];
                general += " + E" + k + ".*" + exogNames_[static_cast<size_t>(name)];
            }
        }
    }
    std::string target;
    if (params_.varianceTarget) {
        target = "M = [uncond var].*(i*i' ";
        for (int i = 0; i < params_.termCount; ++i) {
            const int type = params_.types[static_cast<size_t>(i)];
            // Lists the same types that ExpandCoefficients subtracts, so the text matches the
            // computation. For one ARCH and one GARCH term it reads i*i' - A1 - B1.
            if ((type == kTermArch || type == kTermGarch) && params_.kinds[static_cast<size_t>(i)] != 0)
                target += std::string(" - ") + TermLetter(type) + std::to_string(params_.lags[static_cast<size_t>(i)]);
        }
        target += ") ";
    }
    if (!full) {
        lines.push_back(std::string("Covariance specification: Diagonal ") + (bekk_ ? "BEKK" : "VECH"));
        lines.push_back(general);
        if (!target.empty()) lines.push_back(target);
        lines.push_back("");
        return lines;
    }
    const char* rule = "=====================";
    lines.push_back("Variance-Covariance Representation:");
    lines.push_back(rule);
    lines.push_back(general);
    lines.push_back("");
    if (!target.empty()) lines.push_back(target);
    std::vector<std::string> named, substituted;
    ElementEquations(rows, &named, &substituted);
    AppendElementEquations(lines, "Variance and Covariance Equations:", rule, named, substituted);
    return lines;
}

// One equation per element of the conditional covariance, upper triangle
// row by row: GARCHi for a variance, COVi_j for a covariance, each the sum
// of its terms' coefficients times what they multiply. A term's coefficient
// for element (i,j) is its transformed coefficient matrix's element there:
// one scalar for all elements, the diagonal only (its covariance terms
// vanish), or, for a BEKK term of rank one, the product of the vector's
// elements i and j. `named` writes the coefficients' names, `substituted`
// their estimates (12 significant digits; NA for a name the table lacks).
void MVArchVarSpecDiagVech2::ElementEquations(const std::vector<ArchCoefficientRow>& rows,
                                              std::vector<std::string>* named,
                                              std::vector<std::string>* substituted) const {
    // The name is compared without surrounding blanks, because the table writes a leading one. The
    // first match wins.
    auto valueOf = [&rows](const std::string& name) {
        for (const ArchCoefficientRow& row : rows)
            if (TrimmedBlanks(row.name) == name) return row.value;
        return NA;
    };
    auto number = [](double value) {
        if (IsNA(value)) return std::string("NA");
        char text[40];
        std::snprintf(text, sizeof text, "%.12g", value);
        return std::string(text);
    };
    auto index = [](int a, int b) { return "(" + std::to_string(a + 1) + "," + std::to_string(b + 1) + ")"; };
    for (int a = 0; a < n_; ++a)
        for (int b = a; b < n_; ++b) {
            const std::string i = std::to_string(a + 1), j = std::to_string(b + 1);
            const std::string element = a == b ? "GARCH" + i : "COV" + i + "_" + j;
            std::string names = element + " =", values = element + " =";
            // Tracks whether a term has been written yet: it keeps the plus sign away from the
            // first one, and if still set after the loop the equation is empty.
            bool first = true;
            int exog = 0;
            for (int t = 0; t < params_.termCount; ++t) {
                const int type = params_.types[static_cast<size_t>(t)];
                const int kind = params_.kinds[static_cast<size_t>(t)];
                // The exogenous number has to advance before any skip below, or a later series
                // would be paired with the wrong coefficient.
                const int lagIndex = type == kTermExog ? ++exog : params_.lags[static_cast<size_t>(t)];
                if (kind == 0) continue;
                const std::string letter =
                    std::string(1, TermLetter(type)) + (type == kTermConstant ? "" : std::to_string(lagIndex));
                std::string coefficient;
                double value = NA;
                if (kind == 1) {
                    coefficient = letter;
                    value = valueOf(coefficient);
                } else if (kind == 2) {
                    if (a != b) continue;
                    coefficient = letter + index(a, a);
                    value = valueOf(coefficient);
                } else if (bekk_ && kind == 5 && params_.ranks[static_cast<size_t>(t)] == 1 && type != kTermConstant &&
                           type != kTermExog) {
                    // The table lists the vector's elements under diagonal names such as A1(1,1),
                    // so the coefficient of an element is a product of two rows. With 0.3 and 0.4
                    // the covariance gets 0.12 and the first variance 0.09. If either is NA the
                    // product is NA, not an ordinary number.
                    const double u = valueOf(letter + index(a, a)), v = valueOf(letter + index(b, b));
                    coefficient = a == b ? letter + index(a, a) + "^2" : letter + index(a, a) + "*" + letter + index(b, b);
                    value = IsNA(u) || IsNA(v) ? NA : u * v;
                } else {
                    // Here a <= b, which is the order in which CoefficientTable names the
                    // elements.
                    coefficient = letter + index(a, b);
                    value = valueOf(coefficient);
                }
                const std::string k = std::to_string(lagIndex);
                const std::string ri = "RESID" + i + "(-" + k + ")", rj = "RESID" + j + "(-" + k + ")";
                std::string times;
                switch (type) {
                    case kTermConstant: break;
                    case kTermArch: times = a == b ? "*" + ri + "^2" : "*" + ri + "*" + rj; break;
                    case kTermTarch:
                        times = a == b ? "*" + ri + "^2*(" + ri + "<0)"
                                       : "*" + ri + "*(" + ri + "<0)*" + rj + "*(" + rj + "<0)";
                        break;
                    // A GARCH term multiplies the lag of the very element being written, so COV1_2
                    // contains COV1_2(-1) and no other variance or covariance.
                    case kTermGarch: times = "*" + element + "(-" + k + ")"; break;
                    default: times = "*" + exogNames_[static_cast<size_t>(exogTermName_[static_cast<size_t>(exog - 1)])];
                }
                const std::string shown = number(value);
                names += (first ? " " : " + ") + coefficient + times;
                // A negative estimate is subtracted rather than added.
                if (!first && shown[0] == '-') values += " - " + shown.substr(1) + times;
                else values += (first ? " " : " + ") + shown + times;
                first = false;
            }
            // A covariance that no term reaches (diagonal terms only) is 0.
            if (first) {
                names += " 0";
                values += " 0";
            }
            named->push_back(names);
            substituted->push_back(values);
        }
}
