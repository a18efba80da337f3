// MAKESYSTEM of a VAR: its equations written with numbered coefficients
// (by variable or by lag) into a new system object.
#include "estimation/system/system_from_var.h"

#include <memory>
#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/system/system.h"
#include "estimation/var/var.h"

namespace {

// Splits at single blanks only. A run of blanks gives no empty words, since a piece is kept only
// when it has at least one character.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) words.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

// The test is case sensitive and looks at the first seven characters, so "CointEq1" passes; a
// shorter name compares unequal.
bool IsRelationTerm(const std::string& name) { return name.compare(0, 7, "CointEq") == 0; }

}  // namespace

std::string BuildSystemTextFromVar(const VAR& var, bool byVariable) {
    if (ErrorPending()) return std::string();
    if (!var.IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return std::string();
    }
    std::vector<std::string> regressors = Words(var.regressorNames);
    const std::vector<std::string> dependents = Words(var.endogenousNames);
    const int k = static_cast<int>(dependents.size());
    const int lags = var.totalLagCount;
    // A VEC's error correction terms come first.
    int relations = 0;
    // Counting stops at the first other name, so the relation terms must stand together at the
    // front for the index arithmetic below to hold.
    while (relations < static_cast<int>(regressors.size()) && IsRelationTerm(regressors[static_cast<size_t>(relations)]))
        ++relations;
    // The size test keeps every index inside the list; if it fails, the order stays by variable.
    // With k = 2, lags = 2 and no relations, Y(-1) Y(-2) X(-1) X(-2) C is read at 0, 2, 1, 3 and
    // becomes Y(-1) X(-1) Y(-2) X(-2) C.
    if (!byVariable && relations + k * lags <= static_cast<int>(regressors.size())) {
        // The lagged terms come variable by variable (lag fastest); by lag
        // the first lag of every variable comes first. Error correction
        // terms stay first, deterministic and exogenous terms last.
        std::vector<std::string> ordered(regressors.begin(), regressors.begin() + relations);
        for (int l = 0; l < lags; ++l)
            for (int v = 0; v < k; ++v) ordered.push_back(regressors[static_cast<size_t>(relations + v * lags + l)]);
        for (size_t j = static_cast<size_t>(relations + k * lags); j < regressors.size(); ++j)
            ordered.push_back(regressors[j]);
        regressors = ordered;
    }
    std::string text;
    // The counter runs on across the equations: with five regressors the first equation gets C(1)
    // to C(5) and the second C(6) to C(10).
    int n = 0;
    for (const std::string& dependent : dependents) {
        std::string line = dependent + " = ";
        for (size_t j = 0; j < regressors.size(); ++j) {
            if (j) line += " + ";
            line += "C(" + std::to_string(++n) + ")";
            // The intercept is the bare coefficient, so the line gets neither a product sign nor a
            // term.
            if (UpperAscii(regressors[j]) == "C") continue;
            line += "*";
            if (IsRelationTerm(regressors[j])) {
                // The relation written out with its estimated coefficients.
                line += var.ExpandCointEqTerm(regressors[j]);
                continue;
            }
            // The coefficient has to multiply the whole regressor: without parentheses, C(3)*X+Z
            // would scale X alone.
            vstring term(regressors[j].c_str());
            ParenthesiseIfCompound(term);
            line += term.c_str();
        }
        text += line + "\r\n\r\n";
    }
    return text;
}

System* MakeSystemFromVar(const VAR& var, const OptionList* options, bool byVariable) {
    if (ErrorPending()) return nullptr;
    std::string name;
    if (options) {
        // BYLAG can only switch the caller's order to by lag, never back. The name is cut from the
        // option as typed, so its case is kept, and the last N= wins.
        for (int i = 0; i < OptionList::kMaxOptions; ++i) {
            const std::string option = options->items[i].c_str();
            const std::string upper = UpperAscii(option);
            if (upper == "BYLAG") byVariable = false;
            if (upper.rfind("N=", 0) == 0) name = option.substr(2);
        }
    }
    const std::string text = BuildSystemTextFromVar(var, byVariable);
    if (ErrorPending()) return nullptr;
    auto* system = new System(1, nullptr);
    system->SetText(text.c_str());
    return dynamic_cast<System*>(FinishNewObject(system, name.c_str(), false, false, nullptr, nullptr, name.empty()));
}
