// Compilation of a model's source: lines classified into comments, inline
// equations, links and add-factor or innovation lines; formulas compiled
// against the model's variables; endogenous variables assigned; offsets,
// kinds and flags set; and the source text regenerated from the entries.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/objects/workfile_switch_lock.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/state_space.h"
#include "estimation/system/system.h"
#include "estimation/var/var.h"
#include "expr/compiler/formula_checks.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/rpn_equation.h"
#include "model/model.h"
#include "workfile/pages/workfile.h"

namespace {

// The text with every "@COEF(k)" read as "@COEF(k - shift)": a VAR's
// equation numbers its coefficients over the whole VAR, its own vector
// from 1.
std::string RenumberedCoefficients(const std::string& text, int shift) {
    // With a shift of 3, "@COEF(4)*X" becomes "@COEF(1)*X".
    std::string result;
    size_t at = 0;
    for (;;) {
        const size_t found = text.find("@COEF(", at);
        if (found == std::string::npos) break;
        const size_t digits = found + 6;
        const size_t close = text.find(')', digits);
        if (close == std::string::npos) break;
        // Copies up to and including the opening bracket, then the new number. Going on from the
        // closing bracket skips the old digits.
        result += text.substr(at, digits - at);
        result += std::to_string(std::atoi(text.c_str() + digits) - shift);
        at = close;
    }
    return result + text.substr(at);
}

// Assignments whose target is the equation's variable; an expression of
// the variable on the left is solved for it; missing names become
// variables (their page series are made only for the compile).
constexpr int kAssignmentFlags =
    kCompileAssignment | kCompileImplicitForms | kCompileNormalise | kCompileCreateFirstSeries | kCompileCreateAllSeries;
// Without the assignment flags the text compiles as a plain expression, with no target to solve
// for.
constexpr int kExpressionFlags = kCompileCreateAllSeries;

// Links nest (a model linking a model); a model reached again this deep
// links itself.
int& LinkDepth() {
    // One counter serves all models, because the nesting runs through different Model objects.
    static int depth = 0;
    return depth;
}
constexpr int kLinkDepthLimit = 16;

// A null text gives no lines. "\r" is dropped, so both "\r\n" and "\n" end a line; inner blank
// lines are kept, and a final line end adds no empty line.
std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line.push_back(*p);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Splits at blanks outside quotes and brackets, so `X(1 2) "a b"` gives two words. Quotes and
// brackets stay in the words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        size_t end = at;
        int depth = 0;
        bool quoted = false;
        while (end < text.size()) {
            const char c = text[end];
            if (c == '"') quoted = !quoted;
            else if (!quoted && c == '(') ++depth;
            else if (!quoted && c == ')') --depth;
            else if (!quoted && depth <= 0 && (c == ' ' || c == '\t')) break;
            ++end;
        }
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// An "@" opens a comment when nothing, a blank or a control character follows it, which keeps
// "@ADD" and "@IDENTITY" out.
bool IsCommentStart(const std::string& text) {
    if (text.empty()) return false;
    if (text[0] == '\'') return true;
    if (text[0] != '@') return false;
    const signed char next = text.size() > 1 ? static_cast<signed char>(text[1]) : 0;
    return next <= 32;
}

// "*" stands for a run of characters, possibly empty, and "?" for exactly one. The comparison is
// case sensitive, so both sides must come in upper case, as NameList delivers its words.
bool WildcardMatch(const char* pattern, const char* text) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*') return WildcardMatch(pattern + 1, text) || (*text && WildcardMatch(pattern, text + 1));
    if (*text && (*pattern == '?' || *pattern == *text)) return WildcardMatch(pattern + 1, text + 1);
    return false;
}

// The override words of a scenario without their bracketed groups.
std::vector<std::string> NameList(const std::string& text) {
    std::vector<std::string> names;
    for (std::string word : Words(UpperAscii(text))) {
        // "X(1 2)" is reduced to "X". A word that starts with a bracket becomes empty and is
        // dropped.
        const size_t bracket = word.find('(');
        if (bracket != std::string::npos) word.resize(bracket);
        if (!word.empty()) names.push_back(word);
    }
    return names;
}

bool InList(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& word : list)
        if (WildcardMatch(word.c_str(), name.c_str())) return true;
    return false;
}

// The equations of an estimated pool with @COEF(k) references in place of
// the values (the pool's own specification text writes the values), so
// that the link evaluates the exact estimates and may redraw them. Empty,
// with the error pending, when the pool is not estimated or its
// specification does not prepare.
std::string PoolModelFormText(Pool& pool) {
    if (ErrorPending() || !pool.CanMakeModel()) return std::string();
    PoolHandler handler(pool, true);
    if (!handler.PrepareSpecification()) return std::string();
    std::string text = handler.BuildEquationsText(2, false);
    // A text begun before an error must not pass for a full specification, as the caller tests for
    // empty.
    if (ErrorPending()) text.clear();
    return text;
}

void RemoveFromPage(nobject* made) {
    viewObject* page = GetCurrentPage();
    // The object is deleted once the page has given it up. If the page does not release it, it is
    // left alone.
    if (page && RemovePageObject(page, made)) delete made;
}

// Fifteen digits keep 0.1 as "0.1" in the source text. A missing value is written as the word NA,
// which ApplyInnovLine reads back.
std::string FormatG15(double value) {
    if (IsMissing(value)) return "NA";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

// Finds a variable by its upper-case name or makes it. The variables vector owns the object and
// variableIndex_ points to it, so an entry must enter or leave both together. A name that fails
// the check gives null.
ModSeries* Model::ResolveVariable(const std::string& written) {
    if (ErrorPending()) return nullptr;
    const std::string name = UpperAscii(written);
    if (ModSeries* found = FindVariable(name)) return found;
    if (CheckObjectName(name.c_str(), true) != 0) return nullptr;
    variables.push_back(std::make_unique<ModSeries>(this, name));
    variableIndex_[name] = variables.back().get();
    return variables.back().get();
}

// Compiles a text into the formula and maps its series slots to the model's variables. With
// factorOf, the formula is tied to that equation and takes its add factor of type 1 or 2. On
// failure the error is pending and the formula has no equation, which callers test for.
bool Model::CompileFormula(ModFormula& formula, const std::string& text, bool assignment,
                           const ModEquation* factorOf) {
    if (ErrorPending()) return false;
    formula.equation = std::make_unique<RPNequation>();
    formula.slotVariables.clear();
    formula.prepared = false;
    formula.addFactor = nullptr;
    formula.addFactorKind = 0;
    const bool withFactor = factorOf && factorOf->addFactor && factorOf->endogenous &&
                            (factorOf->addFactorType == 1 || factorOf->addFactorType == 2);
    RPNequation& equation = *formula.equation;
    const int flags = (assignment ? kAssignmentFlags : kExpressionFlags) | (withFactor ? kCompileAddFactor : 0);
    equation.text = vstring(text.c_str());
    equation.compileFlags = flags;
    std::vector<nobject*> made;
    {
        RPNCompiler compiler(equation, flags);
        compiler.Run();
        // The lists are taken while the compiler still exists. They name the series made on the
        // page for unknown names, which have to leave it again below.
        made = compiler.CreatedSeries();
        if (nobject* target = compiler.CreatedTarget()) made.push_back(target);
    }
    if (!ErrorPending() && withFactor) {
        // The variable the factor shifts, as this compile resolved it.
        nobject* variable = nullptr;
        for (const SeriesSlot& slot : equation.series)
            if (slot.object && slot.lag == 0 && EqualsNoCase(slot.object->GetNameChars(), factorOf->endogenous->name))
                variable = slot.object;
        // A factor needs an unlagged slot of the endogenous variable to act on, so the compile
        // fails when the equation has none.
        if (!variable) {
            SetErrorWithChars(kErrorNotModelVariable, factorOf->endogenous->name.c_str(), "");
        } else {
            equation.SetOwnImplicitForm(!assignment);
            equation.MarkAddFactor(variable, false);
            formula.addFactor = factorOf->addFactor;
            formula.addFactorKind = factorOf->addFactorType;
        }
    }
    // The formulas of an equation answer the model-node questions from it.
    if (factorOf) equation.modelNode = &factorOf->node;
    if (!ErrorPending()) FusePeephole(equation);
    // The page's zero series fills a slot without being a variable, so it is told apart by its
    // address.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const series* zero = page ? page->GetZeroSeries(false) : nullptr;
    if (!ErrorPending()) {
        for (SeriesSlot& slot : equation.series) {
            ModSeries* variable = nullptr;
            // Slots holding the zero series, an operand or something other than a series get a
            // null variable and keep their object.
            if (slot.object && slot.object != zero && slot.object->IsSeries() && !slot.operand) {
                // A name of another page would read data the model never
                // binds: refused, never taken as the current page's series.
                if (std::strstr(slot.text.c_str(), "::")) {
                    SetErrorWithChars(kErrorIllegalName, slot.text.c_str(), "");
                    break;
                }
                variable = ResolveVariable(slot.object->GetNameChars());
                if (!variable) break;
            }
            // One push for each slot, null included, keeps slotVariables[i] in step with
            // equation.series[i]. The breaks above leave an error pending, and the shortened list
            // is then cleared below.
            formula.slotVariables.push_back(variable);
        }
    }
    // The series made for missing names leave the page again; the slots of
    // variables are bound to their scenario's series before each use.
    for (size_t i = 0; i < formula.slotVariables.size(); ++i)
        if (formula.slotVariables[i]) equation.series[i].object = nullptr;
    // Comes after the names were read from the slot objects and after the variables' slots dropped
    // their pointers. It also comes before the error check, so a failed compile takes its series
    // off the page too.
    for (nobject* series : made) RemoveFromPage(series);
    if (ErrorPending()) {
        formula.equation.reset();
        formula.slotVariables.clear();
        return false;
    }
    return true;
}

void Model::ResetVariables() {
    for (auto& variable : variables) variable->Reset();
}

// Adds one line as an entry and classifies it at once. A position that is negative or past the end
// appends. The returned value is the place after the requested one, or the position unchanged when
// an error or a user break stops it.
int Model::InsertSourceLine(const std::string& text, int position) {
    if (ErrorPending()) return position;
    if (compiling_ && PumpMessages() == kErrorUserBreak) return position;
    auto entry = std::make_unique<ModNode>();
    entry->text = text;
    // The pointer is taken before the move. The node lives on the heap, so it stays valid when the
    // vector grows or shifts.
    ModNode* made = entry.get();
    if (position < 0 || position > static_cast<int>(entries.size())) position = static_cast<int>(entries.size());
    entries.insert(entries.begin() + position, std::move(entry));
    // The entry has to be in the list by now, because ExpandLink searches the list for older
    // copies of the link and for the entry's own place.
    ClassifyEntry(*made);
    return position + 1;
}

// Also runs again on entries that failed before, so the old equations and message are dropped
// first. ADD and INNOV lines are just marked here; FinishCompile applies them, when variables
// defined further down are known as well.
void Model::ClassifyEntry(ModNode& entry) {
    entry.text = TrimmedBlanks(entry.text, " \t");
    // Both comment forms are stored with an apostrophe, which is the sole form tested below and
    // written back to the source.
    if (IsCommentStart(entry.text) && entry.text[0] == '@') entry.text[0] = '\'';
    entry.equations.clear();
    entry.errorMessage.clear();
    if (!entry.text.empty() && entry.text[0] == '\'') {
        entry.kind = kModComment;
    } else if (!entry.text.empty() && entry.text[0] == ':') {
        ExpandLink(entry);
    } else if (StartsWithNoCase(entry.text, "@ADD")) {
        entry.text = UpperAsciiOutsideQuotes(entry.text);
        entry.kind = kModAddLine;
    } else if (StartsWithNoCase(entry.text, "@INNOV")) {
        entry.text = UpperAsciiOutsideQuotes(entry.text);
        entry.kind = kModInnovLine;
    } else {
        CompileInlineEquation(entry);
    }
}

void Model::CompileInlineEquation(ModNode& entry) {
    bool identity = false;
    std::string text = entry.text;
    // The prefix with its blank is 10 characters long. It is cut from the stored text and kept as
    // the identity flag, from which WriteSource puts it back.
    if (text.size() >= 10 && StartsWithNoCase(text, "@IDENTITY ")) {
        text = TrimmedBlanks(text.substr(10), " \t");
        identity = true;
    }
    entry.text = text;
    entry.kind = kModInline;
    entry.linkName.clear();
    if (compiling_) ++progress_;
    auto equation = std::make_unique<ModEquation>(&entry);
    ModEquation& made = *equation;
    entry.equations.push_back(std::move(equation));
    // The equation compiles in upper case, while entry.text keeps the user's spelling and the ARMA
    // bracket for the source.
    made.text = UpperAsciiOutsideQuotes(text);
    made.identity = identity ? 1 : 0;
    // The bracket must go first, since the formula is compiled from the structural part alone. If
    // the bracket is faulty the formula stays empty, and the pending error ends up in the entry.
    if (SplitArmaBracket(made.text, made.arma)) CompileFormula(made.formula, made.text, true);
    if (made.formula.equation) made.formula.equation->modelNode = &made.node;
    CheckEndogenous(entry);
    MarkEntryError(entry);
}

// Turns ":name" into equations copied from the object's estimates. Each kind of object fills
// lines, with coefficients, factor, scale and stamp where it has them, and one loop at the end
// builds the equations. An object without usable lines becomes an error entry.
void Model::ExpandLink(ModNode& entry) {
    // ":eq1 + eq1_a" is read as the link "eq1" with the add factor "EQ1_A".
    std::string name = TrimmedBlanks(entry.text.substr(1), " \t"), addFactor;
    const size_t plus = name.find('+');
    if (plus != std::string::npos) {
        addFactor = UpperAscii(TrimmedBlanks(name.substr(plus + 1), " \t"));
        name = TrimmedBlanks(name.substr(0, plus), " \t");
    }
    // The normal form lets ": eq1" and ":EQ1" be recognised as the same link by the comparison
    // below.
    entry.text = ":" + name;
    entry.linkName = name;
    // The same object is linked once: the later line wins.
    for (size_t i = 0; i < entries.size();) {
        if (entries[i].get() != &entry && EqualsNoCase(entries[i]->text, entry.text)) {
            // Its variables stop naming its equations before they go.
            entries[i]->ReleaseVariables();
            entries.erase(entries.begin() + static_cast<long>(i));
            // The next entry has moved into place i, so i must not advance.
            continue;
        }
        ++i;
    }
    const std::string upper = UpperAscii(name);
    nobject* found = FindPageObject(upper.c_str(), 0);
    if (!found) {
        SetErrorWithChars(kErrorNotDefined, upper.c_str(), "");
        MarkEntryError(entry);
        return;
    }
    // The object's type code serves as the entry's kind, which is why the link kinds can be tested
    // against it later.
    entry.kind = found->GetTypeCode();
    if (!IsModelLinkType(entry.kind)) return;  // no specification: an entry without equations
    if (entry.kind == kModLinkModel) {
        if (Model* other = dynamic_cast<Model*>(found)) CopyLinkedModel(entry, *other);
        return;
    }
    std::vector<std::string> lines;
    std::vector<double> coefficients, factor;
    // A VAR lends each equation its own row of coefficients, with that
    // equation's coefficient covariance; its lines read them as @COEF(1)
    // ... @COEF(k).
    std::vector<std::vector<double>> rowCoefficients, rowFactors;
    std::vector<double> rowScales;
    long stamp = 0;
    double scale = NA;
    if (auto* var = dynamic_cast<VAR*>(found)) {
        const std::vector<std::string> texts = var->SubstitutedEquations(true);
        const int k = var->ncoef;
        // Two texts belong to one equation and the first of them is used, so i = 4 is equation e =
        // 2.
        for (size_t i = 0; i < texts.size() && !ErrorPending(); i += 2) {
            const int e = static_cast<int>(i / 2);
            std::unique_ptr<SimulationCoef> values(var->MakeSimulationCoefficients(e));
            if (!values || values->GetLength() != k) {
                // Without its row the equation would read no values: the
                // VAR's error stands, or, without one, nothing is linked.
                if (!ErrorPending()) SetErrorWithChars(kErrorNoEquationsFound, "", upper.c_str());
                break;
            }
            // With k = 3, equation 1 reads @COEF(4) to @COEF(6) in the VAR's numbering. A shift of
            // 3 makes them 1 to 3, matching its own row.
            lines.push_back(RenumberedCoefficients(texts[i], e * k));
            rowCoefficients.emplace_back(values->Data(), values->Data() + values->GetLength());
            rowFactors.push_back(values->Factor());
            rowScales.push_back(var->GetInnovationScale(e));
        }
    } else if (auto* system = dynamic_cast<System*>(found)) {
        // The equations share the system's one coefficient vector, as
        // @COEF(i), drawn from its coefficient covariance.
        std::unique_ptr<vstring> specification(system->GetIndexedSpecificationText());
        if (specification)
            for (const std::string& line : SplitLines(specification->c_str()))
                if (!TrimmedBlanks(line).empty()) lines.push_back(TrimmedBlanks(line));
        const SystemResults& results = system->results;
        const int k = results.coefCount;
        // Estimates are taken when their number agrees with the count. The covariance is checked
        // separately, so without it the equations still get their values but no factor for draws.
        if (!ErrorPending() && k > 0 && static_cast<int>(results.coefValues.size()) == k) {
            coefficients = results.coefValues;
            if (static_cast<int>(results.coefCovariance.size()) == k * k) {
                PackedSymMatrix packed;
                if (packed.Allocate(k)) {
                    // The covariance is stored by rows, element (r, c) at r * k + c. The packed
                    // matrix takes the lower triangle, which is enough for a symmetric matrix.
                    for (int r = 0; r < k; ++r)
                        for (int c = 0; c <= r; ++c)
                            packed(r, c) = results.coefCovariance[static_cast<size_t>(r) * k + c];
                    SimulationCoef values(k);
                    values.SetCovariance(coefficients, &packed);
                    factor = values.Factor();
                }
            }
        }
        // Scale i goes to line i, so the lines must keep the order of the system's equations.
        for (size_t i = 0; i < lines.size(); ++i) rowScales.push_back(system->GetInnovationScale(static_cast<int>(i)));
        stamp = static_cast<long>(results.estimationTime);
    } else if (auto* pool = dynamic_cast<Pool*>(found)) {
        // One equation per cross-section (and the period effect line), all
        // reading the one estimate through @COEF references, so the values
        // enter exactly and a coefficient draw moves every cross-section.
        const std::string specification = PoolModelFormText(*pool);
        // An unestimated pool gives an empty text and so no lines, which is reported below as an
        // object without equations.
        if (!specification.empty()) {
            for (const std::string& line : SplitLines(specification.c_str()))
                if (!TrimmedBlanks(line).empty()) lines.push_back(TrimmedBlanks(line));
            std::unique_ptr<SimulationCoef> values(pool->MakeSimulationCoefficients());
            if (values) {
                for (int i = 0; i < values->GetLength(); ++i) coefficients.push_back(values->Data()[i]);
                factor = values->Factor();
            }
            stamp = static_cast<long>(pool->GetEstimationTime());
            scale = pool->GetInnovationScale();
        }
    } else if (auto* linked = dynamic_cast<Equation*>(found)) {
        // The estimates enter exactly, as the formula's @COEF values.
        if (linked->CanMakeModel()) {
            lines.push_back(linked->ForecastingText(false, true));
            std::unique_ptr<SimulationCoef> values(linked->MakeSimulationCoefficients());
            if (values) {
                for (int i = 0; i < values->GetLength(); ++i) coefficients.push_back(values->Data()[i]);
                factor = values->Factor();
            }
            stamp = static_cast<long>(linked->GetEstimationTime());
            scale = linked->GetInnovationScale();
        }
    } else if (dynamic_cast<StateSpace*>(found) || dynamic_cast<MLEobject*>(found)) {
        // A state-space or likelihood object's formulas read its estimates
        // as @COEF(i), drawn from its coefficient covariance as an
        // equation's are.
        auto* space = dynamic_cast<StateSpace*>(found);
        auto* likelihood = dynamic_cast<MLEobject*>(found);
        std::unique_ptr<vstring> specification(space ? space->GetIndexedSpecificationText()
                                                     : likelihood->GetIndexedSpecificationText());
        if (specification)
            for (const std::string& line : SplitLines(specification->c_str()))
                if (!TrimmedBlanks(line).empty()) lines.push_back(TrimmedBlanks(line));
        std::unique_ptr<SimulationCoef> values(space ? space->MakeSimulationCoefficients()
                                                     : likelihood->MakeSimulationCoefficients());
        if (!ErrorPending() && values) {
            for (int i = 0; i < values->GetLength(); ++i) coefficients.push_back(values->Data()[i]);
            factor = values->Factor();
        }
        stamp = static_cast<long>(space ? space->estimationTime : likelihood->estimationTime);
    } else {
        // Other objects give their specification as text. No coefficient values come with it, so
        // the scale stays NA and the stamp 0.
        std::unique_ptr<vstring> specification(found->GetSpecificationText());
        if (specification)
            for (const std::string& line : SplitLines(specification->c_str()))
                if (!TrimmedBlanks(line).empty()) lines.push_back(TrimmedBlanks(line));
    }
    // Set when nothing else is pending, so a more exact error from the object is kept.
    if (!ErrorPending() && (lines.empty() || lines[0].empty())) SetErrorWithChars(kErrorNoEquationsFound, "", upper.c_str());
    // Stops at the first line that fails. MarkEntryError then drops the equations built so far, so
    // a link is taken whole or not at all.
    for (size_t i = 0; i < lines.size() && !ErrorPending(); ++i) {
        auto equation = std::make_unique<ModEquation>(&entry);
        ModEquation& made = *equation;
        entry.equations.push_back(std::move(equation));
        made.sourceName = upper;
        made.sourceType = entry.kind;
        made.estimationTime = stamp;
        // Both scales start equal. An INNOV line changes the first alone, and WriteSource writes
        // such a line when the two differ.
        made.innovationScale = made.estimatedInnovationScale = scale;
        made.coefficients = coefficients;
        made.coefficientFactor = factor;
        // A VAR's own row replaces the shared vector, which is empty for a VAR.
        if (i < rowCoefficients.size()) {
            made.coefficientSet = static_cast<int>(i);
            made.coefficients = rowCoefficients[i];
            made.coefficientFactor = rowFactors[i];
        }
        if (i < rowScales.size()) made.innovationScale = made.estimatedInnovationScale = rowScales[i];
        made.text = UpperAsciiOutsideQuotes(lines[i]);
        if (compiling_) ++progress_;
        if (SplitArmaBracket(made.text, made.arma) && CompileFormula(made.formula, made.text, true)) {
            made.formula.equation->modelNode = &made.node;
            // Fills the formula's @COEF values as far as both sides reach. Coefficients that occur
            // just in the ARMA bracket may lie beyond the formula's table; they are read from
            // made.coefficients.
            ScalarTable& values = made.formula.equation->scalarValues;
            for (size_t k = 0; k < values.size() && k < made.coefficients.size(); ++k) values[k] = made.coefficients[k];
        }
    }
    CheckEndogenous(entry);
    if (MarkEntryError(entry)) return;
    // The factor named after the plus is turned into an ADD line right behind the link, so it
    // passes through the same checks as one written by hand. This applies to linked equations that
    // have an endogenous variable.
    if (entry.kind == kModLinkEquation && !addFactor.empty() && !entry.equations.empty() &&
        entry.equations[0]->endogenous) {
        // The place is searched for because removing older copies of the link may have moved the
        // entry.
        const int at = static_cast<int>(std::find_if(entries.begin(), entries.end(),
                                                     [&](const auto& e) { return e.get() == &entry; }) -
                                        entries.begin());
        InsertSourceLine("@ADD " + entry.equations[0]->endogenous->name + " " + addFactor, at + 1);
    }
}

// Copies the other model's compiled equations into this entry and compiles them again here, since
// variables belong to one model and the source's slots point to its own.
void Model::CopyLinkedModel(ModNode& entry, Model& other) {
    if (LinkDepth() >= kLinkDepthLimit || &other == this) {
        SetErrorWithChars(kErrorModelHasErrors, "", entry.linkName.c_str());
        MarkEntryError(entry);
        return;
    }
    // EnsureCompiled may expand links of the other model and come back here, so the depth is
    // raised around that call alone.
    ++LinkDepth();
    const bool wasCompiled = other.IsCompiled();
    const bool ready = other.EnsureCompiled();
    --LinkDepth();
    if (ready) {
        for (int i = 0; i < other.CompiledCount() && !ErrorPending(); ++i) {
            const ModEquation& source = *other.CompiledEquation(i);
            auto equation = std::make_unique<ModEquation>(&entry);
            ModEquation& made = *equation;
            entry.equations.push_back(std::move(equation));
            // The source's text has already lost its ARMA bracket, so the terms are copied
            // separately.
            made.text = source.text;
            if (source.arma) made.arma = std::make_unique<ModArmaTerms>(*source.arma);
            // The source's coefficient storage comes along, so that the
            // copies draw as the source's equations would.
            made.coefficients = source.coefficients;
            made.coefficientFactor = source.coefficientFactor;
            made.coefficientSet = source.coefficientSet;
            made.estimationTime = source.estimationTime;
            made.identity = source.identity;
            made.sourceType = source.sourceType;
            made.sourceName = source.sourceName;
            made.innovationScale = source.innovationScale;
            made.estimatedInnovationScale = source.estimatedInnovationScale;
            if (CompileFormula(made.formula, made.text, true)) {
                made.formula.equation->modelNode = &made.node;
                ScalarTable& values = made.formula.equation->scalarValues;
                for (size_t k = 0; k < values.size() && k < made.coefficients.size(); ++k)
                    values[k] = made.coefficients[k];
            }
        }
    }
    CheckEndogenous(entry);
    MarkEntryError(entry);
    // A model compiled just for this copy goes back to its uncompiled state. A user break may
    // still be pending here, as MarkEntryError sets it again during a compile.
    if (!wasCompiled) {
        SavedError kept;
        other.Invalidate();
    }
}

// Takes the variable in each formula's first slot as the one the equation solves for. It is
// claimed at once, so a later equation for the same variable fails on its own line. The first
// problem ends the check with the error pending.
void Model::CheckEndogenous(ModNode& entry) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const series* zero = page ? page->GetZeroSeries(false) : nullptr;
    for (auto& equation : entry.equations) {
        if (ErrorPending()) return;
        RPNequation* formula = equation->formula.equation.get();
        // A formula that failed to compile has its own error to report.
        if (!formula) return;
        if (formula->series.empty()) {
            SetError(kErrorNoEndogenousVariable);
            return;
        }
        ModSeries* variable = equation->formula.slotVariables.empty() ? nullptr : equation->formula.slotVariables[0];
        if (!variable) {
            // The page's zero series stands first in an implicit form.
            const nobject* first = formula->series[0].object;
            SetError(first == zero || first == nullptr ? kErrorNoEndogenousVariable : kErrorInvalidEndogenous);
            if (first && first != zero) SetError(kErrorInvalidEndogenous);
            return;
        }
        // The claim of the earlier equation stands. This equation's endogenous is not set yet, so
        // MarkEntryError will not release a variable that belongs to another.
        if (variable->kind == kModEndogenous) {
            SetErrorWithChars(kErrorEndogenousTwice, variable->name.c_str(), "");
            return;
        }
        // "Y(-1) = X" names a past value, and a solve has to determine Y in the current period.
        if (formula->series[0].lag != 0) {
            SetErrorWithChars(kErrorEndogenousLagged, variable->name.c_str(), "");
            return;
        }
        equation->endogenous = variable;
        variable->kind = kModEndogenous;
        variable->equation = equation.get();
    }
    if (!ErrorPending()) entry.BuildDisplayText();
}

// Moves a pending error into the entry, so that one bad line does not stop the others. Returns
// true if there was one, and the entry then has no equations left.
bool Model::MarkEntryError(ModNode& entry) {
    if (!ErrorPending()) return false;
    // Code and message are read before ClearError.
    const int code = ErrorCode();
    entry.errorMessage = GetErrorMessage().c_str();
    ClearError();
    entry.kind = kModError;
    for (auto& equation : entry.equations)
        if (equation->endogenous && equation->endogenous->equation == equation.get()) {
            // The variables are freed before the equations are destroyed, as they would otherwise
            // point to deleted objects. Another equation may then claim them.
            equation->endogenous->kind = kModUnclassified;
            equation->endogenous->equation = nullptr;
        }
    entry.equations.clear();
    // A user break is meant for the whole compile, so it is set again for the loop in
    // CompileSource to see.
    if (code == kErrorUserBreak && compiling_) SetError(kErrorUserBreak);
    return true;
}

void ModNode::ReleaseVariables() {
    // Variables claimed by another equation are left as they are, and add factors are released
    // along with endogenous variables.
    for (auto& equation : equations)
        for (ModSeries* variable : {equation->endogenous, equation->addFactor})
            if (variable && variable->equation == equation.get()) {
                variable->kind = kModUnclassified;
                variable->equation = nullptr;
            }
}

// Lists each variable once, the endogenous ones on the left. An equation for Y that reads X and
// Y(-1) shows "y  =  F( x )".
void ModNode::BuildDisplayText() {
    std::string left, right;
    std::vector<const ModSeries*> seen;
    for (const auto& equation : equations)
        if (equation->endogenous) {
            if (!left.empty()) left += ", ";
            left += equation->endogenous->name;
            seen.push_back(equation->endogenous);
        }
    for (const auto& equation : equations)
        for (const ModSeries* variable : equation->formula.slotVariables) {
            if (!variable || std::find(seen.begin(), seen.end(), variable) != seen.end()) continue;
            seen.push_back(variable);
            if (!right.empty()) right += ", ";
            right += variable->name;
        }
    displayText = LowerAscii(left);
    if (!right.empty()) displayText += "  =  F( " + LowerAscii(right) + " )";
}

void Model::CompileSource() {
    if (ErrorPending()) return;
    // Messages are pumped at every line: an activated window must not make
    // another page current while names are being looked up.
    WorkfileSwitchLockScope lock;
    // A compiled model may have been changed through its entries, so the text is regenerated from
    // them before they are thrown away.
    if (compiled_) {
        SetText(WriteSource().c_str());
        if (ErrorPending()) return;
    }
    compiling_ = 1;
    compiled_ = 0;
    // equations_ points into the entries, so it is emptied before they go.
    equations_.clear();
    entries.clear();
    ResetVariables();
    block_.reset();
    const std::vector<std::string> lines = SplitLines(Text());
    progress_ = 1;
    bool afterComment = false;
    for (size_t i = 0; i < lines.size() && !ErrorPending(); ++i) {
        const std::string line = TrimmedBlanks(lines[i], " \t");
        if (line.empty()) {
            // Blank lines between two comments stand as one empty comment.
            if (afterComment) {
                // A run of blank lines counts as one, whatever its length. If something other than
                // a comment follows, the blanks leave no entry.
                size_t next = i + 1;
                while (next < lines.size() && TrimmedBlanks(lines[next], " \t").empty()) ++next;
                if (next < lines.size() && IsCommentStart(TrimmedBlanks(lines[next], " \t"))) InsertSourceLine("'", -1);
                // The loop's own step then lands on the line at next.
                i = next - 1;
                afterComment = false;
            }
            continue;
        }
        if (IsKeywordLine(line)) {
            // Applied, never an entry; one that fails stays as an error
            // entry (a user break stops the compile).
            ApplyKeywordLine(line);
            // Code 1 moves on to the loop's own test, which ends the compile. With other errors
            // the line is entered like an ordinary one, so that its failure shows at its place.
            if (ErrorCode() == 1 || !ErrorPending()) continue;
            ClearError();
        }
        InsertSourceLine(line, -1);
        afterComment = IsCommentStart(line);
    }
    progress_ = 0;
    compiling_ = 0;
    if (ErrorPending()) {
        // Must be 0 before Invalidate, which would otherwise overwrite the user's text with the
        // half-built entries.
        compiled_ = 0;
        SavedError kept;
        Invalidate();
        return;
    }
    FinishCompile(false);
}

// Compiling can succeed with error entries, which keep their messages. Such a model is refused
// here with a general error, so callers that need to use its equations get false.
bool Model::EnsureCompiled() {
    if (ErrorPending()) return false;
    if (!compiled_) CompileSource();
    if (ErrorPending()) return false;
    for (const auto& entry : entries)
        if (entry->kind == kModError) {
            SetError(kErrorModelHasErrors);
            return false;
        }
    return true;
}

// Words are the keyword, the variable and the value, as in "@INNOV Y 0.5". The meaning of the
// value depends on the variable's kind, so kinds must be settled before this runs.
void Model::ApplyInnovLine(ModNode& entry) {
    const std::vector<std::string> words = Words(entry.text);
    if (words.size() < 3) {
        SetError(kErrorIllegalInnov);
        return;
    }
    ModSeries* variable = FindVariable(words[1]);
    if (!variable) {
        SetErrorWithChars(kErrorNotDefined, words[1].c_str(), "");
        return;
    }
    const std::string& value = words[2];
    if (variable->kind == kModExogenous) {
        // For an exogenous variable the text is stored as it stands, and IDENTITY removes it.
        variable->innovationText = value == "IDENTITY" ? std::string() : value;
    } else if (variable->kind == kModEndogenous && variable->equation) {
        if (value == "IDENTITY") {
            variable->equation->identity = 1;
        } else if (value == "NA") {
            variable->equation->innovationScale = NA;
        } else {
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // The whole word must be a number. A negative one leaves the scale unchanged.
            if (!end || *end) SetErrorWithChars(kErrorNonNumericArgument, value.c_str(), "");
            else if (number >= 0) variable->equation->innovationScale = number;
        }
    } else {
        SetErrorWithChars(kErrorNotEndogenous, variable->name.c_str(), "");
    }
}

void Model::ApplyAddLine(ModNode& entry) {
    // Skips the 4 characters of "@ADD". "@ADD(V) Y Y_A" gives type 2, "(N)" type 0 and no mark
    // type 1.
    std::string rest = TrimmedBlanks(entry.text.substr(4), " \t");
    int type = 1;
    if (StartsWithNoCase(rest, "(V)")) type = 2, rest = rest.substr(3);
    else if (StartsWithNoCase(rest, "(N)")) type = 0, rest = rest.substr(3);
    const std::vector<std::string> words = Words(rest);
    if (words.size() < 2) {
        SetError(kErrorIllegalAddFactor);
        return;
    }
    ModSeries* endogenous = FindVariable(words[0]);
    if (!endogenous) {
        SetErrorWithChars(kErrorNotDefined, UpperAscii(words[0]).c_str(), "");
        return;
    }
    if (endogenous->kind != kModEndogenous || !endogenous->equation) {
        SetErrorWithChars(kErrorNotEndogenous, UpperAscii(words[0]).c_str(), "");
        return;
    }
    // The factor may be a name no equation mentions, so it is made if needed.
    ModSeries* factor = ResolveVariable(words[1]);
    if (!factor) return;
    ModEquation& equation = *endogenous->equation;
    // A repeated line for the same pair is accepted and changes nothing, its type included.
    if (factor->kind == kModAddFactor && factor->equation == &equation) return;
    // A variable that already has a role in an equation cannot become a factor as well.
    if (factor->kind != kModUnclassified) {
        SetErrorWithChars(kErrorAddFactorAndVariable, factor->name.c_str(), "");
        return;
    }
    if (equation.addFactor) {
        SetErrorWithChars(kErrorMultipleAddFactors, "", ("for " + endogenous->name).c_str());
        return;
    }
    // The kind also keeps the factor from being removed with the unclassified variables in
    // FinishCompile.
    factor->kind = kModAddFactor;
    factor->equation = &equation;
    factor->AddDependent(endogenous);
    equation.addFactor = factor;
    equation.addFactorType = type;
}

// Rebuilds what depends on the entries as a whole, in a fixed order: endogenous variables,
// offsets, add and innovation lines, recompiles for factors and ARMA terms, the equation array,
// and then flags. With retry, failed entries are classified again first.
void Model::FinishCompile(bool retry) {
    if (retry)
        for (auto& entry : entries)
            if (entry->kind == kModError) ClassifyEntry(*entry);
    // The claims made line by line are wiped and made again in entry order, so that kinds and
    // spans rest on the present entries alone.
    ResetVariables();
    // Endogenous variables, each solved by one equation.
    long count = 0;
    for (auto& entry : entries) {
        // Remembers this entry's claims, so that an error in its third equation can also undo the
        // first two.
        std::vector<ModSeries*> assigned;
        for (auto& equation : entry->equations) {
            ModSeries* variable = equation->endogenous;
            if (!variable) continue;
            if (variable->kind == kModEndogenous) {
                SetErrorWithChars(kErrorEndogenousTwice, variable->name.c_str(), "");
            } else if (++count > kMaxModelEquations) {
                SetError(kErrorTooManyModelEquations);
            } else {
                variable->kind = kModEndogenous;
                variable->equation = equation.get();
                assigned.push_back(variable);
                continue;
            }
            break;
        }
        if (ErrorPending()) {
            for (ModSeries* variable : assigned) {
                variable->kind = kModUnclassified;
                variable->equation = nullptr;
            }
            // The claims were undone just above, and a variable held by another entry keeps its
            // owner.
            for (auto& equation : entry->equations) equation->endogenous = nullptr;
            MarkEntryError(*entry);
        }
    }
    // Offsets, exogenous variables and dependents.
    lowestOffset = highestOffset = highestEndogenousLead_ = 0;
    for (auto& entry : entries)
        for (auto& equation : entry->equations) {
            const RPNequation* formula = equation->formula.equation.get();
            if (!formula) continue;
            const std::vector<ModSeries*>& slots = equation->formula.slotVariables;
            // Slot 0 is the variable being solved for and has lag 0, so the spans are taken from
            // the slots after it.
            for (size_t k = 1; k < slots.size(); ++k) {
                ModSeries* variable = slots[k];
                if (!variable) continue;
                const int d = formula->series[k].lag;
                // Lags are negative. X(-3) sets X's lagSpan to -3 and pulls lowestOffset down to
                // at least -3; a lead raises the other pair in the same way.
                if (d < variable->lagSpan) {
                    variable->lagSpan = d;
                    lowestOffset = std::min(lowestOffset, d);
                }
                if (d > variable->leadSpan) {
                    variable->leadSpan = d;
                    highestOffset = std::max(highestOffset, d);
                    if (variable->kind == kModEndogenous) highestEndogenousLead_ = std::max(highestEndogenousLead_, d);
                }
                // Endogenous variables were all marked in the pass above, so whatever is still
                // unclassified here is given from outside.
                if (variable->kind == kModUnclassified) variable->kind = kModExogenous;
                if (equation->endogenous) variable->AddDependent(equation->endogenous);
            }
        }
    // A variable's lead found before it was known endogenous still counts.
    for (const auto& variable : variables)
        if (variable->kind == kModEndogenous)
            highestEndogenousLead_ = std::max(highestEndogenousLead_, variable->leadSpan);
    // Add-factor and innovation lines are applied and consumed.
    for (size_t i = 0; i < entries.size();) {
        ModNode& entry = *entries[i];
        if (entry.kind == kModAddLine || entry.kind == kModInnovLine) {
            if (entry.kind == kModAddLine) ApplyAddLine(entry);
            else ApplyInnovLine(entry);
            // A line that fails stays as an error entry with its message. One that worked is
            // erased, as its content now lives in the equation or variable and WriteSource writes
            // it from there.
            if (!MarkEntryError(entry)) {
                entries.erase(entries.begin() + static_cast<long>(i));
                continue;
            }
        } else {
            for (auto& equation : entry.equations)
                if (equation->addFactor) {
                    // ResetVariables took the kind from factors attached earlier. It is restored
                    // here, or they would be removed as unused.
                    equation->addFactor->kind = kModAddFactor;
                    equation->addFactor->equation = equation.get();
                }
        }
        ++i;
    }
    // An applied add factor shifts its equation: compiled again with the
    // factor's instructions (type 1 on the right side, type 2 on the
    // variable).
    for (auto& entry : entries)
        for (auto& equation : entry->equations) {
            equation->solveText.clear();
            if (!equation->addFactor || equation->addFactorType == 0 || !equation->formula.equation) continue;
            ModFormula formula;
            if (!CompileFormula(formula, equation->text, true, equation.get())) {
                MarkEntryError(*entry);
                // MarkEntryError has emptied the list this loop runs over, so going on would use
                // destroyed equations.
                break;
            }
            // The new formula has a table of its own, so the coefficients are loaded again before
            // it replaces the old one.
            ScalarTable& values = formula.equation->scalarValues;
            for (size_t k = 0; k < values.size() && k < equation->coefficients.size(); ++k)
                values[k] = equation->coefficients[k];
            equation->formula = std::move(formula);
            // The implicit form belonged to the replaced formula.
            equation->implicit = ModFormula();
        }
    // An equation with ARMA terms solves its structural formula plus their
    // part of the error, a scalar of its own that the solve sets at every
    // observation it evaluates.
    for (auto& entry : entries)
        for (auto& equation : entry->equations) {
            equation->armaScalar = -1;
            if (!equation->arma || !equation->formula.equation) continue;
            const size_t equals = TopLevelEquals(equation->text);
            if (equals == std::string::npos) continue;
            // Takes the first index past both the coefficients and the formula's own scalars, so
            // the extra scalar collides with neither. With 3 coefficients it is index 3, written
            // @COEF(4).
            const size_t scalar =
                std::max(equation->coefficients.size(), equation->formula.equation->scalarValues.size());
            // The brackets keep the right side together. "Y = A - B" becomes "Y = ( A - B) +
            // @COEF(4)".
            const std::string text = equation->text.substr(0, equals) + "= (" + equation->text.substr(equals + 1) +
                                     ") + @COEF(" + std::to_string(scalar + 1) + ")";
            ModFormula formula;
            // Passing the equation brings its add factor along, which this second compile would
            // otherwise lose.
            if (!CompileFormula(formula, text, true, equation.get())) {
                MarkEntryError(*entry);
                break;
            }
            ScalarTable& values = formula.equation->scalarValues;
            // The table is widened first, because the lines below write up to index scalar whether
            // or not the compile made that many places.
            values.resize(std::max(values.size(), scalar + 1), 0.0);
            for (size_t k = 0; k < equation->coefficients.size(); ++k) values[k] = equation->coefficients[k];
            // The ARMA part is zero until a solve sets it.
            values[scalar] = 0.0;
            equation->formula = std::move(formula);
            equation->implicit = ModFormula();
            equation->solveText = text;
            equation->armaScalar = static_cast<int>(scalar);
        }
    // The compiled equation array.
    equations_.clear();
    errorEntries_ = 0;
    for (auto& entry : entries) {
        if (entry->kind == kModError) ++errorEntries_;
        for (auto& equation : entry->equations) {
            // The index is the position in equations_, and the block analysis uses it as the row
            // number. Error entries have no equations left, so they take no index.
            equation->index = static_cast<int>(equations_.size());
            equations_.push_back(equation.get());
        }
    }
    // Unused variables go.
    for (size_t i = variables.size(); i-- > 0;)
        if (variables[i]->kind == kModUnclassified) {
            // The index entry goes first, as its key is read from the variable. The loop runs
            // backwards, so an erase does not move the variables still to be visited.
            variableIndex_.erase(variables[i]->name);
            variables.erase(variables.begin() + static_cast<long>(i));
        }
    SetEquationFlags();
    if (!ErrorPending()) compiled_ = 1;
    // The block structure rests on equation numbers that may have changed. It is built again when
    // next asked for.
    block_.reset();
}

// Sets the flags that follow from the scenarios and options, without compiling formulas. It begins
// by resetting tracked and traced, so names taken off the lists lose their flags.
void Model::SetEquationFlags() {
    if (ErrorPending()) return;
    const std::vector<std::string> active = NameList(scenarios.active ? scenarios.active->overrides : "");
    // An alternate that is the active scenario itself counts as none, so bit 2 is not set twice
    // over for one scenario.
    const std::vector<std::string> alternate =
        NameList(scenarios.alternate && scenarios.alternate != scenarios.active ? scenarios.alternate->overrides : "");
    for (auto& variable : variables) {
        if (variable->kind == kModEndogenous && variable->equation) {
            variable->equation->tracked = options.trackAll;
            variable->equation->traced = 0;
            variable->overrideBits = 0;
        } else {
            // Bit 1 stands for the active scenario and bit 2 for the alternate, so 3 means both.
            // The lists may hold wildcards here, whereas the traced and tracked lists are looked
            // up by name.
            variable->overrideBits = (InList(active, variable->name) ? 1 : 0) | (InList(alternate, variable->name) ? 2 : 0);
        }
    }
    for (const std::string& name : NameList(options.tracedList))
        if (ModSeries* variable = FindVariable(name); variable && variable->kind == kModEndogenous && variable->equation)
            variable->equation->traced = 1;
    // With trackAll the flag is already set on the endogenous variables above.
    if (!options.trackAll)
        for (const std::string& name : NameList(options.trackedList))
            if (ModSeries* variable = FindVariable(name); variable && variable->kind == kModEndogenous && variable->equation)
                variable->equation->tracked = 1;
}

// Writes the entries back as text that CompileSource can read again. Without a compiled state the
// stored text is the source.
std::string Model::WriteSource() const {
    if (!compiled_) return Text();
    std::string text;
    const ModNode* previous = nullptr;
    for (const auto& entry : entries) {
        // Entries are separated by a blank line, except comments in a row. A blank between
        // comments would come back as an empty comment entry at the next compile.
        if (previous && !(previous->kind == kModComment && entry->kind == kModComment)) text += "\r\n";
        previous = entry.get();
        const bool identity = entry->kind == kModInline && !entry->equations.empty() && entry->equations[0]->identity;
        text += (identity ? "@IDENTITY " : "") + entry->text + "\r\n";
        // For a linked model no ADD lines are written; the link line stands for its equations.
        if (entry->kind != kModLinkModel)
            for (const auto& equation : entry->equations)
                if (equation->addFactor && equation->endogenous)
                    text += std::string("@ADD") + (equation->addFactorType == 2 ? "(V)" : equation->addFactorType == 0 ? "(N)" : "") +
                            " " + equation->endogenous->name + " " + equation->addFactor->name + "\r\n";
        for (const auto& equation : entry->equations) {
            if (!equation->endogenous) continue;
            // An inline identity was written with its prefix above. A linked equation has no such
            // prefix, so an INNOV line carries the flag, and its scale is then not written.
            if (entry->kind != kModInline && equation->identity) {
                text += "@INNOV " + equation->endogenous->name + "  IDENTITY\r\n";
                continue;
            }
            const double a = equation->innovationScale, b = equation->estimatedInnovationScale;
            // Written when the scale differs from the estimated one. Missing values are compared
            // apart from the numbers, so a change from 0.5 to NA is written, and NA on both sides
            // is not.
            if (IsMissing(a) != IsMissing(b) || (!IsMissing(a) && a != b))
                text += "@INNOV " + equation->endogenous->name + "  " + FormatG15(a) + "\r\n";
        }
    }
    for (const auto& variable : variables)
        if (variable->kind == kModExogenous && !variable->innovationText.empty())
            text += "\r\n@INNOV " + variable->name + " " + variable->innovationText + "\r\n";
    return text;
}

// Returns the model to its source text. The entries stay, but the compiled array, the variables'
// roles, the log, the blocks and the trace are cleared.
void Model::Invalidate() {
    // Must come before compiled_ is cleared, since WriteSource returns the old text for an
    // uncompiled model and changes made through the entries would be lost.
    if (compiled_) SetText(WriteSource().c_str());
    compiled_ = 0;
    equations_.clear();
    ResetVariables();
    log.SetText("");
    block_.reset();
    trace.Reset(1, 4);
    trace.SetText(0, 0, "Most recent solve had no traced variables or model has changed since last solve");
}
