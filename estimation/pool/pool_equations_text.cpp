// The equations of a pool estimate written out per cross-section: the text
// behind REPRESENTATIONS, the model maker's specification of a pool and
// the system MAKESYSTEM makes.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/pool/pool_options.h"
#include "estimation/pool/pool_series_lists.h"
#include "estimation/pool/pool_system_dialog.h"
#include "estimation/system/system.h"
#include "workfile/pages/workfile.h"

namespace {

// A value as a term: its magnitude in 12 significant digits, the sign in
// front ("-" first in the line, " - " later; nothing or " + " when not
// negative).
std::string ValueTerm(double value, bool first) {
    if (IsNA(value)) return (first ? "" : " + ") + std::string("NA");
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", std::fabs(value));
    if (value < 0) return (first ? "-" : " - ") + std::string(text);
    return (first ? "" : " + ") + std::string(text);
}

// A word holding an operator outside parentheses is written in them.
std::string Parenthesised(const std::string& word) {
    int depth = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && i > 0 && std::string("+-*/^<>=").find(c) != std::string::npos) return "(" + word + ")";
    }
    return word;
}

bool HasCrossSectionTerm(int effectsCase) {
    return effectsCase == 1 || effectsCase == 2 || effectsCase == 5 || effectsCase == 7 || effectsCase == 8;
}
bool HasPeriodTerm(int effectsCase) {
    return effectsCase == 3 || effectsCase == 4 || effectsCase == 5 || effectsCase == 7 || effectsCase == 8;
}

// The value of NAME= among the options, upper-cased; empty without one.
std::string OptionValue(const OptionList& options, const char* name) {
    const std::string wanted = name;
    for (int i = 0; i < options.count; ++i) {
        const std::string item = TrimmedBlanks(options.items[i].c_str());
        const size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        if (UpperAscii(TrimmedBlanks(item.substr(0, equals))) == wanted)
            return UpperAscii(TrimmedBlanks(item.substr(equals + 1)));
    }
    return std::string();
}

}  // namespace

std::string PoolHandler::BuildEquationsText(int mode, bool withInstruments) const {
    if (ErrorPending() || !page_) return std::string();
    const PoolWordLists& w = words_;
    std::string coefName = UpperAscii(pool_.options.Value("COEF"));
    if (coefName.empty()) coefName = "C";
    if (mode == 2) coefName = "@COEF";
    static const std::vector<double> kNone;
    const std::vector<double>& b = mode == 0 && pool_.estimates ? pool_.estimates->coefficients : kNone;
    const int n = CrossSectionCount(), t = PeriodCount();
    const int c = static_cast<int>(w.common.size()), d = static_cast<int>(w.crossSection.size()),
              e = static_cast<int>(w.period.size());
    const int f = static_cast<int>(w.commonAr.size()), g = static_cast<int>(w.crossSectionAr.size());
    // Coefficients (0-based) in the order of the estimate: common,
    // cross-section specific by regressor then cross-section, period
    // specific by regressor then period, common AR, cross-section AR by
    // cross-section, then the effects, fixed before random and
    // cross-section before period (so one random cross-section effect with
    // fixed period effects has the period effects first).
    const int regressors = c + n * d + t * e;
    const int effectsAt = regressors + f + n * g;
    const int effectsCase = pool_.effectsCase;
    const bool crossTerm = HasCrossSectionTerm(effectsCase), periodTerm = HasPeriodTerm(effectsCase);
    const int crossAt = effectsAt + (effectsCase == 7 ? t : 0);
    const int periodAt = effectsAt + (effectsCase == 7 || !crossTerm ? 0 : n);
    auto reference = [&](int index) { return coefName + "(" + std::to_string(index + 1) + ")"; };
    auto term = [&](int index, bool first) {
        if (mode != 0) return (first ? "" : " + ") + reference(index);
        return ValueTerm(index < static_cast<int>(b.size()) ? b[static_cast<size_t>(index)] : NA, first);
    };
    auto periodCall = [&](int p) {
        return "@ISPERIOD(\"" + std::string(page_->FormatObsLabel(periodRows_[static_cast<size_t>(p)])) + "\")";
    };
    auto substituted = [&](const std::string& word, const std::string& identifier) {
        std::string text = word;
        SubstituteCrossSection(pool_, text, identifier, true, true);
        return TrimmedBlanks(text);
    };

    std::string text;
    if (withInstruments) {
        for (const std::string& instrument : w.commonInstruments) {
            std::string names;
            bool same = true;
            std::string firstName;
            for (int i = 0; i < n; ++i) {
                const std::string name = substituted(instrument, identifiers_[static_cast<size_t>(i)]);
                if (ErrorPending()) return std::string();
                if (i == 0) firstName = name;
                same = same && name == firstName;
                names += (i ? "," : "") + name;
            }
            text += "@STACKINST (" + (same ? firstName + ",*" : names) + ")\n\n";
        }
    }
    // The system is estimated afresh, where an effect per cross-section (or
    // per period) beside a common constant is a dummy set that sums to the
    // constant: its equations keep the effects and leave the constant out,
    // and with both effects the first period's effect is left out as well.
    // An estimate's own equations keep every term: its effects are
    // deviations that the estimation has already pinned down.
    const bool constantGoes = withInstruments && (crossTerm || periodTerm);
    const int firstPeriod = withInstruments && crossTerm && periodTerm && t > 1 ? 1 : 0;
    if (periodTerm) {
        text += "PER_EFFECT = ";
        for (int p = firstPeriod; p < t; ++p) text += term(periodAt + p, p == firstPeriod) + "*" + periodCall(p);
        text += "\n\n";
    }
    for (int i = 0; i < n; ++i) {
        const std::string& identifier = identifiers_[static_cast<size_t>(i)];
        std::string line = substituted(w.dependent, identifier) + " = ";
        bool first = true;
        if (crossTerm) {
            line += term(crossAt + i, first);
            first = false;
        }
        if (periodTerm) {
            line += first ? "PER_EFFECT" : " + PER_EFFECT";
            first = false;
        }
        auto regressor = [&](const std::string& word, int index) {
            const std::string x = substituted(word, identifier);
            // A regressor that is 0 here (an @INGRP of another group) has no
            // term in this equation.
            if (x == "0") return;
            // The constant itself, not a group's dummy (@INGRP) that is 1 here.
            if (constantGoes && index < c && UpperAscii(TrimmedBlanks(word)) == "C") return;
            line += term(index, first);
            first = false;
            if (x != "C" && x != "1") line += "*" + Parenthesised(x);
        };
        for (int j = 0; j < c; ++j) regressor(w.common[static_cast<size_t>(j)], j);
        for (int j = 0; j < d; ++j) regressor(w.crossSection[static_cast<size_t>(j)], c + n * j + i);
        for (int q = 0; q < e; ++q) {
            const std::string x = substituted(w.period[static_cast<size_t>(q)], identifier);
            for (int p = 0; p < t; ++p) {
                line += term(c + n * d + t * q + p, first) + "*" + periodCall(p);
                first = false;
                if (x != "C") line += "*" + Parenthesised(x);
            }
        }
        if (f + g > 0) {
            std::string terms;
            auto arTerm = [&](int lag, int index) {
                if (!terms.empty()) terms += ",";
                char value[40];
                std::snprintf(value, sizeof value, "%.12g",
                              index < static_cast<int>(b.size()) ? b[static_cast<size_t>(index)] : NA);
                terms += "AR(" + std::to_string(lag) + ")=" + (mode != 0 ? reference(index) : std::string(value));
            };
            for (int m = 0; m < f; ++m) arTerm(w.commonAr[static_cast<size_t>(m)], regressors + m);
            for (int m = 0; m < g; ++m) arTerm(w.crossSectionAr[static_cast<size_t>(m)], regressors + f + i * g + m);
            line += " + [" + terms + "]";
        }
        if (withInstruments && !w.crossSectionInstruments.empty()) {
            line += " @";
            for (const std::string& instrument : w.crossSectionInstruments) line += " " + substituted(instrument, identifier);
        }
        if (ErrorPending()) return std::string();
        text += line + "\n\n";
    }
    return text;
}

vstring* Pool::GetSpecificationText() {
    if (ErrorPending() || !estimated || !estimates) return nullptr;
    PoolHandler handler(*this, true);
    if (!handler.PrepareSpecification()) return nullptr;
    const std::string text = handler.BuildEquationsText(0, false);
    if (ErrorPending()) return nullptr;
    return new vstring(text.c_str());
}

void Pool::MakeSystem(const std::string& specificationText, const OptionList& givenOptions) {
    if (ErrorPending()) return;
    // The work goes on a copy, which keeps the method of a pool being made
    // a system when its options are stored.
    Pool copy;
    CopyInto(copy);
    if (ErrorPending()) return;
    // A copy has no groups of its own, but the equations substitute the
    // pool's @INGRP calls: without them every group would be "not found".
    copy.groups = groups;
    copy.fineMethod = copy.coarseMethod = kMethodPoolToSystem;
    const std::string typed = TrimmedBlanks(specificationText);
    if (!typed.empty()) copy.specification = typed;
    if (TrimmedBlanks(copy.sampleText).empty()) copy.sampleText = CurrentPageSampleText();
    PoolEqTran record(copy);
    if (!typed.empty()) {
        EquationOptions typedOptions;
        for (int i = 0; i < givenOptions.count && i < kEquationOptionCount; ++i)
            typedOptions.items[i] = givenOptions.items[i].c_str();
        copy.options = typedOptions;
    }
    record.ParseOptions(&copy.options);
    if (ErrorPending()) return;
    std::string coefName = UpperAscii(copy.options.Value("COEF"));
    int expandArInstruments = 0;
    if (typed.empty() || !record.HasSpecification()) {
        // Interactively the dialog asks until the specification is whole or
        // the user cancels.
        PoolSystemDialogTexts texts;
        texts.dependent = TrimmedBlanks(record.dependent);
        texts.commonRegressors = TrimmedBlanks(record.commonRegressors);
        texts.crossSectionRegressors = TrimmedBlanks(record.crossSectionRegressors);
        texts.commonInstruments = TrimmedBlanks(record.commonInstruments);
        texts.crossSectionInstruments = TrimmedBlanks(record.crossSectionInstruments);
        texts.coefName = coefName;
        texts.fixedEffects = record.crossEffect == 1 ? 1 : 0;
        for (;;) {
            const int answer = RunPoolSystemDialog(texts);
            if (answer < 0) break;
            if (answer == 0) {
                if (!ErrorPending()) SetError(kErrorSilent);
                return;
            }
            record.dependent = texts.dependent;
            record.commonRegressors = texts.commonRegressors;
            record.crossSectionRegressors = texts.crossSectionRegressors;
            record.commonInstruments = texts.commonInstruments;
            record.crossSectionInstruments = texts.crossSectionInstruments;
            record.crossEffect = texts.fixedEffects ? 1 : record.crossEffect == 1 ? 0 : record.crossEffect;
            coefName = UpperAscii(TrimmedBlanks(texts.coefName));
            expandArInstruments = texts.expandArInstruments;
            if (record.HasSpecification()) break;
            WriteStatusLine("Invalid pool equation specification");
        }
        WriteStatusLine("");
    }
    if (!record.HasSpecification()) {
        SetErrorWithChars(kErrorSyntax, "", ": invalid Pool equation specification");
        return;
    }
    StoreEstimationOptions(copy, record, false);
    if (ErrorPending()) return;
    // The system's own estimation adds no lagged regressors to the
    // instruments of AR terms unless asked to; the coefficients are named
    // by the vector chosen.
    auto addOption = [&copy](const std::string& option) {
        for (std::string& item : copy.options.items)
            if (item.empty()) {
                item = option;
                return;
            }
    };
    if (!expandArInstruments) addOption("NOEXINST");
    if (!coefName.empty() && coefName != "C" && UpperAscii(copy.options.Value("COEF")) != coefName) {
        for (std::string& item : copy.options.items)
            if (UpperAscii(item).rfind("COEF=", 0) == 0) item.clear();
        addOption("COEF=" + coefName);
    }
    PoolHandler handler(copy, false);
    if (!handler.PrepareSpecification()) return;
    const std::string text = handler.BuildEquationsText(1, true);
    if (ErrorPending()) return;
    auto system = std::make_unique<System>(1, nullptr);
    system->SetText(text.c_str());
    if (ErrorPending()) return;
    const std::string name = OptionValue(givenOptions, "NAME");
    nobject* made = FinishNewObject(system.release(), name.c_str(), false, true, nullptr, nullptr, !IsProgramRunning());
    // An untitled system lives in its window; one that no window took has
    // no owner left.
    if (made && !made->HasName() && !made->GetWindow()) delete made;
}
