// The table of the IMPULSE and DECOMP views: one block per response (or a
// single block for one impulse), a row per period and, with standard
// errors, a parenthesised row below each.
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/var.h"
#include "output/table/dense_table.h"

namespace {

constexpr unsigned kLeft = 0, kValueFlags = 4, kErrorFlags = 68;

const char* TitleLabel(int factorisation) {
    switch (factorisation) {
        case kImpulseCholesky: return "Cholesky (d.f. adjusted) One S.D. ";
        case kImpulseNonorthogonal: return "Nonfactorized One S.D. ";
        case kImpulseGeneralised: return "Generalized One S.D. ";
        case kImpulseUser: return "User Specified ";
        case kImpulseUnit: return "Nonfactorized One Unit ";
        case kImpulseStructural: return "Structural One S.D. ";
        default: return "Cholesky One S.D. ";
    }
}

}  // namespace

Table* ImpRsp::MakeTable(const ImpulseMatrix& r, const ImpulseMatrix& e, const ImpulseMatrix& f,
                         const std::vector<int>& o, const std::vector<int>& responseList,
                         const std::vector<int>& impulseList) const {
    const int m = owner->neq, h = periods;
    const int s = errorMethod != kImpulseErrorsNone && !e.values.empty() ? 1 : 0;
    const int d = decomposition ? 1 : 0;
    const int I = static_cast<int>(responseList.size()), J = static_cast<int>(impulseList.size());
    const bool namedShocks = factorisation != kImpulseUser && factorisation != kImpulseStructural;
    auto variableName = [&](int position) { return VariableName(o[static_cast<size_t>(position)]); };
    auto shockName = [&](int position) {
        return namedShocks ? variableName(position) : "Shock" + std::to_string(position + 1);
    };
    const bool oneImpulse = J == 1 && I >= 2 && !decomposition;
    std::unique_ptr<DenseTable> table;
    if (oneImpulse)
        table = std::make_unique<DenseTable>(d + I + 1, h * (1 + s) + 7, I >= 3 ? 110 : 130, 0);
    else
        table = std::make_unique<DenseTable>(d + J + 1, (h * (1 + s) + 4) * I + 4, J >= 3 ? 110 : 130, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 60);

    std::string title;
    if (decomposition) {
        title = "Variance Decomposition";
        if (I == 1) title += " of " + variableName(responseList[0]);
    } else if (J > 1 && I > 1) {
        title = std::string(accumulate ? "Accumulated Response to " : "Impulse Response to ") +
                TitleLabel(factorisation) + "Innovations";
    } else if (J > 1) {
        title = std::string(accumulate ? "Accumulated Response of " : "Response of ") + variableName(responseList[0]) +
                " to " + TitleLabel(factorisation) + "Innovations";
    } else {
        title = std::string(accumulate ? "Accumulated Effect of " : "Effect of ") + TitleLabel(factorisation);
        if (namedShocks) title += shockName(impulseList[0]) + " ";
        title += "Innovation";
        if (I == 1) title += " on " + variableName(responseList[0]);
    }
    table->SetTitle(vstring(title.c_str()));

    int row = 0;
    const int blocks = decomposition || (J > 1 && I > 1) ? I : 1;
    for (int block = 0; block < blocks; ++block) {
        const int response = responseList[static_cast<size_t>(block)];
        table->SetRowRule(row++);
        if (J > 1 && I > 1) {
            const char* lead = decomposition ? " Variance Decomposition of "
                               : accumulate ? " Accumulated Response of " : " Response of ";
            table->SetTextCharsAndFlags(0, row++, (lead + variableName(response) + ":").c_str(), kLeft);
        }
        table->SetTextCharsAndFlags(0, row, " Period", kLeft);
        if (decomposition) table->SetTextCharsAndFlags(1, row, "S.E.", kValueFlags);
        if (oneImpulse) {
            for (int i = 0; i < I; ++i)
                table->SetTextCharsAndFlags(i + 1, row, variableName(responseList[static_cast<size_t>(i)]).c_str(), kValueFlags);
        } else {
            for (int j = 0; j < J; ++j)
                table->SetTextCharsAndFlags(d + j + 1, row, shockName(impulseList[static_cast<size_t>(j)]).c_str(), kValueFlags);
        }
        ++row;
        table->SetRowRule(row++);
        for (int t = 1; t <= h; ++t) {
            table->SetNumber(0, row, t, 3);
            if (decomposition)
                table->SetNumberSpecAndFlags(1, row, f(o[static_cast<size_t>(response)], t - 1), -9, kValueFlags);
            const int columns = oneImpulse ? I : J;
            for (int c = 0; c < columns; ++c) {
                const int impulse = oneImpulse ? impulseList[0] : impulseList[static_cast<size_t>(c)];
                const int responding = oneImpulse ? responseList[static_cast<size_t>(c)] : response;
                const int index = impulse * m + responding;
                table->SetNumberSpecAndFlags(d + c + 1, row, r(index, t - 1), -9, kValueFlags);
                if (s) table->SetNumberSpecAndFlags(d + c + 1, row + 1, e(index, t - 1), -8, kErrorFlags);
            }
            row += 1 + s;
        }
    }
    table->SetRowRule(row++);
    std::string footer;
    switch (factorisation) {
        case kImpulseCholesky: case kImpulseCholeskyMle:
            footer = " Cholesky Ordering:";
            for (int i = 0; i < m; ++i) footer += " " + variableName(i);
            break;
        case kImpulseNonorthogonal: footer = "Nonfactorized One Std.Dev."; break;
        case kImpulseGeneralised: footer = "Generalized Impulse"; break;
        case kImpulseUser: footer = "User Specified (" + userMatrixName + ")"; break;
        case kImpulseUnit: footer = "Nonfactorized One Unit"; break;
        default: footer = "Factorization: Structural"; break;
    }
    table->SetTextCharsAndFlags(0, row++, footer.c_str(), kLeft);
    if (s) {
        std::string method = " Standard Errors: ";
        if (errorMethod == kImpulseErrorsAnalytic) method += "Analytic";
        else if (errorMethod == kImpulseErrorsMonteCarlo) method += "Monte Carlo (" + std::to_string(replications) + " repetitions)";
        else if (errorMethod == kImpulseErrorsBootstrap) method += "Bootstrap (" + std::to_string(replications) + " repetitions)";
        else method += "None";
        table->SetTextCharsAndFlags(0, row++, method.c_str(), kLeft);
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    return table.release();
}
