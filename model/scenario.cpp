// Scenario lists: defaults, lookups by name without regard to case,
// numbering, copies, and the alias suffix rule.
#include "model/scenario.h"

#include <set>

#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"

// Keeps a model's scenarios in an owning list, with the active and alternate ones as plain
// pointers into it. Lookups by name ignore case, and FindOrCreate relies on them to avoid a second
// entry of the same name. Position matters: the default list puts Baseline at entry 1, which the
// delete methods use as their fallback. Because the pointers do not own anything, operations that
// remove or copy entries must also settle the two roles.
Scenario* Scenario::CloneInto(Scenario* target) const {
    Scenario* made = target ? target : new Scenario(name, aliasSuffix);
    *made = *this;
    return made;
}

ScenarioList::ScenarioList(bool withDefaults) {
    if (!withDefaults) return;
    FindOrCreate("Actuals", "", true);
    // Baseline has to be created second to become entry 1. The numbered scenario made last gets
    // neither role.
    Scenario* baseline = FindOrCreate("Baseline", "_0", true);
    active = alternate = baseline;
    CreateNumbered();
}

Scenario* ScenarioList::FindByName(const std::string& name) const {
    for (const auto& scenario : list_)
        if (EqualsNoCase(scenario->name, name)) return scenario.get();
    return nullptr;
}

Scenario* ScenarioList::FindOrCreate(const std::string& name, const std::string& suffix, bool builtIn) {
    // An existing scenario is returned as it is; the suffix and built-in flag passed in are then
    // ignored.
    if (Scenario* found = FindByName(name)) return found;
    auto made = std::make_unique<Scenario>(name, suffix);
    made->builtIn = builtIn ? 1 : 0;
    return Append(std::move(made));
}

Scenario* ScenarioList::Append(std::unique_ptr<Scenario> scenario) {
    // The list stores owning pointers, so a Scenario address stays valid when the vector grows.
    list_.push_back(std::move(scenario));
    return list_.back().get();
}

void ScenarioList::DeleteScenario(Scenario* scenario) {
    const int at = IndexOf(scenario);
    if (at < 0) return;
    if (active == scenario) active = At(1);
    if (alternate == scenario) alternate = At(1);
    list_.erase(list_.begin() + at);
    if (!active) active = At(0);
    if (!alternate) alternate = active;
}

bool ScenarioList::RenameScenario(Scenario& scenario, const std::string& text) {
    if (text.empty()) return false;
    std::string name = text;
    if (FindByName(name)) {
        name.clear();
        // If "Trend" and "trend1" are both in use, the text "Trend" becomes "Trend2".
        for (char digit = '1'; digit <= '9' && name.empty(); ++digit)
            if (!FindByName(text + digit)) name = text + digit;
        if (name.empty()) return false;
    }
    scenario.name = name;
    return true;
}

Scenario* ScenarioList::DeleteSelected(Scenario* scenario) {
    const int at = IndexOf(scenario);
    if (at < 0) return active;
    // Noted before the erase, which destroys the scenario; afterwards its address may only be
    // compared.
    const bool wasAlternate = alternate == scenario;
    list_.erase(list_.begin() + at);
    // With Actuals, Baseline and Scenario 1, deleting Scenario 1 selects Baseline.
    Scenario* selected = Count() > 0 ? At(Count() - 1) : CreateNumbered();
    active = selected;
    if (wasAlternate || !alternate || IndexOf(alternate) < 0) alternate = Count() >= 2 ? At(1) : selected;
    return selected;
}

int ScenarioList::IndexOf(const Scenario* scenario) const {
    for (int i = 0; i < Count(); ++i)
        if (list_[static_cast<size_t>(i)].get() == scenario) return i;
    return -1;
}

std::string ScenarioList::NextFreeNumber(bool underscore) const {
    std::set<std::string> taken;
    for (const auto& scenario : list_) {
        // The prefixes "S" and "A" keep names and suffixes apart within one set. A scenario
        // "Trend" with suffix "_1" therefore blocks number 1 although no "Scenario 1" exists.
        taken.insert("S" + UpperAscii(scenario->name));
        taken.insert("A" + scenario->aliasSuffix);
    }
    for (int n = 1; n <= 999; ++n) {
        const std::string digits = std::to_string(n);
        if (taken.count("SSCENARIO " + digits) || taken.count("A_" + digits)) continue;
        return underscore ? "_" + digits : digits;
    }
    return underscore ? "_X" : "X";
}

Scenario* ScenarioList::CreateNumbered() {
    const std::string number = NextFreeNumber(false);
    return FindOrCreate("Scenario " + number, "_" + number, false);
}

void ScenarioList::CopyTo(ScenarioList& target) const {
    // The target is emptied first, so it must be a different list from this one.
    target.Clear();
    for (const auto& scenario : list_) target.Append(std::unique_ptr<Scenario>(scenario->CloneInto(nullptr)));
    // The copies are new objects, so the roles are found again by name rather than by copying the
    // pointers.
    target.active = active ? target.FindByName(active->name) : nullptr;
    target.alternate = alternate ? target.FindByName(alternate->name) : nullptr;
    if (!target.active) target.active = target.At(0);
    if (!target.alternate) target.alternate = target.At(0);
}

void ScenarioList::Clear() {
    list_.clear();
    active = alternate = nullptr;
}

bool ValidateAliasSuffix(std::string& text, bool addUnderscore) {
    // The text is changed even when the check later fails. With addUnderscore, "1b" becomes "_1B"
    // and is tested as the object name "A_1B".
    text = UpperAscii(text);
    if (text.empty() || text[0] != '_') {
        if (!addUnderscore) return false;
        text = "_" + text;
    }
    if (text.size() < 2 || text.size() > 4 || text == "_A") return false;
    // Only letters, digits, "_" and "$" may follow, and "A" with the
    // suffix must make a valid object name.
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$')) return false;
    return CheckObjectName(("A" + text).c_str(), false) == 0;
}
