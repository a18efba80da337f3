// Add factors of a model's equations: choosing equations by @ALL,
// @STOCHASTIC, @IDENTITY or names, assigning and removing add factors
// (ADDASSIGN), and setting their values (ADDINIT): zero, equal to the
// baseline factor, or so that each equation has no residual at the actual
// or at the active values.
#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "model/model.h"
#include "workfile/pages/workfile.h"

namespace {

// Chooses equations, gives them add factors or takes these away, and computes the factors' values.
// The ADDASSIGN and ADDINIT commands parse their options and select endogenous variables, then
// hand the list to a routine that the dialogs use too. Assignment links factor and equation in
// both directions and recompiles the source, so the factors take effect in the equations. Value
// setting writes zeros, copies the baseline, or solves each observation for the factor that leaves
// no residual. Failures are left in the pending-error state, which the loops test before going on.
std::vector<std::string> BlankWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
        const size_t end = text.find_first_of(" \t\r\n", at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

// The first letter of an option's value (upper case), or 0.
char OptionLetter(const OptionList& list, char name) {
    // The first option starting with the letter decides. For 'V', "v=n" gives 'N', a bare "v"
    // gives 'V' itself, and "v=" gives 0. Only the first letters count, so "value=base" gives 'B'.
    for (int i = 0; i < list.count; ++i) {
        const std::string option = TrimmedBlanks(list.items[i].c_str());
        const size_t equals = option.find('=');
        if (option.empty() || UpperAscii(option[0]) != name) continue;
        if (equals == std::string::npos) return name;
        const std::string value = TrimmedBlanks(option.substr(equals + 1));
        return value.empty() ? 0 : UpperAscii(value[0]);
    }
    return 0;
}

bool HasFlag(const OptionList& list, char name) {
    for (int i = 0; i < list.count; ++i) {
        const std::string option = TrimmedBlanks(list.items[i].c_str());
        // Only a one-letter option counts as a flag; "N=1" or "NONE" does not set 'N'.
        if (option.size() == 1 && UpperAscii(option[0]) == name) return true;
    }
    return false;
}

}  // namespace

std::vector<ModSeries*> Model::SelectAddFactorEquations(const std::string& text, bool requireAddFactor) {
    std::vector<ModSeries*> selected;
    const std::vector<std::string> words = BlankWords(UpperAscii(text));
    if (words.empty()) {
        SetError(kErrorNoAddFactorEquations);
        return selected;
    }
    const std::string& first = words[0];
    // A keyword is recognised only as the first word, and the words after it are then ignored.
    // Anything else is taken as a list of variable names.
    const int which = first == "@ALL" || first == "@A" ? 0 : first == "@STOCHASTIC" || first == "@S" ? 1
                      : first == "@IDENTITY" || first == "@I" ? 2 : -1;
    if (which >= 0) {
        for (ModEquation* equation : equations_) {
            if (!equation->endogenous) continue;
            if (which == 1 && equation->identity) continue;
            if (which == 2 && !equation->identity) continue;
            // With a keyword, equations lacking an add factor are skipped quietly; in a list of
            // names the same lack is an error.
            if (requireAddFactor && !equation->addFactor) continue;
            selected.push_back(equation->endogenous);
        }
        return selected;
    }
    for (const std::string& name : words) {
        ModSeries* variable = FindVariable(name);
        if (!variable) {
            SetErrorWithChars(kErrorNotFound, name.c_str(), "");
            // The first bad name ends the scan. The names accepted before it are still returned,
            // so callers must test the pending error before using the list.
            break;
        }
        if (variable->kind != kModEndogenous || !variable->equation) {
            SetErrorWithChars(kErrorNotEndogenous, name.c_str(), "");
            break;
        }
        if (requireAddFactor && !variable->equation->addFactor) {
            SetErrorWithChars(kErrorNoAddFactor, name.c_str(), "");
            break;
        }
        selected.push_back(variable);
    }
    return selected;
}

void Model::SetAddFactorName(ModEquation& equation, const std::string& written) {
    if (ErrorPending()) return;
    const std::string name = UpperAscii(TrimmedBlanks(written));
    ModSeries* current = equation.addFactor;
    // Returning here also keeps the check below from refusing the equation's own factor, whose
    // kind is no longer unclassified.
    if (current && current->name == name) return;
    if (name.empty()) {
        if (current) {
            current->Reset();
            equation.addFactor = nullptr;
            MarkModified();
        }
        return;
    }
    ModSeries* factor = FindVariable(name);
    // Only a variable that has no role yet may become an add factor; one already used as a
    // variable or as another equation's factor is refused.
    if (factor && factor->kind != kModUnclassified) {
        SetErrorWithChars(kErrorAddFactorAndVariable, name.c_str(), "");
        return;
    }
    if (!factor) factor = ResolveVariable(name);
    if (!factor) return;
    // The old factor is released only once the new one is known to be usable, so a refused name
    // leaves the equation as it was.
    if (current) current->Reset();
    factor->kind = kModAddFactor;
    factor->equation = &equation;
    // Records the endogenous variable as depending on the factor.
    if (equation.endogenous) factor->AddDependent(equation.endogenous);
    equation.addFactor = factor;
    MarkModified();
}

void Model::ApplyAddLinesFromText(ModNode& entry, const std::string& text, bool keepLine) {
    if (ErrorPending()) return;
    std::vector<std::string> lines = SplitSourceLines(text);
    size_t next = 0;
    // A first line that is not an @ADD line replaces the entry's equation text, unless keepLine
    // says to hold on to it. Otherwise every line is read as a possible @ADD line for the present
    // equations.
    if (!keepLine && !lines.empty() && lines[0].compare(0, 4, "@ADD") != 0) {
        // The old equations' variables are free again before the new text
        // claims them; the add factors come back only through the lines
        // that follow.
        entry.ReleaseVariables();
        entry.text = lines[0];
        ClassifyEntry(entry);
        next = 1;
    }
    for (; next < lines.size() && !entry.equations.empty() && !ErrorPending(); ++next) {
        const std::string line = UpperAscii(lines[next]);
        std::string rest = TrimmedBlanks(line, " \t");
        if (rest.compare(0, 4, "@ADD") != 0) continue;
        rest = rest.substr(4);
        int type = 1;
        // "@ADD(V) GDP GDP_A" leaves "(V) GDP GDP_A" here: the type becomes 2 and the words are
        // GDP, the equation's variable, and GDP_A, its factor. (N) gives type 0; no letter, or
        // another one, gives 1.
        if (rest.size() >= 3 && rest[0] == '(' && rest[2] == ')') {
            type = rest[1] == 'V' ? 2 : rest[1] == 'N' ? 0 : 1;
            rest = rest.substr(3);
        }
        const std::vector<std::string> words = BlankWords(rest);
        if (words.size() < 2) continue;
        // The line applies only to an equation of this entry whose endogenous variable has that
        // name; lines for other variables are passed over.
        auto owner = std::find_if(entry.equations.begin(), entry.equations.end(), [&](const auto& equation) {
            return equation->endogenous && equation->endogenous->name == words[0];
        });
        if (owner == entry.equations.end()) continue;
        ModEquation& equation = **owner;
        // The factor is already in place, so only its type is updated. Going on would refuse it,
        // because its kind is already that of an add factor.
        if (equation.addFactor && equation.addFactor->name == words[1]) {
            equation.addFactorType = type;
            continue;
        }
        ModSeries* factor = ResolveVariable(words[1]);
        if (factor && factor->kind != kModUnclassified) SetErrorWithChars(kErrorAddFactorAndVariable, words[1].c_str(), "");
        if (factor && !ErrorPending()) {
            if (equation.addFactor) {
                equation.addFactor->kind = kModUnclassified;
                equation.addFactor->equation = nullptr;
            }
            factor->kind = kModAddFactor;
            factor->equation = &equation;
            factor->AddDependent(equation.endogenous);
            equation.addFactor = factor;
            equation.addFactorType = type;
        }
        // A line that fails is dropped and the next one still gets its turn; a pending error would
        // end the loop.
        ClearError();
    }
    MarkModified();
    // The entry list changed under the compiled equations: they are
    // gathered again whatever happened above.
    SavedError kept;
    FinishCompile(true);
}

void Model::AssignAddFactors(const std::vector<ModSeries*>& list, int mode, bool changeTypes, bool createSeries,
                             bool skipIdentities) {
    std::vector<std::string> made;
    for (ModSeries* variable : list) {
        if (ErrorPending()) break;
        ModEquation* equation = variable->equation;
        if (!equation) continue;
        // Mode 2 takes the factor from every listed equation, while skipIdentities takes it from
        // identities in any mode. Such equations are not given a new one either.
        const bool lose = mode == 2 || (equation->identity && skipIdentities);
        if (equation->addFactor) {
            if (lose) {
                equation->addFactor->Reset();
                equation->addFactor = nullptr;
                equation->addFactorType = 0;
                continue;
            }
            // Mode 1 means type 2 and mode 0 means type 1. An existing factor keeps its type
            // unless changeTypes is set, while a new one takes its type from the mode.
            if (changeTypes) equation->addFactorType = mode == 1 ? 2 : 1;
        } else {
            if (lose) continue;
            // The factor is named after the endogenous variable: GDP gets GDP_A.
            ModSeries* factor = ResolveVariable(variable->name + "_A");
            if (!factor) break;
            if (factor->kind != kModUnclassified && factor->kind != kModAddFactor) {
                SetErrorWithChars(kErrorAddFactorAndVariable, factor->name.c_str(), "");
                break;
            }
            factor->kind = kModAddFactor;
            factor->equation = equation;
            equation->addFactor = factor;
            equation->addFactorType = mode == 1 ? 2 : 1;
        }
        // Names rather than pointers are carried across the recompile below. Existing factors are
        // listed too, so a missing series is made for them as well.
        if (createSeries) made.push_back(equation->addFactor->name);
    }
    SavedError kept;
    // The add factors enter the equations they shift through the source's
    // "@ADD" lines: the model compiles again from its regenerated text.
    Invalidate();
    CompileSource();
    if (ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    for (const std::string& name : made) {
        // An object already on the page under this name is kept with its values; with no active
        // page nothing is made.
        if (!page || page->FindObject(name.c_str(), 0, false)) continue;
        auto* own = new series(name.c_str(), 1, 1, kSeriesStored);
        if (ErrorPending()) {
            delete own;
            return;
        }
        // Noted as created by the model only after the construction succeeded.
        CreatedSeries().insert(name);
    }
    MarkModified();
}

void Model::ProcAddAssign(const std::string& argument, const OptionList& list) {
    if (ErrorPending() || !EnsureCompiled()) return;
    const std::vector<ModSeries*> selected = SelectAddFactorEquations(argument, false);
    if (ErrorPending()) return;
    // N wins when both N and V are given.
    const int mode = HasFlag(list, 'N') ? 2 : HasFlag(list, 'V') ? 1 : 0;
    // C lets existing factors change type. The command also makes missing series and does not
    // exempt identities, choices the dialog leaves to the user.
    AssignAddFactors(selected, mode, HasFlag(list, 'C'), true, false);
}

bool Model::InitAddFactorNoResidual(ModEquation& equation, const sample& window, bool atActuals, int slot) {
    ModSeries* factor = equation.addFactor;
    if (!factor || ErrorPending()) return false;
    series* target = factor->FindSlotSeries(slot, true, true);
    if (!target) return false;
    // The formula's variables at their actual (or active) series, the add
    // factor at its target.
    if (!EnsureImplicitForm(equation)) return false;
    ModFormula& formula = equation.implicit;
    // The other variables are tied to their actual or active series for this calculation only; the
    // bindings are undone at the end.
    for (ModSeries* variable : formula.slotVariables) {
        if (!variable || variable == factor) continue;
        const int from = atActuals ? kSlotActual : kSlotActive;
        if (!variable->FindSlotSeries(from, true, false)) break;
        variable->BindSlot(from);
    }
    // The factor is bound to the very series being written, so each trial value stored in a[t] is
    // what the next Evaluate(t) reads.
    factor->BindSlot(slot);
    // The bindings have changed, so an earlier preparation must not be reused.
    formula.prepared = false;
    bool ok = !ErrorPending() && PrepareModFormula(formula);
    if (ok) CheckModFormulaLags(formula);
    double* a = target->Data();
    for (int t = window.last; ok && t >= window.first && !ErrorPending(); --t) {
        if (!window.IsIncluded(t)) continue;
        // The residual is a function of the add factor's value: its root by
        // secant steps from 0 (one step when the factor enters linearly).
        a[t] = 0;
        double x0 = 0, r0 = formula.equation->Evaluate(t);
        // If the residual cannot be computed even with a zero factor, this observation gets NA and
        // the others go on.
        if (IsMissing(r0)) {
            a[t] = NA;
            continue;
        }
        double x1 = 1;
        a[t] = x1;
        double r1 = formula.equation->Evaluate(t);
        double root = NA;
        for (int step = 0; step < 50 && !IsMissing(r1); ++step) {
            // Equal residuals give the secant no slope, and the step below would divide by zero.
            if (r1 == r0) break;
            // For a residual of a - 3, r0 is -3 at 0 and r1 is -2 at 1, so next = 1 + 2 * 1 / 1 =
            // 3, where the residual is 0 and the loop ends.
            const double next = x1 - r1 * (x1 - x0) / (r1 - r0);
            x0 = x1, r0 = r1, x1 = next;
            a[t] = x1;
            r1 = formula.equation->Evaluate(t);
            // The tolerance is absolute for roots up to 1 in size and grows with larger ones: at a
            // root near 1000 it is about 1e-10.
            if (!IsMissing(r1) && std::fabs(r1) <= 1e-13 * std::max(1.0, std::fabs(x1))) {
                root = x1;
                break;
            }
        }
        // Covers leaving the loop on two equal residuals that are both exactly zero: the last
        // trial value is then a root. Otherwise an unfinished search stores NA, not its last
        // guess.
        if (IsMissing(root) && !IsMissing(r1) && r1 == 0) root = x1;
        a[t] = root;
    }
    SavedError kept;
    for (ModSeries* variable : formula.slotVariables)
        if (variable) variable->ClearSlots();
    factor->ClearSlots();
    // Entry k of the equation's series belongs to slotVariables[k]. The series pointers are
    // dropped along with the slots, and the formula is marked unprepared so that its next user
    // binds it anew.
    for (size_t k = 0; k < formula.slotVariables.size(); ++k)
        if (formula.slotVariables[k]) formula.equation->series[k].object = nullptr;
    formula.prepared = false;
    target->MarkModified();
    // True means the formula could be prepared, not that each observation has a root; those
    // without one hold NA.
    return ok;
}

void Model::SetAddFactorValues(const std::vector<ModSeries*>& list, const std::string& sampleText, int kind,
                               bool baseline, bool overridesOnly) {
    const std::string text = sampleText.empty() ? std::string("@ALL") : UpperAscii(sampleText);
    const int slot = baseline ? kSlotActual : kSlotActive;
    std::string missing;
    for (ModSeries* variable : list) {
        if (ErrorPending()) break;
        ModEquation* equation = variable->equation;
        ModSeries* factor = equation ? equation->addFactor : nullptr;
        if (!factor) continue;
        // Copying the baseline makes sense only for an overridden factor, so kind 2 skips the
        // others even when overridesOnly is off.
        if ((kind == 2 || overridesOnly) && !(factor->overrideBits & 1)) continue;
        sample window(GetCurrentPage(), text.c_str());
        if (ErrorPending()) break;
        // Kinds 1 and 3 solve for zero residuals, at the actual and active values respectively.
        // Kind 0 writes zeros and kind 2 copies the factor's baseline series.
        if (kind == 1 || kind == 3) {
            InitAddFactorNoResidual(*equation, window, kind == 1, slot);
        } else {
            const series* own = nullptr;
            if (kind == 2) {
                own = factor->FindSlotSeries(kSlotActual, false, false);
                if (!own) {
                    // A missing baseline does not stop the loop: the names are gathered, and one
                    // error after it lists them all.
                    missing += factor->name + " ";
                    continue;
                }
            }
            series* target = factor->FindSlotSeries(slot, true, true);
            if (target) {
                for (int t = std::max(window.first, 0); t <= window.last && t < target->GetLength(); ++t)
                    target->Data()[t] = kind == 0 ? 0.0 : own->Data()[t];
                target->MarkModified();
            }
            factor->ClearSlots();
        }
        // Adds the variable's name to the error so that the user can tell which equation failed.
        if (ErrorPending()) AppendErrorDetail(vstring((" " + variable->name + " equation").c_str()));
    }
    // An error from the loop takes precedence over the list of missing baselines.
    if (!ErrorPending() && !missing.empty())
        SetErrorWithChars(kErrorBaselineSeriesNotFound, "", TrimmedBlanks(missing).c_str());
    MarkModified();
}

void Model::ProcAddInit(const std::string& argument, const OptionList& list) {
    if (ErrorPending() || !EnsureCompiled()) return;
    const std::vector<ModSeries*> selected = SelectAddFactorEquations(argument, true);
    if (ErrorPending()) return;
    const char v = OptionLetter(list, 'V');
    // V=N, V=B and V=A select kinds 1, 2 and 3; no V option, or another value, gives zeros.
    const int kind = v == 'N' ? 1 : v == 'B' ? 2 : v == 'A' ? 3 : 0;
    const char s = OptionLetter(list, 'S');
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorNoWorkfile);
        return;
    }
    const sample& current = *page->pageSample;
    // Only the end points of the page's sample are passed on, so observations it leaves out
    // between them are covered too.
    const std::string text = page->FormatObsLabel(current.first) + " " + page->FormatObsLabel(current.last);
    // S=B writes the baseline series instead of the active one, and S=O limits the work to
    // overridden factors.
    SetAddFactorValues(selected, text, kind, s == 'B', s == 'O');
}
