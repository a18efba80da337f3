// Formula and database-link series: the dependency specification that
// recomputes a formula series when a source changes, setting, clearing and
// freezing formulas, naming derived series, and fetching database links.
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"
#include "core/text/text_case.h"
#include "data/samples/formula_evaluation_access.h"
#include "data/series/database_link_access.h"
#include "data/series/formula_series.h"
#include "data/series/series.h"

namespace {

// Gives computed series their definitions and keeps them up to date. SetFormula normalises the
// text and passes it to MakeDependencySpec, which creates or reuses a seriesDepSpec; its
// SetSpecification compiles a formula and recomputes the values through EvaluateOwner. Database
// links use the same spec but only store their text there, and their values arrive through
// FetchFromDatabase. Errors travel in one shared pending state, so code that has to carry on after
// a failure clears it first. StartLinkRefresh must run before a load's RefreshLinkOnLoad calls, or
// the previous load's answer still applies; the failures they gather are raised together by
// ReportLinkRefreshFailures.
std::vector<std::string>& RefreshFailures() {
    static std::vector<std::string> names;
    return names;
}
// The answer to the refresh question of this load: -1 not asked yet, 0
// no, 1 yes.
int& RefreshAnswer() {
    static int answer = -1;
    return answer;
}

// The definition modes of a series specification.
constexpr int kModeNone = 0;
constexpr int kModeDatabaseLink = 1;
constexpr int kModeFormula = 3;
constexpr int kModeFormulaUndefined = 4;

}  // namespace

// Returns a reference to the live list, which StartLinkRefresh and ReportLinkRefreshFailures both
// empty; a caller that needs the names for longer has to copy them first.
const std::vector<std::string>& LinksThatFailedToRefresh() { return RefreshFailures(); }
void StartLinkRefresh(int answer) {
    RefreshFailures().clear();
    RefreshAnswer() = answer;
}

bool AskRefreshDatabaseLinks() {
    // Links are never refreshed from programs.
    if (IsProgramRunning()) {
        // Storing the refusal, not just returning it, makes it stick: links met later in the same
        // load are refused without a question, even if no program is running by then.
        RefreshAnswer() = 0;
        return false;
    }
    // Any stored value from 0 up counts as answered, and only 1 means yes.
    if (RefreshAnswer() >= 0) return RefreshAnswer() == 1;
    const int reply = AskWindowQuestion(
        "MSG_QUESTION_YN", "The workfile contains links to external databases.\n\nRefresh the data now?", 0);
    // Every reply other than the Yes button's is stored as no, so the question is not put again
    // for the next link.
    RefreshAnswer() = reply == 6 ? 1 : 0;
    return RefreshAnswer() == 1;
}

void ReportLinkRefreshFailures() {
    std::string names;
    for (const std::string& name : RefreshFailures()) {
        // The length is tested before a name is added, so a name is never cut in the middle and
        // the text may run over by one name: at 1,020 characters a 30-character name still goes
        // in, giving 1,051 with its blank, and the next one ends the loop.
        if (names.size() > 1023) break;
        names += (names.empty() ? "" : " ") + name;
    }
    // The text above is already a copy, so the list can go now. If another error is pending, that
    // error stands and these names are dropped.
    RefreshFailures().clear();
    if (!names.empty() && !ErrorPending()) SetErrorWithChars(kErrorDatabaseLinkRefresh, "", names.c_str());
}

vstring FormulaDescription(const char* text, bool databaseLink) {
    if (!text || !*text) return vstring();
    std::string line = databaseLink ? "DB Link: " : "Formula: ";
    line += LowerAsciiOutsideQuotes(text);
    return vstring(line.c_str());
}

std::string DatabasePathFromName(const char* name) {
    std::string text = name ? name : "";
    // Surrounding blanks and one pair of quotes are the user's typing, not
    // part of the name.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(text.begin());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    // Only one pair is removed, and blanks inside the quotes stay. The size test keeps a lone
    // quote character from being taken for both ends of a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (text.empty()) return text;
    // The name is a file name and nothing else: it is never handed to a
    // shell, so characters such as ; | $ ` stay literal parts of the path.
    std::filesystem::path path(text);
    // With /work as the current directory, sales becomes /work/sales.odb, while ../sales.v2
    // already has an extension and becomes /sales.v2. The directory is read at the time of the
    // call, so a relative name can resolve differently later.
    if (!path.has_extension()) path += ".odb";
    if (path.is_relative()) path = std::filesystem::current_path() / path;
    return path.lexically_normal().string();
}

// --- seriesDepSpec ----------------------------------------------------------------------------

seriesDepSpec::seriesDepSpec(series* owner, const char* text, int mode, viewObject* page)
    : RpnDepSpec(owner, text, mode == kModeDatabaseLink ? kDependencyDatabaseLink : kDependencyFormula, page),
      mode_(mode) {}

void seriesDepSpec::EvaluateOwner() {
    series* target = static_cast<series*>(owner_);
    const FormulaEvaluationAccess& access = GetFormulaEvaluationAccess();
    int firstError = 0;
    vstring firstSubject, firstDetail;
    vstring text;
    for (int obs = 0; obs < target->Count(); ++obs) {
        if (target->IsTextValued()) {
            text.Clear();
            if (access.EvaluateText) access.EvaluateText(formula_, obs, &text);
        }
        double value = !target->IsTextValued() && access.EvaluateNumber ? access.EvaluateNumber(formula_, obs) : NA;
        // The error has to be cleared before the value is stored, because SetValue does nothing
        // while one is pending and the observation would keep its old value. If observations 4 and
        // 9 fail, both end up missing and only the error of 4 is raised after the loop.
        if (ErrorPending()) {
            // The first failing observation's error is raised at the end;
            // the rest of the series still computes.
            if (!firstError) {
                firstError = ErrorCode();
                firstSubject = CurrentError().subject;
                firstDetail = CurrentError().detail;
            }
            ClearError();
            value = NA;
            text.Clear();
        }
        if (target->IsTextValued()) target->SetText(obs, text.c_str(), 1);
        else target->SetValue(obs, value);
    }
    if (firstError) SetErrorWithText(firstError, firstSubject, firstDetail);
}

void seriesDepSpec::FillOwnerWithMissing() { static_cast<series*>(owner_)->ClearValues(); }

void seriesDepSpec::SetSpecification(const char* text, int mode) {
    mode_ = mode;
    if (mode == kModeFormulaUndefined) {
        // Kept as text until its names exist: no values, no sources.
        DeleteFormula();
        DetachFromSources(true);
        owner_->SetExpressionText(text);
        enabled = 0;
        return;
    }
    // Nothing is fetched here; FetchFromDatabase calls this again with the canonical text once the
    // values are in.
    if (mode == kModeDatabaseLink) {
        owner_->SetExpressionText(text);
        return;
    }
    const ExpressionEngineAccess& compiler = GetExpressionEngineAccess();
    const FormulaEvaluationAccess& evaluation = GetFormulaEvaluationAccess();
    bool textValued = static_cast<series*>(owner_)->IsTextValued();
    // The evaluator for the owner's value type is required as well as the compiler: without it
    // EvaluateOwner would quietly fill the series with NA or empty texts. Setting compileError
    // lets series::SetFormula recognise the failure and restore the earlier formula.
    if (!compiler.Compile || (textValued ? !evaluation.EvaluateText : !evaluation.EvaluateNumber)) {
        SetErrorWithChars(kErrorNotAvailableYet, "Formula compiler", "");
        compileError = kErrorNotAvailableYet;
        return;
    }
    SetFormula(text, kDependencyFormula);
    // A text that failed to compile is not run; its error stays pending for the caller to act on.
    if (!ErrorPending() && formula_) RecomputeNow();
}

// --- series operations ------------------------------------------------------------------------

void series::MakeDependencySpec(const char* text, int mode, viewObject* page) {
    if (ErrorCode() == kErrorOutOfMemory) return;
    const char* definition = text ? text : "";
    auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency());
    if (spec) {
        spec->DetachFromSources(true);
    } else {
        // With no spec yet, an empty text creates nothing, except in mode 0, where a spec without
        // a definition is wanted to carry sources.
        if (!*definition && mode != kModeNone) return;
        spec = new seriesDepSpec(this, definition, mode, page);
        SetDependency(spec);
    }
    if (mode == kModeNone) return;
    if (mode == kModeDatabaseLink && kind_ == kSeriesDatabaseLink) {
        spec->SetSpecification(definition, mode);
    } else {
        // The kind changes before the text is applied, because applying a formula writes values
        // through SetValue, which reaches the storage only for kinds that own their values.
        kind_ = mode == kModeDatabaseLink ? kSeriesDatabaseLink : kSeriesFormula;
        spec->SetSpecification(definition, mode);
    }
    RefreshDescription();
}

void series::ResetDependency() {
    if (dependencySpec* spec = GetDependency()) {
        spec->DetachFromSources(true);
        // Dependents of this series keep their link to it through the spec.
        if (spec->Dependents().Count() == 0) DeleteDependencySpec();
        else if (auto* formulaSpec = dynamic_cast<seriesDepSpec*>(spec)) formulaSpec->Clear();
    }
    // No values are written here: the series goes on as a stored one with the values it last had.
    kind_ = IsTextValued() ? kSeriesAlphaPart : kSeriesStored;
}

void seriesDepSpec::Clear() {
    DeleteFormula();
    DetachFromSources(true);
    // Mode 0 is what SetFormula, RefreshDefinition and RefreshDescription test, so a series with
    // an emptied spec counts as having no definition although the spec still exists.
    mode_ = kModeNone;
    kind_ = kDependencyNone;
}

int series::HasLinkSpecification() {
    auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency());
    return spec && spec->Mode() == kModeDatabaseLink ? 1 : 0;
}

// Replaces the whole history with the one line that describes the current definition; a series
// without a definition keeps its history as it is.
void series::RefreshDescription() {
    auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency());
    if (!spec || spec->Mode() == kModeNone) return;
    SavedError saved;
    ClearHistory();
    vstring line = FormulaDescription(GetExpressionText().c_str(), spec->Mode() == kModeDatabaseLink);
    if (!line.IsEmpty()) AddHistoryLine(line.c_str());
}

void series::FreezeFormula() {
    // The text is read before the dependency is reset, so the history can still record which
    // formula the frozen values came from.
    vstring formula(GetExpressionText());
    ClearHistory();
    if (!formula.IsEmpty()) RecordModification(formula.c_str(), nullptr);
    ResetDependency();
}

void series::SetFormula(const char* text) {
    if (ErrorPending()) return;
    auto* existing = dynamic_cast<seriesDepSpec*>(GetDependency());
    bool hadFormula = existing && existing->Mode() != kModeNone && kind_ == kSeriesFormula;
    // Copied now because the attempts below overwrite the expression text; this is what a failed
    // compile is rolled back to. A database link does not count as a formula, so it leaves this
    // empty.
    vstring previous(hadFormula ? GetExpressionText().c_str() : "");
    int previousMode = hadFormula ? existing->Mode() : kModeNone;
    // Names and keywords are matched in upper case; the texts in double
    // quotes are the user's own (a label compared with "one" must stay
    // "one").
    vstring definition;
    // For example, x*(region="one") becomes X*(REGION="one"), and @clear in any case matches the
    // test below.
    definition.AssignUpperOutsideQuotes(text ? text : "");
    definition.Trim();
    if (!definition.IsEmpty() && !definition.EqualsChars("@CLEAR")) {
        MakeDependencySpec(definition.c_str(), kModeFormula, GetCurrentPage());
        // An undefined name does not reject the formula. The text is kept in mode 4 and the values
        // become NA; the error is cleared meanwhile, since ClearValues does nothing while one is
        // pending, and is then raised again with the missing name.
        if (ErrorCode() == kErrorNotDefined) {
            vstring missing(CurrentError().subject);
            ClearError();
            ResetDependency();
            MakeDependencySpec(definition.c_str(), kModeFormulaUndefined, GetCurrentPage());
            ClearValues();
            if (!ErrorPending()) SetErrorWithText(kErrorNotDefined, missing, EmptyVString());
        }
        auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency());
        // Undefined names are left out because their definition has just been kept on purpose. An
        // error that came only from evaluating observations also keeps the new formula, unless it
        // is a circular reference.
        bool failedCompile = ErrorPending() && ErrorCode() != kErrorNotDefined &&
                             ((spec && spec->compileError) || ErrorCode() == kErrorCircular);
        if (failedCompile) {
            int code = ErrorCode();
            vstring subject(CurrentError().subject), detail(CurrentError().detail);
            ClearError();
            ResetDependency();
            if (!previous.IsEmpty()) {
                MakeDependencySpec(previous.c_str(), previousMode == kModeFormulaUndefined ? kModeFormulaUndefined
                                                                                          : kModeFormula,
                                   GetCurrentPage());
                // An error from restoring the old formula is dropped, so the user sees the one
                // that the new text caused.
                ClearError();
            }
            SetErrorWithText(code, subject, detail);
        } else {
            SavedError saved;
            RefreshDescription();
        }
    } else if (hadFormula) {
        FreezeFormula();
    }
    MarkModified();
}

void series::RefreshDefinition() {
    auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency());
    if (kind_ == kSeriesStored || kind_ == kSeriesAlphaPart || !spec || spec->Mode() == kModeNone) return;
    vstring text(GetExpressionText());
    if (spec->Mode() == kModeDatabaseLink) {
        if (text.IsEmpty()) return;
        FetchFromDatabase(text.c_str(), conversionWord_);
        return;
    }
    // Mode 3 compiles and computes again, while modes 2 and 4 only keep the text, without values
    // or sources.
    MakeDependencySpec(text.c_str(), spec->Mode() == 2 ? kModeFormulaUndefined : spec->Mode(), GetCurrentPage());
}

void series::FetchFromDatabase(const char* specification, int conversionWord) {
    if (ErrorPending()) return;
    std::string text = specification ? specification : "";
    const DatabaseLinkAccess& databases = GetDatabaseLinkAccess();
    if (!databases.FetchLinkedSeries) {
        // Without the database layer every fetch fails, naming its
        // specification, and the series keeps its values and its kind.
        SetErrorWithChars(kErrorNoDatabase, "", (" " + text).c_str());
        return;
    }
    vstring canonical;
    // The canonical text is stored only after a fetch without error, so a failed link keeps its
    // earlier text for the next attempt.
    if (!databases.FetchLinkedSeries(this, text.c_str(), conversionWord, &canonical) || ErrorPending()) return;
    if (auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency()); spec && spec->Mode() == kModeDatabaseLink)
        spec->SetSpecification(canonical.c_str(), kModeDatabaseLink);
    else
        SetExpressionText(canonical.c_str());
    // Zero or a negative word leaves the conversion setting of the series as it was.
    if (conversionWord > 0) conversionWord_ = static_cast<uint16_t>(conversionWord);
    RefreshDescription();
    MarkModified();
}

int series::RefreshLinkOnLoad() {
    auto* spec = dynamic_cast<seriesDepSpec*>(GetDependency());
    if (!spec || spec->Mode() == kModeNone) return ErrorPending() ? 0 : 1;
    // Only links depend on the user's answer; formulas are recomputed without asking. A refused
    // link keeps its stored values and still counts as success.
    if (spec->Mode() == kModeDatabaseLink && !AskRefreshDatabaseLinks()) return ErrorPending() ? 0 : 1;
    RefreshDefinition();
    // The link's own text says which database and record failed; it is
    // kept in lower case, as links are shown.
    if (spec->Mode() == kModeDatabaseLink && ErrorPending() && !GetExpressionText().IsEmpty())
        RefreshFailures().push_back(LowerAscii(std::string(GetExpressionText().c_str())));
    // Cleared so that one dead link does not stop the load. The return value therefore reports
    // only what goes wrong while the dependents recalculate.
    ClearError();
    RecalculateDependents(-1, true);
    return ErrorPending() ? 0 : 1;
}

// Makes a named series from the expression of a derived one. The caller owns the result, and null
// comes back when there is no expression or an error remains pending.
series* series::NameDerived(series& derived, const char* name, const char* displayName) {
    if (!derived.GetDependency() || derived.GetExpressionText().IsEmpty()) return nullptr;
    vstring expression(derived.GetExpressionText());
    auto* named = new series(name, 1, 1, kSeriesStored);
    if (ErrorPending()) {
        delete named;
        return nullptr;
    }
    if (displayName && *displayName) named->SetDisplayName(displayName);
    named->MakeDependencySpec(expression.c_str(), kModeFormula, GetCurrentPage());
    if (ErrorPending()) {
        // The name always holds the current values, as stored values when
        // the expression does not compile here.
        ShowError();
        // The definition goes first, so the copied values belong to a plain stored series.
        named->ResetDependency();
        for (int i = 0; i < named->Count(); ++i) named->SetValue(i, derived.Value(i));
    }
    if (ErrorPending()) {
        delete named;
        return nullptr;
    }
    return named;
}
