// COPY of workfile objects: within a page by name or pattern, and between
// pages with frequency conversion by dates or a match merge by identifier
// series; a name that is taken is overwritten, merged into or kept as the
// mode option says.
#include "command/commands/copy_commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "command/commands/database_command_access.h"
#include "command/commands/object_location.h"
#include "core/lists/object_list.h"
#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "workfile/links/link_evaluation.h"
#include "workfile/links/series_link.h"
#include "workfile/matching/page_match.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The answers of the overwrite question, and the preset that a mode gives.
constexpr int kAnswerOverwrite = 6;
constexpr int kAnswerCancelAll = 2;
constexpr int kAnswerOverwriteAll = 160;
constexpr int kAnswerMergeAll = 161;
constexpr int kAnswerNeverOverwrite = 164;
constexpr int kAnswerMergeIfPossible = 165;

// The state of one COPY: the preset answer for names that are taken, and
// whether single errors are cleared.
struct CopyState {
    bool severalObjects = false;
    int presetAnswer = kAnswerOverwrite;
    bool noErrors = false;
};

void SetCopyAnswerMode(CopyState& state, int mode) {
    state.severalObjects = true;
    state.presetAnswer = mode == 1   ? kAnswerOverwriteAll
                         : mode == 2 ? kAnswerMergeAll
                         : mode == 3 ? kAnswerNeverOverwrite
                                     : kAnswerOverwrite;
}

void ResetCopyAnswerMode(CopyState& state) {
    state.severalObjects = false;
    state.presetAnswer = kAnswerOverwrite;
}

bool HasWildcards(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

void MakeCurrent(workbook* book, workfile* page) { MakeLocationCurrent(book, page); }

// A destination name: wildcards only at its end are taken as a pattern
// (the caller maps them); anywhere else they are error 480.
bool CheckCopyDestination(const vstring& name) {
    std::string text(name.c_str());
    bool stripped = false;
    while (!text.empty() && (text.back() == '*' || text.back() == '?')) {
        text.pop_back();
        stripped = true;
    }
    if (text.empty()) return true;
    if (stripped || HasWildcards(text.c_str())) {
        SetErrorWithChars(kErrorWildcardsNotAllowed, "", "in Copy destination.");
        return false;
    }
    return CheckObjectName(text.c_str(), true) == 0;
}

// A link counts as the kind of series its values are.
bool IsNumericSeries(nobject* object) {
    const int type = object->GetTypeCode();
    return (type == kTypeSeries || type == kTypeLink) && !static_cast<series*>(object)->IsTextValued();
}
bool IsAlphaSeries(nobject* object) {
    const int type = object->GetTypeCode();
    return type == kTypeAlpha || (type == kTypeLink && static_cast<series*>(object)->IsTextValued());
}
bool HasDefinition(nobject* object) { return object->IsFormulaSeries() || object->IsDatabaseLinked(); }

// The formula of a formula series, empty for any other object.
std::string FormulaOf(nobject* object) {
    if (!object->IsFormulaSeries()) return std::string();
    dependencySpec* spec = object->GetDependency();
    auto* formula = spec ? static_cast<DependencyFormula*>(spec->GetFormula()) : nullptr;
    return formula && formula->Text() ? std::string(formula->Text()) : std::string();
}

// A stored copy of a formula series is defined by the same formula in its
// own page.
void KeepFormula(nobject* stored, const std::string& formula) {
    if (!stored || formula.empty() || ErrorPending() || stored->GetTypeCode() != kTypeSeries) return;
    static_cast<series*>(stored)->SetFormula(formula.c_str());
}

// Every observation of made that holds a value (not NA, not an empty text)
// goes into existing; with all, every observation does.
void TakeOverValues(series& existing, series& made, bool all) {
    const int n = existing.Count() < made.Count() ? existing.Count() : made.Count();
    for (int i = 0; i < n; ++i) {
        if (made.IsTextValued()) {
            std::string text(made.GetText(i).c_str());
            if (all || !text.empty()) existing.SetText(i, text.c_str(), 1);
        } else {
            const double value = made.Value(i);
            if (all || !IsMissing(value)) existing.SetValue(i, value);
        }
    }
}

// Stores made (a copy of source, not yet named) under the name in the
// current page. A taken name is handled by the preset answer: never
// overwrite drops the copy; merge puts the copy's values into an existing
// series of the same kind; overwrite replaces the object, or, for a series
// of the same kind, writes the values into it in place so that what refers
// to it stays valid. The object that holds the result, or null.
nobject* StoreResultAs(CopyState& state, nobject* source, nobject* made, const vstring& name) {
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    made->CopyLabelFrom(source, 1);
    nobject* existing = FindPageObject(name.c_str(), 0);
    if (existing == made) return made;
    if (!existing) {
        made->RenameInWorkfile(name.c_str(), 1, 1);
        if (ErrorPending()) {
            delete made;
            return nullptr;
        }
        return made;
    }
    if (state.presetAnswer == kAnswerNeverOverwrite || existing == source || existing->IsProtected()) {
        // A protected object or the source itself is never replaced.
        const bool refused = existing == source || existing->IsProtected();
        delete made;
        if (refused && state.presetAnswer != kAnswerNeverOverwrite)
            SetErrorWithChars(kErrorProtected, name.c_str(), "");
        return nullptr;
    }
    int answer = state.presetAnswer;
    if (answer != kAnswerOverwriteAll && answer != kAnswerMergeAll && !IsProgramRunning()) {
        vstring question(name);
        question.AppendChars(" already exists.");
        const char* box = state.severalObjects ? "DB_OverwriteMergeAll" : "DB_OverwriteMerge";
        answer = AskWindowQuestion(box, question.c_str(), answer);
        state.presetAnswer = answer;
    }
    if (answer == kAnswerCancelAll || answer == 7) {
        delete made;
        if (answer == kAnswerCancelAll) SetError(kErrorSilent);
        return nullptr;
    }
    const bool sameKind = (IsNumericSeries(made) && IsNumericSeries(existing)) ||
                          (IsAlphaSeries(made) && IsAlphaSeries(existing));
    if (sameKind && !HasDefinition(existing)) {
        const bool merge = answer == kAnswerMergeAll || answer == kAnswerMergeIfPossible;
        auto& target = *static_cast<series*>(existing);
        TakeOverValues(target, *static_cast<series*>(made), !merge);
        existing->CopyLabelFrom(made, 1);
        existing->MarkModified();
        delete made;
        return existing;
    }
    vstring kept(name);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    page->RemoveObject(kept.c_str(), 0, false);
    made->RenameInWorkfile(kept.c_str(), 1, 1);
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    return made;
}

// An unnamed copy of an object of the current page, or null with the error
// set (error 1541 for a kind that makes no copies).
nobject* MakeCopy(nobject* object) {
    const int type = object->GetTypeCode();
    if (type == kTypeSeries && !static_cast<series*>(object)->IsTextValued()) {
        auto* made = new series(kSeriesStored);
        auto& from = *static_cast<series*>(object);
        for (int i = 0, n = made->Count(); i < n && i < from.Count(); ++i) made->SetValue(i, from.Value(i));
        made->CopyAttributesFrom(from, true);
        return made;
    }
    if (type == kTypeAlpha || type == kTypeValmap) return object->Copy(vstring(""));
    // A link copies as a link of the same specification.
    if (type == kTypeLink) return object->Copy(vstring(""));
    if (type == kTypeGroup) {
        auto* made = new series_list(30);
        std::string members = static_cast<series_list*>(object)->GetMemberListText(true, false);
        made->AddItems(members.c_str(), false, true, kItemExpressions, false, nullptr);
        return made;
    }
    if (type == kTypeSample) {
        auto& from = *static_cast<sample*>(object);
        std::string text(from.GetText(false).c_str());
        auto* made = new sample(GetCurrentWorkfile(), text.c_str());
        return made;
    }
    if (auto* matrix = dynamic_cast<BaseMatrix*>(object)) return matrix->Copy(static_cast<const char*>(nullptr));
    // Every other kind (graphs, tables, spools, text, equations, models,
    // systems, VARs, state spaces, likelihoods, pools, factors) makes its
    // own unnamed copy.
    nobject* made = object->Copy(vstring(""));
    if (!made && !ErrorPending()) SetError(kErrorSpoolCopyFailed);
    return made;
}

// The objects of the page that the pattern names (every match of a
// pattern, or the one object of a plain name).
std::vector<nobject*> SelectObjects(workfile* page, const vstring& pattern) {
    std::vector<nobject*> chosen;
    if (HasWildcards(pattern.c_str())) {
        objectList list(10, false);
        page->SelectObjects(list, pattern.c_str(), false, true);
        // The page's hidden objects (names no user can write) never match.
        for (int i = 0; i < list.Count(); ++i)
            if (auto* named = dynamic_cast<nobject*>(list.At(i)))
                if (CheckObjectName(named->GetNameChars(), false) == 0) chosen.push_back(named);
    } else if (nobject* found = page->FindObject(pattern.c_str(), 0, true)) {
        chosen.push_back(found);
    }
    return chosen;
}

// The destination name of one object: the pattern, or its mapping of the
// source name when either pattern has wildcards.
bool DestinationName(const vstring& sourceName, const vstring& sourcePattern, const vstring& destinationPattern,
                     vstring* name) {
    *name = destinationPattern;
    if (HasWildcards(sourcePattern.c_str()) || HasWildcards(destinationPattern.c_str())) {
        if (!MatchNamePattern(sourceName.c_str(), *name, sourcePattern.c_str(), destinationPattern.c_str())) {
            if (!ErrorPending()) SetError(kErrorBadPattern);
            return false;
        }
    }
    name->MakeUpperAll();
    return true;
}

void CopyWithinPage(CopyState& state, workfile* page, const vstring& sourcePattern,
                    const vstring& destinationPattern, int mode) {
    std::vector<nobject*> chosen = SelectObjects(page, sourcePattern);
    if (ErrorPending() && state.noErrors && CurrentError().code != kErrorUserBreak) ClearError();
    if (ErrorPending()) return;
    const bool patterns = HasWildcards(sourcePattern.c_str()) || HasWildcards(destinationPattern.c_str());
    if (patterns || mode != 0) SetCopyAnswerMode(state, mode);
    else ResetCopyAnswerMode(state);
    for (nobject* object : chosen) {
        if (ErrorPending()) break;
        vstring sourceName(object->GetNameChars());
        vstring name;
        if (!DestinationName(sourceName, sourcePattern, destinationPattern, &name)) break;
        if (!CheckCopyDestination(name)) break;
        if (name.EqualsChars(sourceName.c_str())) return;
        if (nobject* made = MakeCopy(object)) KeepFormula(StoreResultAs(state, object, made, name), FormulaOf(object));
        if (state.noErrors && ErrorPending() && CurrentError().code != kErrorUserBreak) ClearError();
        RepaintStaleObjectWindows();
    }
    ResetCopyAnswerMode(state);
}

// The settings of a copy between pages read from the options.
struct BetweenPagesSettings {
    PageMatchOptions request;
    bool contraction = false;  // a match merge statistic was named
    bool defaultMethod = true;
    // The conversion letters given (0: none), whose parts left 0 a copy by
    // dates takes from each series' own conversion setting.
    int conversionCode = 0;
    // SMPL without a method or identifiers: a match by dates whose
    // statistic is each series' own high-to-low conversion method.
    bool methodFromSeries = false;
    std::vector<std::string> sourceIds, destinationIds;
    std::string sampleText;
};

// Conversion letters and contraction words read as a link's specification
// reads them (workfile/links/series_link.h).
int ParseConversionLetters(const std::string& value) { return ParseLinkConversionLetters(value.c_str()); }
int ContractionOfWord(const std::string& word) { return LinkContractionOfWord(word.c_str()); }

bool ReadBetweenPagesSettings(CommandProcessor& processor, const std::vector<std::string>& idWords,
                              BetweenPagesSettings* settings) {
    if (!idWords.empty()) {
        std::vector<std::string> words = idWords;
        if (words.size() % 2 != 0 || words.size() > 16) {
            SetError(kErrorBadIdList);
            return false;
        }
        const size_t half = words.size() / 2;
        auto begins = [](const std::string& w, const char* p) { return w.compare(0, std::strlen(p), p) == 0; };
        bool exchange = false;
        if (begins(words[0], "@SRC") || begins(words[0], "@DEST")) {
            const bool sourceFirst = begins(words[0], "@SRC");
            if (!begins(words[half], sourceFirst ? "@DEST" : "@SRC")) {
                SetError(kErrorBadIdList);
                return false;
            }
            exchange = !sourceFirst;
            words.erase(words.begin() + static_cast<long>(half));
            words.erase(words.begin());
        }
        const size_t pairs = words.size() / 2;
        if (pairs < 1) {
            SetError(kErrorBadIdList);
            return false;
        }
        for (size_t i = 0; i < pairs; ++i) {
            settings->sourceIds.push_back(words[i]);
            settings->destinationIds.push_back(words[pairs + i]);
        }
        if (exchange) settings->sourceIds.swap(settings->destinationIds);
    }
    std::string value = processor.GetOptionValue("CONTRACT").c_str();
    if (value.empty()) value = processor.GetOptionValue("CONVERT").c_str();
    if (value.empty()) value = processor.GetOptionValue("C").c_str();
    if (!value.empty() && value[0] == '@') value.erase(0, 1);
    std::string quantile = processor.GetOptionValue("QUANTILE").c_str();
    if (quantile.empty()) quantile = processor.GetOptionValue("QUANT").c_str();
    char* end = nullptr;
    const double q = quantile.empty() ? 0.25 : std::strtod(quantile.c_str(), &end);
    settings->request.probability = (quantile.empty() || *end) ? 0.25 : q;
    settings->request.naCategory = processor.HasOption("NACAT");
    settings->sampleText = processor.GetOptionValue("SMPL").c_str();
    const bool ids = !settings->sourceIds.empty();
    if (value.size() >= 3 || value == "SD") {
        const int code = ContractionOfWord(value);
        if (code < 0) {
            SetError(kErrorBadContraction);
            return false;
        }
        settings->request.method = code;
        settings->contraction = true;
        settings->defaultMethod = false;
    } else if (!value.empty()) {
        const int code = ParseConversionLetters(value);
        if (code < 0) return false;
        settings->conversionCode = code;
        settings->request.propagateNA = (code & 0x80) != 0;
        if (code & 0xF00) settings->request.highMethod = (code & 0xF00);
        if ((code & 0xF) || ids) {
            // A match merge takes only the letters that name a statistic.
            settings->request.method = ContractionStatCode(code & 0xF);
            if (ErrorPending()) return false;
        } else {
            settings->request.method = kContractMean;
        }
        settings->defaultMethod = false;
        if (ids) settings->contraction = true;
    }
    if (value.empty() && !ids && !settings->sampleText.empty()) {
        settings->methodFromSeries = true;
        settings->contraction = true;
    }
    if (!ids && settings->contraction) {
        settings->sourceIds.push_back("@DATE");
        settings->destinationIds.push_back("@DATE");
    }
    return true;
}

// One side of a match: @DATE, or identifier series of the page.
bool MakeSide(workfile* page, const std::vector<std::string>& names, PageMatchSide* side) {
    side->page = page;
    CurrentPageScope scope(page);
    for (const std::string& name : names) {
        if (name == "@DATE") {
            side->byDate = true;
            continue;
        }
        nobject* found = page->FindObject(name.c_str(), 0, false);
        if (ErrorPending()) ClearError();
        if (!found || (found->GetTypeCode() != kTypeSeries && found->GetTypeCode() != kTypeAlpha)) {
            SetError(kErrorMatchMergeSeries);
            return false;
        }
        side->identifiers.push_back(found);
    }
    return true;
}

// A copy of a series into a new series of the destination page, by dates
// or by a match merge; the new series is unnamed and not in the page.
nobject* CopySeriesBetween(nobject* object, ObjectLocation& from, ObjectLocation& to,
                           const BetweenPagesSettings& settings) {
    const bool numeric = IsNumericSeries(object);
    const bool merge = !settings.sourceIds.empty() || !numeric;
    MakeCurrent(to.book, to.page);
    if (!merge) {
        if (!from.page->HasDates()) {
            SetError(kErrorUndatedCopy);
            return nullptr;
        }
        auto* source = static_cast<series*>(object);
        // The parts of the conversion that the command leaves open are the
        // series' own setting's, else the global default's.
        const int code = ResolveFrequencyConversion(settings.conversionCode, source->ConversionWord());
        PageMatchOptions request = OptionsOfConversion(code, false);
        if (ErrorPending()) return nullptr;
        auto* made = new series(kSeriesStored);
        made->CopyAttributesFrom(*source, true);
        int matched = 0;
        if (!::CopyBetweenPages(*made, *to.page, *object, *from.page, request, &matched)) {
            if (ErrorPending() && CurrentError().code == kErrorDateIdentifierUndated) {
                ClearError();
                SetError(kErrorUndatedCopy);
            }
            delete made;
            return nullptr;
        }
        return made;
    }
    std::vector<std::string> sourceIds = settings.sourceIds, destinationIds = settings.destinationIds;
    if (sourceIds.empty()) {
        sourceIds.push_back("@DATE");
        destinationIds.push_back("@DATE");
    }
    PageMatchSide sourceSide, destinationSide;
    if (!MakeSide(from.page, sourceIds, &sourceSide) || !MakeSide(to.page, destinationIds, &destinationSide))
        return nullptr;
    if (sourceSide.identifiers.size() != destinationSide.identifiers.size() ||
        sourceSide.byDate != destinationSide.byDate) {
        SetError(kErrorMatchMergeSeries);
        return nullptr;
    }
    for (size_t i = 0; i < sourceSide.identifiers.size(); ++i) {
        if (IsAlphaSeries(sourceSide.identifiers[i]) != IsAlphaSeries(destinationSide.identifiers[i])) {
            SetError(kErrorMatchMergeSeries);
            return nullptr;
        }
    }
    if (sourceSide.identifiers.size() > 8) {
        SetError(kErrorTooManyIndexSeries);
        return nullptr;
    }
    PageMatchOptions request = settings.request;
    if (settings.defaultMethod || (!settings.contraction && !numeric)) request.method = numeric ? kContractMean : kContractUnique;
    if (settings.methodFromSeries && numeric) {
        const int code = ResolveFrequencyConversion(0, static_cast<series*>(object)->ConversionWord());
        request.method = ContractionStatCode(code & 0xF);
        if (ErrorPending()) return nullptr;
    }
    std::unique_ptr<sample> sourceSample;
    if (!settings.sampleText.empty() && settings.sampleText != "@ALL") {
        CurrentPageScope scope(from.page);
        sourceSample.reset(new sample(from.page, settings.sampleText.c_str()));
        if (ErrorPending()) return nullptr;
        request.sourceSample = sourceSample.get();
    }
    const bool counts = request.method == 11 || request.method == 12;
    nobject* made = nullptr;
    if (numeric || counts) made = new series(kSeriesStored);
    else made = new seriesAlpha(1);
    int matched = 0;
    const int keyCount = static_cast<int>(sourceSide.identifiers.size());
    if (!MatchPagesByKeys(*made, destinationSide, *object, sourceSide, keyCount, request, &matched) &&
        !(ErrorPending() && (CurrentError().code == 1068 || CurrentError().code == 1069))) {
        delete made;
        return nullptr;
    }
    return made;
}

void CopyBetweenPages(CopyState& state, CommandProcessor& processor, const vstring& sourcePattern,
                      const vstring& destinationPattern, ObjectLocation& from, ObjectLocation& to, int mode,
                      const std::vector<std::string>& idWords) {
    BetweenPagesSettings settings;
    if (!ReadBetweenPagesSettings(processor, idWords, &settings)) return;
    MakeCurrent(from.book, from.page);
    std::vector<nobject*> chosen = SelectObjects(from.page, sourcePattern);
    if (ErrorPending() && state.noErrors && CurrentError().code != kErrorUserBreak) ClearError();
    if (ErrorPending()) return;
    // Groups copy as themselves, or with G=B also their series, with G=D
    // only their series.
    const std::string groupMode = processor.GetOptionValue("G").c_str();
    std::vector<nobject*> expanded;
    // Members brought in by G=B or G=D keep their own names unless the
    // destination is a pattern.
    std::vector<nobject*> members;
    for (nobject* object : chosen) {
        if (object->GetTypeCode() == kTypeGroup && !groupMode.empty() &&
            (groupMode[0] == 'B' || groupMode[0] == 'D')) {
            if (groupMode[0] == 'B') expanded.push_back(object);
            auto* group = static_cast<series_list*>(object);
            for (int i = 0; i < group->Count(); ++i) {
                // Expression members have no series of their own to copy.
                nobject* member = group->GetMember(i);
                if (member && member->HasName()) {
                    expanded.push_back(member);
                    members.push_back(member);
                }
            }
        } else {
            expanded.push_back(object);
        }
    }
    const bool patterns = HasWildcards(sourcePattern.c_str()) || HasWildcards(destinationPattern.c_str());
    if (patterns || mode != 0) SetCopyAnswerMode(state, mode);
    else ResetCopyAnswerMode(state);
    for (nobject* object : expanded) {
        if (ErrorPending()) break;
        vstring sourceName(object->GetNameChars());
        if (patterns && (sourceName.EqualsChars("C") || sourceName.EqualsChars("RESID"))) continue;
        vstring name(sourceName);
        const bool member = std::find(members.begin(), members.end(), object) != members.end();
        if (!destinationPattern.IsEmpty() && (!member || patterns) &&
            !DestinationName(sourceName, sourcePattern, destinationPattern, &name))
            break;
        if (!CheckCopyDestination(name)) break;
        const int type = object->GetTypeCode();
        nobject* made = nullptr;
        if (type == kTypeSeries || type == kTypeAlpha || type == kTypeLink) {
            // A link arrives in the other page as the values it holds.
            made = CopySeriesBetween(object, from, to, settings);
        } else if (type == kTypeSample) {
            std::string text(static_cast<sample*>(object)->GetText(false).c_str());
            MakeCurrent(to.book, to.page);
            made = new sample(to.page, text.c_str());
            if (ErrorPending()) ClearError();
        } else if (type == kTypeGroup) {
            std::string members = static_cast<series_list*>(object)->GetMemberListText(true, false);
            MakeCurrent(to.book, to.page);
            auto* group = new series_list(30);
            group->AddItems(members.c_str(), false, true, kItemExpressions, false, nullptr);
            made = group;
        } else {
            MakeCurrent(from.book, from.page);
            made = MakeCopy(object);
            MakeCurrent(to.book, to.page);
        }
        MakeCurrent(to.book, to.page);
        if (made) KeepFormula(StoreResultAs(state, object, made, name), FormulaOf(object));
        if (state.noErrors && ErrorPending() && CurrentError().code != kErrorUserBreak) ClearError();
        MakeCurrent(from.book, from.page);
        RepaintStaleObjectWindows();
    }
    ResetCopyAnswerMode(state);
}

// COPY(options) source destination [identifier series]
void Copy(CommandProcessor& processor) {
    if (ErrorPending()) return;
    int mode = 0;
    if (processor.HasOption("O") || processor.HasOption("OVERWRITE")) mode = 1;
    if (processor.HasOption("M") || processor.HasOption("MERGE")) mode = 2;
    if (processor.HasOption("P") || processor.HasOption("PROTECT")) mode = 3;
    command arguments(processor.arguments);
    arguments.SetCursor(0);
    vstring sourceWord(arguments.NextWord());
    vstring destinationWord(arguments.NextWord());
    std::vector<std::string> idWords;
    for (int i = 0; i < 20 && !arguments.AtEnd(); ++i) {
        vstring word(arguments.NextWord());
        if (word.IsEmpty()) break;
        idWords.push_back(word.c_str());
    }
    if (ErrorPending()) return;
    // The words as typed keep the case of a database's path.
    command typed(processor.typedArguments);
    typed.SetCursor(0);
    std::string typedSource(typed.NextWord().c_str());
    std::string typedDestination(typed.NextWord().c_str());
    if (ErrorPending()) ClearError();
    // No source: in a program nothing happens; interactively the copy
    // dialog asks for both names.
    bool asked = false;
    // The copy dialog over both names: false on Cancel.
    auto askNames = [&] {
        CopyNamesRecord names;
        names.source = sourceWord;
        names.destination = destinationWord;
        if (RunDialog("OBJ_COPY", names) != kDialogOk) return false;
        sourceWord = names.source;
        destinationWord = names.destination;
        typedSource = sourceWord.c_str();
        typedDestination = destinationWord.c_str();
        return true;
    };
    if (sourceWord.IsEmpty()) {
        if (processor.programRunning) return;
        if (!CanShowDialog() || !HasDialog("OBJ_COPY")) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        if (!askNames()) return;
        asked = true;
    }
    // Only a copy between two databases needs no workfile.
    const bool betweenDatabases =
        std::strstr(sourceWord.c_str(), "::") && std::strstr(destinationWord.c_str(), "::");
    if (!betweenDatabases && CheckWorkfileAvailable(1)) return;
    ObjectLocation from, to;
    if (!ParseObjectLocation(sourceWord, vstring(""), "COPY", &from, typedSource.c_str())) return;
    // Without a destination a copy within the current page has nowhere to
    // go: the dialog asks once, interactively.
    while ((destinationWord.IsEmpty() || destinationWord.EqualsChars("*")) && !from.isDatabase &&
           from.page == ActivePageOf(GetCurrentWorkfile())) {
        if (asked || !CanShowDialog() || !HasDialog("OBJ_COPY")) return;
        if (!askNames()) return;
        asked = true;
        if (!ParseObjectLocation(sourceWord, vstring(""), "COPY", &from, typedSource.c_str())) return;
    }
    if (!ParseObjectLocation(destinationWord, from.name, "COPY", &to, typedDestination.c_str())) return;
    const DatabaseCommandAccess& databases = GetDatabaseCommandAccess();
    if ((from.isDatabase || to.isDatabase) && !idWords.empty()) {
        SetError(kErrorCopyExtraArgument);
        return;
    }
    CurrentLocationScope restore;
    CopyState state;
    state.noErrors = processor.HasOption("NOERR");
    const std::string fromRecord = from.databaseName + "::" + from.name.c_str();
    const std::string toRecord = to.databaseName + "::" + to.name.c_str();
    if (from.isDatabase || to.isDatabase) {
        const bool available = from.isDatabase && to.isDatabase ? databases.CopyBetweenDatabases != nullptr
                               : from.isDatabase               ? databases.CopyFromDatabase != nullptr
                                                               : databases.CopyToDatabase != nullptr;
        if (!available) {
            SetErrorWithChars(kErrorNotAvailableYet, "COPY", "(databases)");
            return;
        }
    }
    if (from.isDatabase && to.isDatabase) {
        databases.CopyBetweenDatabases(processor, fromRecord.c_str(), toRecord.c_str(), mode, state.noErrors);
    } else if (to.isDatabase) {
        MakeCurrent(from.book, from.page);
        databases.CopyToDatabase(processor, from.name.c_str(), toRecord.c_str(), mode, state.noErrors);
    } else if (from.isDatabase) {
        MakeCurrent(to.book, to.page);
        databases.CopyFromDatabase(processor, fromRecord.c_str(), to.name.c_str(), mode);
        // The fetch reports the names it missed together at its end; NOERR
        // takes that report back as it takes back a single object's error.
        if (state.noErrors && ErrorPending() && CurrentError().code != kErrorUserBreak) ClearError();
    } else if (from.page == to.page) {
        if (!idWords.empty()) {
            SetError(kErrorCopyExtraArgument);
        } else {
            MakeCurrent(from.book, from.page);
            CopyWithinPage(state, from.page, from.name, to.name, mode);
        }
    } else {
        vstring destinationPattern(to.name);
        CopyBetweenPages(state, processor, from.name, destinationPattern, from, to, mode, idWords);
    }
    ResetCopyAnswerMode(state);
    RepaintStaleObjectWindows();
}

}  // namespace

void RegisterCopyCommands() { RegisterCommandHandler(kHandlerCopy, Copy); }
