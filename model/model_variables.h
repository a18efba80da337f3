// Model variables (ModSeries): every series name that a model's equations
// use, with its kind, the equation that solves for it, its lag and lead
// spans, its override bits and the twenty series slots (actual, active and
// alternate levels and statistics, deviations) that a solve binds it to,
// named by the slot naming rule.
#pragma once

#include <string>
#include <vector>

class Model;
class series;
struct ModEquation;
struct ModelSolveSpec;

enum ModVariableKind {
    kModEndogenous = 0,
    kModExogenous = 1,
    kModAddFactor = 2,
    kModUnclassified = 100,
};

// Slots: 6 x group + statistic (group 0 active, 1 alternate, 2 deviations;
// statistic 0 level, 1 mean, 2 s.d., 3 upper, 4 lower); 18 percent
// deviation; 19 the actual series.
constexpr int kSlotCount = 20;
constexpr int kSlotActive = 0;
constexpr int kSlotAlternate = 6;
constexpr int kSlotActual = 19;

class ModSeries {
public:
    ModSeries(Model* owner, std::string variableName) : model(owner), name(std::move(variableName)) {}
    ~ModSeries();
    ModSeries(const ModSeries&) = delete;
    ModSeries& operator=(const ModSeries&) = delete;

    // The page series name of slot n under the model's active and
    // alternate scenario.
    std::string SlotName(int n) const;
    // SlotName(n); with mustExist, only when the current page holds a
    // series of that name, else empty.
    std::string ExistingSlotName(int n, bool mustExist) const;
    // Releases every slot (deleting the temporaries the variable made) and
    // unbinds the variable.
    void ClearSlots();
    // Stores s in slot n; temporary marks a series the variable owns.
    void SetSlot(int n, series* s, bool temporary);
    // A new unnamed page-length series in slot n, a copy of initial when
    // given; null with the error pending.
    series* NewTemporarySlot(int n, const series* initial);
    // The page series of slot n's name. Missing: with create a new series
    // of the page under that name (which the model then counts as its
    // own), else error 6 when mustExist, else null. A new series of slot n
    // other than 19 is labelled after the actual series.
    series* FindSlotSeries(int n, bool mustExist, bool create);
    // FindSlotSeries with neither flag, else a temporary copy of initial.
    series* FindOrTemporary(int n, const series* initial);
    void BindSlot(int n) { bound = slots[n]; }
    // Back to unclassified with no equation, spans, overrides or slots.
    void Reset();
    // Adds an endogenous variable whose equation reads this one (the same
    // one twice in a row only once: equations add theirs in turn).
    void AddDependent(ModSeries* endogenous);
    // An endogenous variable whose equation is tracked.
    bool IsTracked() const;
    // Not endogenous and overridden in the active scenario.
    bool IsOverridden() const { return kind != kModEndogenous && (overrideBits & 1); }

    // Before a solve. Endogenous: stale untracked solution series deleted
    // (only those the model made), the actual series found (it must exist
    // when the variable is used with a lag or lead), and for the active
    // and, when asked, the alternate scenario a solution series (tracked:
    // found or made in the page; else found or a temporary), filled with
    // the actual values (outside the exclusion sample unless the spec
    // initialises excluded variables from actuals).
    void PrepareSolutionSeries(const ModelSolveSpec& spec);
    // Exogenous variables and add factors: the actual series, the active
    // (must exist) and, with the alternate, the alternate slot.
    void PrepareExogenous(const ModelSolveSpec& spec);
    // The variables view's line: the name, the icon code (200 endogenous,
    // 201 exogenous, 202 add factor, 199 other) and "Eq<n>  " (or "Exog  "),
    // the column code 1, 8 and the actual series' description or display
    // name, cut to capacity - 1 characters.
    void FormatListEntry(std::string* nameOut, int* iconOut, std::string* description, size_t capacity) const;
    // The exogenous variable's "Properties" sheet through the window kit:
    // on Cancel its override bits, its standard-error text and the active
    // scenario's override list are put back; then the standard-error text
    // loses its blanks and control characters and is upper-cased, "NA"
    // becoming empty. The button (0 without the kit).
    int ShowExogenousProperties();
    // Copies the label of the actual series with " (" + scenario + ")".
    void LabelSolutionSeries(int n, series* target);

    Model* model;
    std::string name;
    ModEquation* equation = nullptr;
    int lagSpan = 0;   // most negative lag (0 or less)
    int leadSpan = 0;  // largest lead (0 or more)
    std::vector<ModSeries*> dependents;
    int kind = kModUnclassified;
    int overrideBits = 0;  // bit 0 active, bit 1 alternate
    series* slots[kSlotCount] = {};
    bool temporarySlot[kSlotCount] = {};
    // The standard error of an exogenous variable in stochastic solves (a
    // number, NA or a series text); empty when non-stochastic.
    std::string exogenousStandardError;
    // The innovation text of an "@INNOV" line for an exogenous variable.
    std::string innovationText;
    // The series the variable's formulas read and write now.
    series* bound = nullptr;
};
