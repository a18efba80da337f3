// The panel cointegration views: COINT of a group on a panel page and
// COINT of a pool, each with its options record for the whole run of the
// program; off panel pages the group's COINT stays the Johansen test.
#include "estimation/panel/unit_root/panel_coint_views.h"

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/group_cointegration.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/panel/unit_root/panel_coint.h"
#include "estimation/panel/unit_root/panel_root_dialogs.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/var/johansen/group_cointegration.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "stats/view_tables.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// The static is built on the first call, and callers get a reference, so what ParseOptions changes
// stays for the next interactive call. A test works on its own copy of the record.
PanelCointOptions& GroupRecord() {
    static PanelCointOptions record;
    return record;
}

PanelCointOptions& PoolRecord() {
    static PanelCointOptions record;
    return record;
}

// A space goes in only once text is non-empty, so {"GDP", "CPI"} gives "GDP CPI" and an empty list
// gives "".
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// Each "?" is replaced, so "GDP?" with "US" gives "GDPUS". A name without "?" comes back
// unchanged, which puts the same series into every cross-section.
std::string SubstituteCrossSection(const std::string& name, const std::string& id) {
    std::string out;
    for (char c : name) out += c == '?' ? id : std::string(1, c);
    return out;
}

// The sample's text and the page values of named series over a span, with
// the sample and every series present as the mask.
void LoadSection(CointCrossSection& section, const std::vector<series*>& members, const sample& current, int first,
                 int last) {
    // Both ends of the span count: first 20 and last 29 give 10 rows. Callers must not pass last
    // below first - 1, because the cast to size_t would turn a negative length into a huge one.
    const size_t length = static_cast<size_t>(last - first + 1);
    section.series.assign(members.size(), std::vector<double>(length, NA));
    section.inSample.assign(length, 0);
    section.hasData = false;
    for (int t = first; t <= last; ++t) {
        // hasData needs just one observation inside the sample, even if its values are missing.
        // The mask is stricter: with values 3.1 and NA at t, hasData becomes true but inSample at
        // t stays 0.
        if (current.IsIncluded(t)) section.hasData = true;
        bool all = current.IsIncluded(t);
        for (size_t s = 0; s < members.size(); ++s) {
            // A null member or a series shorter than the span yields NA, which also takes that
            // observation out of the mask.
            const double v = members[s] && t < members[s]->Count() ? members[s]->Value(t) : NA;
            section.series[s][static_cast<size_t>(t - first)] = v;
            all = all && !IsNA(v);
        }
        section.inSample[static_cast<size_t>(t - first)] = all ? 1 : 0;
    }
}

// Returns true when no save name was given, so having nothing to store counts as success.
bool StoreSave(const PanelCointTest& run) {
    if (run.options.saveName.empty()) return true;
    std::vector<double> values;
    int rows = 0, columns = 0;
    run.SaveValues(&values, &rows, &columns);
    // Matrix takes columns before rows, and ElementAt follows the same order, while values is laid
    // out row by row. With 2 rows and 3 columns, r = 1 and c = 2 reads values[5].
    auto* saved = new Matrix(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            *saved->ElementAt(c, r) = values[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
    FinishNewObject(saved, run.options.saveName.c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

viewObject* ShowGroupCointegration(series_list* group, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    // The page is looked up on each call, so the same command can give either test as the active
    // page changes. Having no page at all leads to the Johansen test.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->IsPanel()) return ViewPanelCointegrationTest(group, options, arguments);
    return ShowGroupJohansenTest(group, options, arguments);
}

// Whether a COINT view opens the dialog of the template: no program runs,
// no options were typed and the window kit gave the dialog.
bool CointViewAsks(const char* templateName, const OptionList& options) {
    return !IsProgramRunning() && HasDialog(templateName) && NoOptionsTyped(options);
}

// One run of the pool's test over the record: the words of the variables
// (pool series kept with their "?", a group replaced by its members'
// names), each cross-section's series loaded by its identifier.
Table* RunPoolCointegration(PanelCointOptions& record, const std::vector<std::string>& identifiers, workfile& page) {
    PanelCointTest run;
    // Copy first, clear second: the run keeps the save name while the lasting record loses it, so
    // a later run does not store under the same name again.
    run.options = record;
    record.saveName.clear();
    run.page = &page;
    for (const std::string& w : SplitListWords(record.variablesText)) {
        if (w.find('?') == std::string::npos) {
            // Words holding "?" are not looked up as groups. An object that is missing or of
            // another type fails the cast, and the word is then kept as a series name.
            if (auto* group = dynamic_cast<series_list*>(page.FindObject(w.c_str(), 38, false))) {
                for (int i = 0; i < group->Count(); ++i) run.names.emplace_back(group->GetMemberName(i).c_str());
                continue;
            }
        }
        run.names.push_back(w);
    }
    // Names are compared after groups are expanded and without regard to case, so "gdp?" clashes
    // with "GDP?", and a series typed beside a group that contains it is caught too.
    for (size_t i = 0; i < run.names.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (EqualsNoCase(run.names[i], run.names[j])) {
                SetErrorWithChars(kErrorDuplicateName, "", "in variable list");
                return nullptr;
            }
    run.levelsText = Joined(run.names);
    run.sampleText = SampleTextOf(*page.pageSample).c_str();
    const sample& current = *page.pageSample;
    run.sections.resize(identifiers.size());
    for (size_t i = 0; i < identifiers.size(); ++i) {
        CointCrossSection& section = run.sections[i];
        section.label = identifiers[i];
        std::vector<series*> members;
        std::vector<std::string> substituted;
        for (const std::string& name : run.names) {
            substituted.push_back(SubstituteCrossSection(name, identifiers[i]));
            members.push_back(page.FindSeries(substituted.back().c_str(), false, false));
            if (!members.back()) {
                // An error already raised by the lookup is kept; the general "not defined" error,
                // with the substituted name, is set only when there is none.
                if (!ErrorPending()) SetErrorWithChars(kErrorNotDefined, substituted.back().c_str(), nullptr);
                return nullptr;
            }
        }
        // Cross-sections of a pool differ by series name, not by rows, so each one loads the whole
        // page span and shares one sample text.
        LoadSection(section, members, current, 0, page.ObservationCount() - 1);
        run.johansenVariables.push_back(Joined(substituted));
        run.johansenSamples.push_back(run.sampleText);
    }
    return run.RunAndWrite();
}

}  // namespace

// The checks form one chain, so the first failure is the one reported. Lag and bandwidth values
// are checked only when their option is switched on; a bandwidth of 0 passes, while a missing or
// negative one does not.
bool PanelCointTest::Validate() {
    if (ErrorPending()) return false;
    if (N() <= 1) SetError(kErrorNeedsCrossSections);
    else if (SeriesCount() <= 1) SetError(kErrorMoreThanOneSeries);
    else if (SeriesCount() >= 8 && options.test == kCointPedroni) SetError(kErrorPedroniTooManyVariables);
    else if (options.autoLag && options.GetMaxLag() == -2)
        SetErrorWithChars(kErrorInvalidSpecification, "", "for the maximum lag length.");
    else if (options.userLag && options.GetUserLag() < 0)
        SetErrorWithChars(kErrorInvalidSpecification, "", "for the number of lags.");
    else if (options.userBandwidth && (IsNA(options.GetBandwidth()) || options.GetBandwidth() < 0))
        SetErrorWithChars(kErrorInvalidSpecification, "", "for the bandwidth.");
    return !ErrorPending();
}

Table* PanelCointTest::RunAndWrite() {
    if (!Validate()) return nullptr;
    // The table is held here until the save has succeeded. If storing fails, the table is
    // destroyed and the caller gets null; otherwise release passes ownership to the caller.
    std::unique_ptr<Table> table;
    if (options.test == kCointPedroni) {
        if (RunPedroni()) table.reset(WritePedroniTable());
    } else if (options.test == kCointKao) {
        if (RunKao()) table.reset(WriteKaoTable());
    } else if (RunFisher()) {
        table.reset(WriteFisherTable());
    }
    if (!table || !StoreSave(*this)) return nullptr;
    return table.release();
}

viewObject* ViewPanelCointegrationTest(series_list* group, const OptionList& options, const vstring& arguments) {
    if (ErrorPending() || !group) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->structure || !page->pageSample) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    std::vector<series*> members;
    std::vector<std::string> names;
    for (int i = 0; i < group->Count(); ++i) {
        series* member = group->GetMemberSeries(i);
        // A null member is skipped together with its name, so members and names stay matched by
        // index.
        if (!member) continue;
        members.push_back(member);
        names.emplace_back(group->GetMemberName(i).c_str());
    }
    if (members.size() <= 1) {
        SetError(kErrorMoreThanOneSeries);
        return nullptr;
    }
    PanelCointOptions& record = GroupRecord();
    // In a program each command starts from a reset record, so its result does not depend on
    // earlier ones. Interactively the previous settings stay as the starting point.
    if (IsProgramRunning()) record.Reset();
    record.saveName.clear();
    record.ParseOptions("", ItemsOfOptionList(options));
    // A bad option stops a program. Interactively the error is cleared, since a pending error
    // would make Validate refuse the run.
    if (ErrorPending()) {
        if (IsProgramRunning()) return nullptr;
        ClearError();
    }
    (void)arguments;
    // Pedroni over eight or more series stays refused (1434) rather than
    // becoming another test behind the user's back.
    record.seriesCount = static_cast<int>(members.size());
    PanelCointDialogRecord dialog(record);
    if (CointViewAsks("PANEL_COINT", options) && RunDialog("PANEL_COINT", dialog) != kDialogOk) {
        // Leaving the dialog still has to end with an error set, so the silent one is used unless
        // another is pending.
        if (!ErrorPending()) SetError(kErrorSilent);
        return nullptr;
    }
    PanelCointTest run;
    run.options = record;
    record.saveName.clear();
    run.names = names;
    run.levelsText = Joined(names);
    run.page = page;
    const sample& current = *page->pageSample;
    run.sampleText = SampleTextOf(*page->pageSample).c_str();
    WFStructure& structure = *page->structure;
    const int count = structure.CrossSectionCount();
    run.sections.resize(static_cast<size_t>(count));
    // The sample text can carry only one IF, so the cross-section condition is joined with AND
    // when IF is already there. For i = 0, "1990 2000" becomes "1990 2000 IF @CROSSID=1"; the
    // number counts from 1, the loop from 0.
    const std::string joiner = run.sampleText.find("IF") != std::string::npos ? " AND @CROSSID=" : " IF @CROSSID=";
    for (int i = 0; i < count; ++i) {
        CointCrossSection& section = run.sections[static_cast<size_t>(i)];
        section.label = structure.GetCrossSectionLabel(i);
        // The preset 0 and -1 describe an empty range. A cross-section without rows keeps its slot
        // and label but is marked as having no data, so sections and the Johansen lists keep the
        // same indexes.
        int first = 0, last = -1;
        if (structure.GetCrossSectionRange(i, &first, &last) && last >= first) LoadSection(section, members, current, first, last);
        else section.hasData = false;
        run.johansenVariables.push_back(run.levelsText);
        run.johansenSamples.push_back(run.sampleText + joiner + std::to_string(i + 1));
    }
    return run.RunAndWrite();
}

viewObject* ViewPoolCointegrationTest(const std::vector<std::string>& identifiers, const std::string& variables,
                                      const OptionList& options) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    if (page->IsPanel()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "Pool cointegration testing is not available in a", nullptr);
        return nullptr;
    }
    PanelCointOptions& record = PoolRecord();
    if (IsProgramRunning()) {
        // An empty variable list is an error only in a program. The check precedes Reset, so a
        // refused command leaves the record as it was.
        if (vstring(variables.c_str()).Trimmed().IsEmpty()) {
            SetErrorWithChars(kErrorSyntax, "", "missing required argument in COINT");
            return nullptr;
        }
        record.Reset();
    }
    record.saveName.clear();
    record.ParseOptions(variables, ItemsOfOptionList(options));
    if (ErrorPending()) {
        if (IsProgramRunning()) return nullptr;
        ClearError();
    }
    record.isPool = 1;
    record.poolCrossSections = identifiers;
    // Typed interactively without options, the dialog asks; a failed run
    // shows its error and asks again with the settings that failed.
    const bool ask = CointViewAsks("POOL_COINT", options);
    PanelCointDialogRecord dialog(record);
    for (;;) {
        if (ask && RunDialog("POOL_COINT", dialog) != kDialogOk) {
            // Unlike the group view, leaving this dialog resets the record, so the next call does
            // not begin with the abandoned settings.
            record.Reset();
            if (!ErrorPending()) SetError(kErrorSilent);
            return nullptr;
        }
        Table* table = RunPoolCointegration(record, identifiers, *page);
        // The loop ends on success, on a user break, or after one run when no dialog is in use.
        // Other failures lead back to the dialog.
        if (table || !ask || ErrorCode() == kErrorUserBreak) return table;
        ShowError();
        // The error must be cleared before the next pass, because Validate returns false while one
        // is pending and the new settings would never be tried.
        ClearError();
    }
}

void RegisterPanelCointegrationViews() {
    GroupCointegrationAccess access;
    // The dispatcher is registered rather than the panel view itself, so the choice between panel
    // and Johansen test is made when the view is shown.
    access.ShowCointegrationTest = ShowGroupCointegration;
    RegisterGroupCointegrationAccess(access);
}
