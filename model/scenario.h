// Scenarios of a model: a name, the alias suffix of its series, the
// overridden exogenous variables and the excluded endogenous ones; the list
// with its two built-in entries ("Actuals", "Baseline") and the active and
// alternate scenario, the alias rule and the scenario numbering.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Scenario {
    Scenario(std::string scenarioName, std::string suffix) : name(std::move(scenarioName)), aliasSuffix(std::move(suffix)) {}
    // Copies every field into target (a new scenario when null); returns it.
    Scenario* CloneInto(Scenario* target) const;

    std::string name;  // as typed; lookups compare without regard to case
    std::string aliasSuffix;
    std::string overrides;  // blank-separated upper-case words
    std::string excludes;   // words, each optionally with a sample in brackets
    int writeProtected = 0;
    int builtIn = 0;
    int excludeWhereActuals = 0;
};

class ScenarioList {
public:
    // Empty, or with the defaults: Actuals (empty suffix), Baseline ("_0"),
    // both built-in, Baseline active and alternate, and Scenario 1.
    explicit ScenarioList(bool withDefaults);
    ScenarioList(const ScenarioList&) = delete;
    ScenarioList& operator=(const ScenarioList&) = delete;

    int Count() const { return static_cast<int>(list_.size()); }
    Scenario* At(int i) const { return i >= 0 && i < Count() ? list_[static_cast<size_t>(i)].get() : nullptr; }
    Scenario* FindByName(const std::string& name) const;
    // The scenario of the name; appended with the suffix when there is none.
    Scenario* FindOrCreate(const std::string& name, const std::string& suffix, bool builtIn);
    // Appends a scenario (owned by the list from now on).
    Scenario* Append(std::unique_ptr<Scenario> scenario);
    void DeleteScenario(Scenario* scenario);
    int IndexOf(const Scenario* scenario) const;
    // The next free scenario number: the first n of 1..999 with neither a
    // suffix "_n" nor a name "Scenario n"; "X" when all are taken. With
    // underscore the text starts with "_".
    std::string NextFreeNumber(bool underscore) const;
    // "Scenario n" with suffix "_n".
    Scenario* CreateNumbered();
    // Deep copy into target: scenarios, then active and alternate by name
    // (entry 0 when missing).
    void CopyTo(ScenarioList& target) const;
    void Clear();
    // The select page's rename: an empty text changes nothing; a name in
    // use (the scenario's own included) takes the first free of the text
    // with 1 to 9 appended, and stays unchanged when all nine are in use.
    // True when the name changed.
    bool RenameScenario(Scenario& scenario, const std::string& text);
    // The select page's delete: the last entry becomes the selected and
    // active scenario (a numbered one is made when none is left); a deleted
    // alternate passes its role to entry 1, or to the new selection when
    // fewer than two remain. Returns the new selection.
    Scenario* DeleteSelected(Scenario* scenario);

    Scenario* active = nullptr;
    Scenario* alternate = nullptr;

private:
    std::vector<std::unique_ptr<Scenario>> list_;
};

// The alias rule: upper-cased in place; without a leading "_" invalid, or
// with addUnderscore given one; then 2 to 4 characters, not "_A", and "A"
// followed by it a valid object name.
bool ValidateAliasSuffix(std::string& text, bool addUnderscore);
