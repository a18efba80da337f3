// The multivariate ARCH option record: the term list of the estimation
// sheet's ARCH page, its edits and the specification text made from it.
#include "estimation/system/mvarch_options.h"

#include <algorithm>
#include <numeric>

#include "core/text/current_error.h"
#include "core/text/text_case.h"

namespace {

// Splits at the space character alone, so a tab stays inside its word. A run of spaces gives no
// empty words: in "x1  x2" the second space is found at from = 3 with end = 3, and nothing is
// pushed.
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

// Case is ignored, and a word outside the list, the empty one included, falls through to kScalar.
// FULLRANK and RANK1 share kFactor and differ in the sign alone, so kind and sign have to be
// stored and moved together.
void KindOfWord(const std::string& word, int* kind, int* sign) {
    const std::string upper = UpperAscii(word);
    *sign = 1;
    if (upper == "DIAG" || upper == "INDIV") *kind = MVArchOptions::kDiagonal;
    else if (upper == "RANK1" || upper == "MATRIX") *kind = MVArchOptions::kFactor;
    else if (upper == "FULLRANK") *kind = MVArchOptions::kFactor, *sign = -1;
    else if (upper == "INDEF") *kind = MVArchOptions::kIndefinite, *sign = -1;
    else if (upper == "NONE") *kind = MVArchOptions::kNone;
    else if (upper == "VT") *kind = MVArchOptions::kTarget;
    else *kind = MVArchOptions::kScalar;
}

}  // namespace

// The four vectors are parallel: index i in each describes one term, so one permutation is worked
// out first and then applied to all of them.
void MVArchOptions::Sort() {
    std::vector<size_t> order(types.size());
    std::iota(order.begin(), order.end(), 0);
    // The key is type * 100 + lag, which keeps types apart while lags stay below 100. Stability
    // matters for terms with equal keys: exogenous terms added by SetExogenous all have lag 0, and
    // they must keep their order because they are paired with the words of names by position.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return types[a] * 100 + lags[a] < types[b] * 100 + lags[b];
    });
    auto reorder = [&](std::vector<int>& values) {
        std::vector<int> sorted;
        for (size_t i : order) sorted.push_back(values[i]);
        values = sorted;
    };
    reorder(kinds);
    reorder(types);
    reorder(signs);
    reorder(lags);
}

// With an error pending the record is left untouched. The highest lags and the exogenous count are
// kept in step with the term vectors here, because other methods read those counters instead of
// scanning the terms.
void MVArchOptions::AddTerm(int type, const std::string& kindWord, int lag, const std::string& newNames) {
    if (ErrorPending()) return;
    int kind = 0, sign = 1;
    KindOfWord(kindWord, &kind, &sign);
    if (!newNames.empty()) {
        // This test reads the counters before the new term is counted. Names are appended when a
        // constant or an exogenous term is already there; otherwise the new text replaces whatever
        // names held.
        if ((constantPresent || exogenousCount > 0) && !names.empty()) names += " " + newNames;
        else names = newNames;
    }
    if (type == kConstant) constantPresent = 1;
    if (type == kArch) highestArch = std::max(highestArch, lag);
    if (type == kGarch) highestGarch = std::max(highestGarch, lag);
    if (type == kTarch) highestTarch = std::max(highestTarch, lag);
    if (type == kExogenous) ++exogenousCount;
    kinds.push_back(kind);
    types.push_back(type);
    signs.push_back(sign);
    lags.push_back(lag);
    if (TermCount() > 1) Sort();
}

// Erases the term from the four parallel vectors and nothing else: the counters and names are left
// to the caller. The index is not checked, so it must be that of an existing term.
void MVArchOptions::RemoveTerm(int term) {
    const size_t at = static_cast<size_t>(term);
    kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(at));
    types.erase(types.begin() + static_cast<std::ptrdiff_t>(at));
    signs.erase(signs.begin() + static_cast<std::ptrdiff_t>(at));
    lags.erase(lags.begin() + static_cast<std::ptrdiff_t>(at));
}

// Drops the terms of one type whose lag is above the given one. A term stored at lag 0 therefore
// goes only when the limit is negative.
void MVArchOptions::TruncateTerms(int type, int lag) {
    if (ErrorPending()) return;
    // Running backwards keeps the indexes still to be visited valid, since each removal shifts the
    // later terms down.
    for (int i = TermCount() - 1; i >= 0; --i) {
        if (types[static_cast<size_t>(i)] != type || lags[static_cast<size_t>(i)] <= lag) continue;
        RemoveTerm(i);
        if (type == kConstant) constantPresent = 0;
        // Each removal lowers the highest lag by one, which relies on one term per lag without
        // gaps. With ARCH lags 1 to 3 cut to 1, lags 3 and 2 go and highestArch falls from 3 to 1.
        if (type == kArch) --highestArch;
        if (type == kGarch) --highestGarch;
        if (type == kTarch) --highestTarch;
        if (type == kExogenous) --exogenousCount;
    }
}

// Gives each lag from 1 to the highest a term, adding the absent ones with kind kNone. ARCH lags 1
// and 3 gain a lag 2 term that SpecificationText leaves out, so the model text does not change.
void MVArchOptions::FillMissingLags() {
    if (ErrorPending()) return;
    for (int type : {static_cast<int>(kArch), static_cast<int>(kGarch), static_cast<int>(kTarch)}) {
        const int highest = type == kArch ? highestArch : type == kGarch ? highestGarch : highestTarch;
        for (int lag = 1; lag <= highest; ++lag) {
            bool present = false;
            for (int i = 0; i < TermCount() && !present; ++i)
                present = types[static_cast<size_t>(i)] == type && lags[static_cast<size_t>(i)] == lag;
            // The added lag is at most the highest, so the loop bound stays right. AddTerm
            // re-sorts the vectors, which is why presence is searched afresh for each lag.
            if (!present) AddTerm(type, "NONE", lag, "");
        }
    }
}

// Only raises the order: lags above the present highest are added with the given kind, and an
// order at or below it changes nothing. Lowering is the work of TruncateTerms.
void MVArchOptions::SetOrder(int type, int order, const std::string& kindWord) {
    if (ErrorPending() || (type != kArch && type != kTarch && type != kGarch)) return;
    const int highest = type == kArch ? highestArch : type == kGarch ? highestGarch : highestTarch;
    for (int lag = highest + 1; lag <= order; ++lag) AddTerm(type, kindWord, lag, "");
}

// Rebuilds the exogenous terms from the text and returns the change in their number. A name
// already present keeps its kind and sign. With names "x1 x2" and text "X2 x3", X2 takes over the
// settings of x2, x3 gets the default of the model, and the result is 0.
int MVArchOptions::SetExogenous(const std::string& text) {
    if (ErrorPending()) return 0;
    const int old = exogenousCount;
    // The kinds and signs of the names present now.
    std::vector<std::string> present = Words(names);
    // Must be collected before the removal below. Entry j belongs to word j of the old names,
    // since exogenous terms stand in the order of their names.
    std::vector<std::pair<int, int>> kept;
    int next = 0;
    for (int i = 0; i < TermCount(); ++i)
        if (types[static_cast<size_t>(i)] == kExogenous) {
            kept.push_back({kinds[static_cast<size_t>(i)], signs[static_cast<size_t>(i)]});
            ++next;
        }
    for (int i = TermCount() - 1; i >= 0; --i)
        if (types[static_cast<size_t>(i)] == kExogenous) RemoveTerm(i);
    exogenousCount = 0;
    const std::vector<std::string> wanted = Words(text);
    // Text without words removes all exogenous terms. No sort is needed here, because erasing
    // leaves the remaining terms in order.
    if (wanted.empty()) {
        names.clear();
        return -old;
    }
    // The default for a name that was not there before: kDiagonal under constant correlation,
    // kIndefinite with sign -1 under the other models.
    const std::string fresh = model == kConstantCorrelation ? "INDIV" : "INDEF";
    for (const std::string& name : wanted) {
        int kind = 0, sign = 1;
        KindOfWord(fresh, &kind, &sign);
        for (size_t j = 0; j < present.size() && j < kept.size(); ++j)
            if (UpperAscii(present[j]) == UpperAscii(name)) {
                kind = kept[j].first;
                sign = kept[j].second;
                break;
            }
        kinds.push_back(kind);
        types.push_back(kExogenous);
        signs.push_back(sign);
        lags.push_back(0);
        ++exogenousCount;
    }
    // Stored as given, so that its words match the terms just pushed, one for one and in the same
    // order. The stable sort then keeps that pairing.
    names = text;
    Sort();
    return exogenousCount - old;
}

// Choices are positions in the list offered to the user, not kind codes. The first three coincide
// with the codes, while 3 and 4 both mean kFactor and are told apart by the sign. Another choice
// leaves the term as it was.
void MVArchOptions::SetTermKindChoice(int term, int choice) {
    if (ErrorPending() || term < 0 || term >= TermCount()) return;
    const size_t t = static_cast<size_t>(term);
    switch (choice) {
        case 0: case 1: case 2: kinds[t] = choice; signs[t] = 1; break;
        case 3: kinds[t] = kFactor; signs[t] = 1; break;
        case 4: kinds[t] = kFactor; signs[t] = -1; break;
        case 5: kinds[t] = kIndefinite; signs[t] = -1; break;
        case 6: kinds[t] = kTarget; signs[t] = -1; break;
        default: break;
    }
}

// Stores the code without a range check and leaves the sign alone, so a term set to kFactor here
// reads as rank 1 or full rank according to the sign it already had.
void MVArchOptions::SetKindCode(int term, int code) {
    if (ErrorPending() || term < 0 || term >= TermCount()) return;
    kinds[static_cast<size_t>(term)] = code;
}

int MVArchOptions::TermKindChoice(int term) const {
    if (ErrorPending() || term < 0 || term >= TermCount()) return 0;
    const size_t t = static_cast<size_t>(term);
    const int kind = kinds[t], type = types[t];
    if (model == kConstantCorrelation) {
        // Constant correlation offers fewer choices, so richer kinds are folded: an exogenous kind
        // above 1 reads as individual, and a lag term with any nonzero positive kind reads as
        // scalar.
        if (type == kExogenous && kind > 1) return 2;
        if ((type == kArch || type == kTarch || type == kGarch) && kind > 0) return 1;
        if (type == kConstant && kind > 2) return 0;
        return std::max(0, kind);
    }
    // Lag terms of this model report the same choice whatever kind is stored, just as
    // SpecificationText writes RANK1 for those it includes.
    if (model == kDiagonalBekk && (type == kArch || type == kTarch || type == kGarch)) return 2;
    switch (kind) {
        case kScalar: return 1;
        case kDiagonal: return 2;
        case kFactor: return signs[t] == 1 ? 3 : 4;
        case kIndefinite: return 5;
        case kTarget: return model == kDiagonalVech ? 6 : 4;
        default: return 0;
    }
}

// The target adds one choice when a constant is present and the caller allows it. For a diagonal
// VECH constant that makes 7, choices 0 to 6, while its ARCH terms stay at 6.
int MVArchOptions::ChoiceCount(int term, bool allowTarget) const {
    if (ErrorPending() || term < 0 || term >= TermCount()) return 0;
    const int type = types[static_cast<size_t>(term)];
    int count = model == kDiagonalVech ? 6 : model == kDiagonalBekk ? 5 : type == kExogenous ? 3 : 2;
    const bool targetable = type == kConstant || (model == kDiagonalBekk && type == kExogenous);
    if (targetable && constantPresent && allowTarget) ++count;
    return count;
}

// Maps a kind onto what constant correlation can hold; for the other models the stored kind comes
// back unchanged. A lag term becomes kScalar even when it was kNone.
int MVArchOptions::DefaultKind(int term) const {
    if (ErrorPending() || term < 0 || term >= TermCount()) return 0;
    const size_t t = static_cast<size_t>(term);
    if (model != kConstantCorrelation) return kinds[t];
    if (types[t] == kConstant && kinds[t] > 1) return kTarget;
    if (types[t] == kExogenous && kinds[t] > 1) return kDiagonal;
    return kScalar;
}

// Takes a choice number as TermKindChoice returns it, not a kind code. The same number can have
// different names: 2 is "Variance Target" for a constant under constant correlation but "Diagonal"
// under the other models.
std::string MVArchOptions::KindName(int choice, int term) const {
    if (ErrorPending() || term < 0 || term >= TermCount()) return std::string();
    const int type = types[static_cast<size_t>(term)];
    if (model == kConstantCorrelation) {
        if (type == kExogenous) return choice <= 1 ? "Common" : "Individual";
        if (type == kConstant && choice == 2) return "Variance Target";
        return choice == 0 ? "None" : "Scalar";
    }
    switch (choice) {
        case 0: return "None";
        case 1: return "Scalar";
        case 2: return "Diagonal";
        case 4: return "Full Rank Matrix";
        case 5: return "Indefinite Matrix";
        case 6: return model == kDiagonalVech ? "Variance Target" : "Rank 1 Matrix";
        default: return "Rank 1 Matrix";
    }
}

std::string MVArchOptions::SpecificationText() const {
    if (ErrorPending()) return std::string();
    const std::vector<std::string> exogenous = Words(names);
    size_t nextName = 0;
    // Each text carries its closing parenthesis, because the callers have already opened it.
    auto kindText = [&](size_t t) -> std::string {
        switch (kinds[t]) {
            case kNone: return "None)";
            case kScalar: return "Scalar)";
            case kDiagonal: return "Diag)";
            case kIndefinite: return "INDEF)";
            case kTarget: return "VT)";
            case kFactor: return signs[t] == -1 ? "FULLRANK)" : "RANK1)";
            default: return "Scalar)";
        }
    };
    // Leaves the parenthesis open so that the caller can close it or add a kind first.
    auto lagTerm = [&](size_t t) {
        const int type = types[t];
        const char* head = type == kArch ? " ARCH(" : type == kTarch ? " TARCH(" : " GARCH(";
        return head + std::to_string(lags[t]);
    };
    std::string text;
    if (model == kConstantCorrelation) {
        text = "@CCC";
        for (size_t t = 0; t < types.size(); ++t) {
            // Every exogenous term takes its name, written or not.
            const std::string name = types[t] == kExogenous && nextName < exogenous.size() ? exogenous[nextName++] : "";
            // Skipped only after the name was taken above; skipping earlier would hand this term's
            // name to the next exogenous term.
            if (kinds[t] == kNone) continue;
            switch (types[t]) {
                case kConstant: text += kinds[t] >= 2 ? " C(VT)" : " C"; break;
                case kExogenous: text += " Exog(" + name + "," + (kinds[t] == 1 ? "COMMON)" : "INDIV)"); break;
                default: text += lagTerm(t) + ")"; break;
            }
        }
        return text;
    }
    const bool bekk = model == kDiagonalBekk;
    text = bekk ? "@DIAGBEKK" : "@DIAGVECH";
    for (size_t t = 0; t < types.size(); ++t) {
        const std::string name = types[t] == kExogenous && nextName < exogenous.size() ? exogenous[nextName++] : "";
        if (kinds[t] == kNone) continue;
        // Together with the leading space of each head this puts two spaces between terms, as in
        // "@DIAGVECH  C(Scalar)  ARCH(1,Diag)".
        text += " ";
        switch (types[t]) {
            case kConstant: text += " C(" + kindText(t); break;
            case kExogenous: text += " Exog(" + name + "," + kindText(t); break;
            default: text += lagTerm(t) + (bekk ? std::string(",RANK1)") : "," + kindText(t)); break;
        }
    }
    return text;
}

// Terms of kind kNone are listed too, unlike in the specification text. Each term adds one word,
// provided an exogenous term still finds a name.
void MVArchOptions::SummaryText() {
    if (ErrorPending()) return;
    const std::vector<std::string> exogenous = Words(names);
    size_t nextName = 0;
    summary.clear();
    for (size_t t = 0; t < types.size(); ++t) {
        switch (types[t]) {
            case kConstant: summary += " CONSTANT"; break;
            case kArch: summary += " ARCH(" + std::to_string(lags[t]) + ")"; break;
            case kTarch: summary += " TARCH(" + std::to_string(lags[t]) + ")"; break;
            case kGarch: summary += " GARCH(" + std::to_string(lags[t]) + ")"; break;
            default:
                // The copy is upper-cased; the names text keeps its case.
                summary += " " + (nextName < exogenous.size() ? UpperAscii(exogenous[nextName++]) : std::string());
                break;
        }
    }
}

// Here k counts the words of summary, with constant and lag terms included, so it follows the
// order of the terms. The result reflects the last SummaryText call, and an index past the end
// gives an empty string.
std::string MVArchOptions::ExogNameAt(int k) const {
    if (ErrorPending() || k < 0) return std::string();
    const std::vector<std::string> words = Words(summary);
    return static_cast<size_t>(k) < words.size() ? words[static_cast<size_t>(k)] : std::string();
}
