// Impulse responses of a VAR: the Cholesky ordering, the impact matrix of
// each factorisation, the propagation through the lag coefficients, the
// variance decomposition, the @IMPFACT and @LRRSP members, the saved
// matrices and the body of the view.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/svar_results.h"
#include "graph/graph.h"
#include "estimation/var/impulse_kernels.h"
#include "estimation/var/var.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"

namespace {

// True only when the whole word is a number as strtod reads one: "2" passes, while "2A" stops at
// the A and fails. The value may be written even on failure, so callers must test the result
// first.
bool NumberWord(const std::string& word, double* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

// A VEC's responses are those of its levels form: with Gamma_l the
// coefficients of the lagged differences and Pi = alpha beta' over the
// endogenous levels, A_1 = I + Pi + Gamma_1, A_i = Gamma_i - Gamma_(i-1)
// and A_(P+1) = -Gamma_P.
namespace {

// The coefficient columns start with the r error-correction terms, followed by the lagged
// differences, all lags of one variable together. The levels matrices are built in VAR order and
// rearranged to ordering positions at the end, so callers see the same layout as for a plain VAR.
ImpulseLagSystem VecLevelsSystem(const VAR& var, const std::vector<int>& o) {
    ImpulseLagSystem system;
    const int m = var.neq, r = var.cointegratingVectors.rows;
    system.m = m;
    const std::vector<int> differences = var.LagList();
    const int entries = static_cast<int>(differences.size());
    // The lag list must ascend, since its last entry is taken as the longest lag.
    const int P = differences.empty() ? 0 : differences.back();
    // Slots 0 and P + 1 stay zero, as do lags absent from the list, so the loop below can use one
    // difference formula. With P = 2 it yields A_2 = Gamma_2 - Gamma_1 and A_3 = 0 - Gamma_2.
    // Without any differences P is 0 and slot 1 still exists for the first lag.
    std::vector<ImpulseMatrix> gamma(static_cast<size_t>(P + 2), ImpulseMatrix(m, m));
    for (int e = 0; e < entries; ++e)
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b)
                gamma[static_cast<size_t>(differences[static_cast<size_t>(e)])](a, b) = var.coefficients(a, r + b * entries + e);
    for (int lag = 1; lag <= P + 1; ++lag) {
        system.lags.push_back(lag);
        ImpulseMatrix level(m, m);
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b) {
                double value = gamma[static_cast<size_t>(lag)](a, b) - gamma[static_cast<size_t>(lag - 1)](a, b);
                if (lag == 1) {
                    value = gamma[1](a, b) + (a == b ? 1.0 : 0.0);
                    for (int j = 0; j < r; ++j) value += var.coefficients(a, j) * var.cointegratingVectors(j, b);
                }
                level(a, b) = value;
            }
        ImpulseMatrix ordered(m, m);
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b) ordered(a, b) = level(o[static_cast<size_t>(a)], o[static_cast<size_t>(b)]);
        system.a.push_back(ordered);
    }
    return system;
}

}  // namespace

// Picks the form that fits the model, so that PropagateImpacts needs no distinction: a VEC with
// cointegrating vectors goes through its levels form, anything else is read straight from the
// coefficients. There all lags of one variable lie together: with 2 lag entries, variable 1 at
// entry 1 is column 1 * 2 + 1 = 3.
ImpulseLagSystem LagSystemOf(const VAR& var, const std::vector<int>& o) {
    if (var.type == 1 && var.cointegratingVectors.Present()) return VecLevelsSystem(var, o);
    ImpulseLagSystem system;
    system.m = var.neq;
    system.lags = var.LagList();
    const int m = var.neq, entries = static_cast<int>(system.lags.size());
    system.a.assign(static_cast<size_t>(entries), ImpulseMatrix(m, m));
    for (int e = 0; e < entries; ++e)
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b)
                system.a[static_cast<size_t>(e)](a, b) =
                    var.coefficients(o[static_cast<size_t>(a)], o[static_cast<size_t>(b)] * entries + e);
    return system;
}

// Each shock is traced on its own. With one variable, a coefficient of 0.5 at lag 1 and an impact
// of 2, the row reads 2, 1, 0.5, or 2, 3, 3.5 when accumulated. Period 0 is written
// unconditionally, so h must be at least 1.
void PropagateImpacts(const ImpulseLagSystem& system, const ImpulseMatrix& impact, int h, bool accumulate,
                      ImpulseMatrix* r) {
    const int m = system.m, entries = static_cast<int>(system.lags.size());
    *r = ImpulseMatrix(m * m, h);
    for (int k = 0; k < m; ++k) {
        for (int v = 0; v < m; ++v) (*r)(k * m + v, 0) = impact(v, k);
        for (int t = 1; t < h; ++t)
            for (int e = 0; e < entries; ++e) {
                const int lag = system.lags[static_cast<size_t>(e)];
                // Leaving the loop here, rather than skipping one entry, relies on the lags being
                // in ascending order.
                if (lag > t) break;
                const ImpulseMatrix& a = system.a[static_cast<size_t>(e)];
                for (int b = 0; b < m; ++b) {
                    const double earlier = (*r)(k * m + b, t - lag);
                    if (earlier == 0) continue;
                    for (int v = 0; v < m; ++v) (*r)(k * m + v, t) += a(v, b) * earlier;
                }
            }
    }
    // The sums are taken after the recursion has finished; summing earlier would feed accumulated
    // values back into later periods.
    if (accumulate)
        for (int row = 0; row < m * m; ++row)
            for (int t = 1; t < h; ++t) (*r)(row, t) += (*r)(row, t - 1);
}

// Works column by column and reads only the lower triangle. The matrix with diagonal 4, 5 and
// off-diagonal 2 gets the factor 2, 1, 2: 2 / 2 = 1, then 5 - 1 * 1 = 4 with root 2. On failure
// the matrix is left partly changed, so callers that still need the original must pass a copy.
bool CholeskyInPlace(ImpulseMatrix* a) {
    const int n = a->rows;
    for (int j = 0; j < n; ++j) {
        const double original = (*a)(j, j);
        double d = original;
        for (int k = 0; k < j; ++k) d -= (*a)(j, k) * (*a)(j, k);
        // The negated comparisons also reject a NaN, which a plain test for a small pivot would
        // let through.
        if (!(d > 1e-11 * std::fabs(original)) || !(d > 0)) {
            SetError(kErrorNearSingular);
            return false;
        }
        const double pivot = std::sqrt(d);
        (*a)(j, j) = pivot;
        for (int i = j + 1; i < n; ++i) {
            double s = (*a)(i, j);
            for (int k = 0; k < j; ++k) s -= (*a)(i, k) * (*a)(j, k);
            (*a)(i, j) = s / pivot;
        }
        for (int i = 0; i < j; ++i) (*a)(i, j) = 0;
    }
    return true;
}

const std::string& ImpRsp::VariableName(int v) const {
    // Allocated once and never freed, so the returned reference stays valid for the whole run,
    // even while static objects are destroyed at exit.
    static const std::string* none = new std::string;
    if (v < 0 || v >= static_cast<int>(variableNames.size())) return *none;
    return variableNames[static_cast<size_t>(v)];
}

// Gives the permutation that the later steps count by. The text "3 1 2" yields {2, 0, 1}: the
// VAR's third variable comes first. Factorisations other than the two Cholesky ones ignore the
// text, and for them positions and VAR variables are the same.
bool ImpRsp::BuildOrdering(std::vector<int>* ordering, ImpulseMatrix* sigma) const {
    const int m = owner->neq;
    ordering->assign(static_cast<size_t>(m), 0);
    for (int i = 0; i < m; ++i) (*ordering)[static_cast<size_t>(i)] = i;
    if (factorisation == kImpulseCholesky || factorisation == kImpulseCholeskyMle) {
        const std::vector<std::string> words = SplitVarWords(UpperVarText(orderingText));
        std::vector<int> used(static_cast<size_t>(m), 0);
        bool good = static_cast<int>(words.size()) == m;
        double number = 0;
        // The first word decides how all are read: a list that starts with a number must consist
        // of numbers, one that starts with a name must consist of names.
        const bool numbers = !words.empty() && NumberWord(words[0], &number);
        for (size_t i = 0; good && i < words.size(); ++i) {
            int variable = -1;
            if (numbers) {
                if (NumberWord(words[i], &number) && number == std::floor(number) && number >= 1 && number <= m)
                    variable = static_cast<int>(number) - 1;
            } else {
                for (int v = 0; v < m; ++v)
                    if (VariableName(v) == words[i]) variable = v;
            }
            if (variable < 0 || used[static_cast<size_t>(variable)]) {
                good = false;
                break;
            }
            used[static_cast<size_t>(variable)] = 1;
            (*ordering)[i] = variable;
        }
        if (!good) {
            SetError(kErrorOrderSpecification);
            return false;
        }
    }
    *sigma = ImpulseMatrix(m, m);
    // Rows and columns are permuted alike, which keeps sigma symmetric and makes the Cholesky
    // factor follow the ordering.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            (*sigma)(i, j) = owner->residualCovariance((*ordering)[static_cast<size_t>(i)],
                                                       (*ordering)[static_cast<size_t>(j)]);
    return true;
}

bool ImpRsp::BuildImpulseMatrix(const ImpulseMatrix& sigma, ImpulseMatrix* impact) const {
    const int m = sigma.rows;
    *impact = ImpulseMatrix(m, m);
    switch (factorisation) {
        case kImpulseCholesky: case kImpulseCholeskyMle: {
            ImpulseMatrix factor = sigma;
            if (!CholeskyInPlace(&factor)) return false;
            // The covariance is adjusted for degrees of freedom; the scale turns its factor into
            // that of the covariance divided by nobs. With nobs 100 and ncoef 19 it is sqrt(0.81)
            // = 0.9.
            const double scale =
                factorisation == kImpulseCholeskyMle
                    ? std::sqrt(static_cast<double>(owner->nobs - owner->ncoef) / static_cast<double>(owner->nobs))
                    : 1.0;
            for (int i = 0; i < m * m; ++i) impact->values[static_cast<size_t>(i)] = scale * factor.values[static_cast<size_t>(i)];
            return true;
        }
        case kImpulseNonorthogonal:
            for (int j = 0; j < m; ++j) (*impact)(j, j) = std::sqrt(sigma(j, j));
            return true;
        // Each impact is the covariance with shock k over that shock's standard deviation: a
        // variance of 4 and a covariance of 2 give impacts of 2 and 1. No shock depends on those
        // placed before it, so no ordering is needed.
        case kImpulseGeneralised:
            for (int k = 0; k < m; ++k)
                for (int v = 0; v < m; ++v) (*impact)(v, k) = sigma(v, k) / std::sqrt(sigma(k, k));
            return true;
        // The user's rows are shocks and become columns here. With fewer than m rows the remaining
        // shocks keep zero impact and hence zero responses.
        case kImpulseUser:
            for (int k = 0; k < userMatrix.rows; ++k)
                for (int v = 0; v < m; ++v) (*impact)(v, k) = userMatrix(k, v);
            return true;
        case kImpulseUnit:
            for (int j = 0; j < m; ++j) (*impact)(j, j) = 1;
            return true;
        default: {
            const SVARresults* structural = owner->structuralResults.get();
            if (!structural || !structural->factorMatrix.Present() || structural->factorMatrix.rows != m) {
                SetErrorWithChars(kErrorObjectEstimatesNotValid, "SVAR", "Reestimate SVAR before using this option.");
                return false;
            }
            for (int k = 0; k < m; ++k)
                for (int v = 0; v < m; ++v) (*impact)(v, k) = structural->factorMatrix(v, k);
            return true;
        }
    }
}

bool ImpRsp::ComputeResponses(const std::vector<int>& o, const ImpulseMatrix& impact, ImpulseMatrix* r) const {
    PropagateImpacts(LagSystemOf(*owner, o), impact, periods, accumulate != 0, r);
    return true;
}

// Turns names or numbers into ordering positions, so BuildOrdering must have run first. With the
// ordering {2, 0, 1} the number 1 means VAR variable 0, which is found at position 1. Repeated
// words are kept as repeated entries; an empty text is an error.
bool ImpRsp::ParseVariableList(const std::string& text, const std::vector<int>& ordering,
                               std::vector<int>* list) const {
    const int m = owner->neq;
    list->clear();
    const std::vector<std::string> words = SplitVarWords(UpperVarText(text));
    double number = 0;
    const bool numbers = !words.empty() && NumberWord(words[0], &number);
    for (const std::string& word : words) {
        int variable = -1;
        if (numbers) {
            if (NumberWord(word, &number) && number == std::floor(number) && number >= 1 && number <= m)
                variable = static_cast<int>(number) - 1;
        } else {
            for (int v = 0; v < m; ++v)
                if (VariableName(v) == word) variable = v;
        }
        int position = -1;
        for (int i = 0; i < m && variable >= 0; ++i)
            if (ordering[static_cast<size_t>(i)] == variable) position = i;
        if (position < 0) {
            SetError(kErrorInnovationsSpecification);
            return false;
        }
        list->push_back(position);
    }
    if (list->empty()) {
        SetError(kErrorInnovationsSpecification);
        return false;
    }
    return true;
}

// Replaces the responses in place, which works because each cell is read before it is overwritten
// and later periods draw on the running squares in c. Two shocks with responses 3 and 4 in period
// 0 give a total of 25, a forecast standard error of 5 and shares of 36 and 64.
void ImpRsp::VarianceDecomposition(ImpulseMatrix* r, ImpulseMatrix* f, const std::vector<int>& o) const {
    const int m = owner->neq, h = periods;
    *f = ImpulseMatrix(m, h);
    std::vector<double> c(static_cast<size_t>(m));
    for (int a = 0; a < m; ++a) {
        std::fill(c.begin(), c.end(), 0.0);
        for (int t = 0; t < h; ++t) {
            double total = 0;
            for (int k = 0; k < m; ++k) {
                const double value = (*r)(k * m + a, t);
                c[static_cast<size_t>(k)] += value * value;
                total += c[static_cast<size_t>(k)];
            }
            (*f)(o[static_cast<size_t>(a)], t) = total > 0 ? std::sqrt(total) : NA;
            // A total of zero has no shares, so the cell becomes NA instead of dividing by zero.
            // The rows of r stay in ordering positions, while f is filed by VAR variable.
            for (int k = 0; k < m; ++k) (*r)(k * m + a, t) = total > 0 ? 100 * c[static_cast<size_t>(k)] / total : NA;
        }
    }
}

// The transpose of the impact matrix, with shocks in rows, so for the Cholesky factorisations it
// is upper triangular. Both indices are ordering positions.
bool ImpRsp::ImpulseFactor(ImpulseMatrix* target) const {
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact;
    if (!BuildOrdering(&ordering, &sigma) || !BuildImpulseMatrix(sigma, &impact)) return false;
    const int m = impact.rows;
    *target = ImpulseMatrix(m, m);
    for (int k = 0; k < m; ++k)
        for (int v = 0; v < m; ++v) (*target)(k, v) = impact(v, k);
    return true;
}

// Inverts the long-run matrix in VAR order, then applies the inverse to the impacts. With one
// variable, a matrix of 0.5 inverts to 2, and an impact of 3 gives a long-run response of 6.
bool ImpRsp::LongRunResponses(ImpulseMatrix* target) const {
    const int m = owner->neq;
    VarLagLayout layout;
    layout.k = m;
    layout.m = owner->ncoef;
    layout.lags = owner->LagList();
    layout.coefficients = owner->coefficients.values.data();
    // The long-run multiplier (I - A_1 - ... - A_p)^-1, row = equation.
    std::vector<double> a = LongRunMatrix(layout);
    ImpulseMatrix multiplier(m, m);
    {
        ImpulseMatrix work(m, m);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) work(i, j) = a[static_cast<size_t>(i) * static_cast<size_t>(m) + static_cast<size_t>(j)];
        // Gauss-Jordan with partial pivoting.
        for (int i = 0; i < m; ++i) multiplier(i, i) = 1;
        for (int col = 0; col < m; ++col) {
            int pivot = col;
            for (int i = col + 1; i < m; ++i)
                if (std::fabs(work(i, col)) > std::fabs(work(pivot, col))) pivot = i;
            // Without a usable pivot the matrix counts as singular, as happens with a unit root,
            // and no finite long-run response exists.
            if (!(std::fabs(work(pivot, col)) > 1e-14)) {
                SetError(kErrorNearSingular);
                return false;
            }
            for (int j = 0; j < m; ++j) {
                // Every row operation is applied to both matrices; that is what turns the identity
                // into the inverse.
                std::swap(work(col, j), work(pivot, j));
                std::swap(multiplier(col, j), multiplier(pivot, j));
            }
            const double d = work(col, col);
            for (int j = 0; j < m; ++j) {
                work(col, j) /= d;
                multiplier(col, j) /= d;
            }
            for (int i = 0; i < m; ++i) {
                if (i == col) continue;
                const double f = work(i, col);
                if (f == 0) continue;
                for (int j = 0; j < m; ++j) {
                    work(i, j) -= f * work(col, j);
                    multiplier(i, j) -= f * multiplier(col, j);
                }
            }
        }
    }
    *target = ImpulseMatrix(m, m);
    // A unit shock has the identity as its impact matrix, so the multiplier alone is the answer
    // and neither ordering nor covariance is needed.
    if (factorisation == kImpulseUnit) {
        // Element (k, v): the long-run response of variable v to a unit
        // shock in k.
        for (int k = 0; k < m; ++k)
            for (int v = 0; v < m; ++v) (*target)(k, v) = multiplier(v, k);
        return true;
    }
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact;
    if (!BuildOrdering(&ordering, &sigma) || !BuildImpulseMatrix(sigma, &impact)) return false;
    // The impact of shock k on VAR variable w is impact(position of w, k);
    // the long-run response of variable v is sum over w of M(v, w) times it.
    for (int k = 0; k < m; ++k)
        for (int v = 0; v < m; ++v) {
            double sum = 0;
            for (int a2 = 0; a2 < m; ++a2) sum += multiplier(v, ordering[static_cast<size_t>(a2)]) * impact(a2, k);
            (*target)(k, v) = sum;
        }
    return true;
}

// Stops at the first failure: matrices stored by then remain, and the names not yet completed keep
// their text. Responses and errors are read by rows k * m + v in ordering positions.
bool ImpRsp::SaveMatrices(const ImpulseMatrix& r, const ImpulseMatrix& e, const ImpulseMatrix& f,
                          const std::vector<int>& responseList, const std::vector<int>& impulseList) {
    const int m = owner->neq, h = periods;
    const bool withErrors = errorMethod != kImpulseErrorsNone && !e.values.empty();
    std::string factorText;
    switch (factorisation) {
        case kImpulseCholesky: factorText = ",imp=chol"; break;
        case kImpulseNonorthogonal: factorText = ",imp=nonort"; break;
        case kImpulseGeneralised: factorText = ",imp=gen"; break;
        case kImpulseUser: factorText = ",imp=user,fname=" + UpperVarText(userMatrixName); break;
        case kImpulseUnit: factorText = ",imp=unit"; break;
        case kImpulseStructural: factorText = ",imp=struct"; break;
        default: factorText = ",imp=mlechol"; break;
    }
    for (char& c : factorText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (accumulate) factorText += ",a";
    std::string errorText;
    if (errorMethod == kImpulseErrorsAnalytic) errorText = ",se=a";
    else if (errorMethod == kImpulseErrorsMonteCarlo) errorText = ",se=mc,rep=" + std::to_string(replications);
    else if (errorMethod == kImpulseErrorsBootstrap) errorText = ",se=b,rep=" + std::to_string(replications);
    std::string owned = owner->Header() ? std::string(owner->Header()->name) : std::string();
    for (char& c : owned) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string viewText = owned + (decomposition ? ".decomp(" : ".impulse(");

    // Stores rows of a matrix (row list into the source) as a new matrix.
    auto store = [&](const ImpulseMatrix& source, const std::vector<int>& rowList, const std::string& name,
                     const std::string& label) -> bool {
        // Periods run down the rows and the chosen source rows become columns, so the stored
        // matrix is transposed against the source.
        auto made = std::make_unique<Matrix>(h, static_cast<int>(rowList.size()));
        if (ErrorPending()) return false;
        for (size_t i = 0; i < rowList.size(); ++i)
            for (int t = 0; t < h; ++t) *made->ElementAt(t, static_cast<int>(i)) = source(rowList[i], t);
        FinishNewObject(made.release(), name.c_str(), false, false, label.c_str(), nullptr, false);
        return !ErrorPending();
    };
    std::vector<int> byShock(static_cast<size_t>(m * m)), byResponse(static_cast<size_t>(m * m));
    for (int i = 0; i < m * m; ++i) {
        byShock[static_cast<size_t>(i)] = i;
        // With m = 2 the list byResponse is 0, 2, 1, 3: variable 0 under both shocks, then
        // variable 1.
        const int v = i / m, k = i % m;  // row v m + k of the response-ordered matrix
        byResponse[static_cast<size_t>(i)] = k * m + v;
    }
    std::vector<int> selectionByResponse, selectionByShock;
    for (int response : responseList)
        for (int impulse : impulseList) selectionByResponse.push_back(impulse * m + response);
    for (int impulse : impulseList)
        for (int response : responseList) selectionByShock.push_back(impulse * m + response);
    const struct {
        std::string* name;
        const std::vector<int>* rows;
        const char* option;
        const std::vector<int>* errorRows;
    } saves[] = {
        {&shockSelectionName, &selectionByShock, "smat=", &byResponse},
        {&responseSelectionName, &selectionByResponse, "rmat=", &byShock},
        {&shockMatrixName, &byShock, "matbys=", &byShock},
        {&responseMatrixName, &byResponse, "matbyr=", &byResponse},
    };
    for (const auto& save : saves) {
        if (save.name->empty()) continue;
        std::string lower = *save.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // For a VAR named V1 and the selection name R the label starts "Created by
        // v1.impulse(smat=r,imp=chol". The bracket opened by viewText is closed in the calls
        // below, after the error options where there are any.
        const std::string label = "Created by " + viewText + save.option + lower + factorText;
        if (!store(r, *save.rows, *save.name, label + ")")) return false;
        if (withErrors && !store(e, *save.errorRows, *save.name + "_SE", label + errorText + ")")) return false;
        if (decomposition && !f.values.empty()) {
            std::vector<int> all(static_cast<size_t>(m));
            for (int i = 0; i < m; ++i) all[static_cast<size_t>(i)] = i;
            if (!store(f, all, *save.name + "_FSE", label + ")")) return false;
        }
        // An emptied name is skipped on the next pass, so computing the view again does not store
        // the same matrices a second time.
        save.name->clear();
    }
    return true;
}

// The ordering comes first because the later matrices and lists are counted in its positions.
// Matrices are saved only once the view exists, so a failed view stores nothing; if saving fails,
// the finished view is dropped and null is returned.
viewObject* ImpRsp::Compute() {
    if (ErrorPending()) return nullptr;
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact, responses, errors, forecastErrors;
    if (!BuildOrdering(&ordering, &sigma) || !BuildImpulseMatrix(sigma, &impact)) return nullptr;
    if (!ComputeResponses(ordering, impact, &responses)) return nullptr;
    if (errorMethod != kImpulseErrorsNone) {
        errors = ImpulseMatrix(responses.rows, responses.columns);
        if (!ComputeStandardErrors(ordering, sigma, impact, &errors)) return nullptr;
    }
    std::vector<int> responseList, impulseList;
    if (!ParseVariableList(responsesText, ordering, &responseList) ||
        !ParseVariableList(impulsesText, ordering, &impulseList))
        return nullptr;
    // One user row means one shock; it replaces whatever the impulses text selected, since the
    // other shocks have zero impact.
    if (factorisation == kImpulseUser && userMatrix.rows == 1) impulseList.assign(1, 0);
    // This overwrites the responses, so from here on the table, the graphs and the saved matrices
    // take percentages.
    if (decomposition) VarianceDecomposition(&responses, &forecastErrors, ordering);
    std::unique_ptr<viewObject> view;
    if (display == 2) view.reset(MakeTable(responses, errors, forecastErrors, ordering, responseList, impulseList));
    else view.reset(MakeGraph(responses, errors, ordering, responseList, impulseList));
    if (!view) return nullptr;
    if (!SaveMatrices(responses, errors, forecastErrors, responseList, impulseList)) return nullptr;
    return view.release();
}
