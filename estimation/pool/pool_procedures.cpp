// The pool's procedures over its series: GENR over every cross-section,
// DELETE of pool series, MAKESTATS (statistics across the cross-sections
// at each observation) and the search for a free base name.
#include <memory>
#include <string>
#include <vector>

#include "command/commands/sample_commands.h"
#include "workfile/pages/workbook.h"
#include "command/program/execution_mode.h"
#include "command/commands/command_dialog_records.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "command/command_processor.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "data/series/series.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_dialog_records.h"
#include "estimation/pool/pool_series_lists.h"
#include "matrix/functions/sample_moments.h"
#include "workfile/pages/workfile.h"

namespace {

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// The MAKESTATS statistics in their order, with the words that choose them
// (the first is the series name's suffix).
struct StatisticWord {
    const char* suffix;
    const char* other;
};
constexpr StatisticWord kStatisticWords[kPoolStatisticCount] = {
    {"OBS", nullptr}, {"MEAN", nullptr}, {"MED", "MEDIAN"}, {"VAR", "VARIANCE"}, {"SD", nullptr},
    {"SKEW", "SKEWNESS"}, {"KURT", "KURTOSIS"}, {"JARQ", nullptr}, {"MIN", nullptr}, {"MAX", nullptr},
};

double Statistic(const SampleMoments& m, int which) {
    if (m.count == 0) return which == 0 ? 0.0 : NA;
    switch (which) {
        case 0: return m.count;
        case 1: return m.mean;
        case 2: return m.median;
        // The variance of the values about their mean with divisor n - 1,
        // the square of the standard deviation.
        case 3: return m.count > 1 ? m.sumSqDev / (m.count - 1) : NA;
        case 4: return m.stdDev;
        case 5: return m.skewness;
        case 6: return m.kurtosis;
        case 7: return m.jarqueBera;
        case 8: return m.minimum;
        default: return m.maximum;
    }
}

std::string StatisticSeriesName(const Pool& pool, const std::string& item, const char* suffix) {
    std::string name = item.find('?') == std::string::npos ? item + "_?" : item;
    SubstituteCrossSection(pool, name, suffix, true, false);
    return UpperAscii(name);
}

// An untitled object lives only in a window, which disposes of it when it
// closes: without windows (or in a program) it goes at once.
void ShowUntitled(std::unique_ptr<nobject> made) {
    if (ErrorPending() || IsProgramRunning() || !GetObjectWindowAccess().ShowWindow) return;
    nobject* object = FinishNewObject(made.release(), "", false, true, nullptr, nullptr, true);
    // An untitled object lives in its window: one that no window took is
    // dropped, since nothing else would own it.
    if (object && !object->HasName() && !object->GetWindow()) delete object;
}

}  // namespace

PoolStatSettings& PoolStatRecord() {
    static PoolStatSettings record;
    return record;
}

namespace {

// The assignment computed for every cross-section over the sample (the
// page's current one when null). Arithmetic errors (60 to 70) leave a
// series computed: the other cross-sections are computed still, and the
// first such error is pending at the end. Any other error stops the loop.
void GenrEveryCrossSection(Pool& pool, const std::string& text, const sample* over) {
    // Typed in any case: @INGRP and the names are read in upper case, texts
    // in quotes as they stand.
    const std::string upper = UpperAsciiOutsideQuotes(text);
    int firstMathError = 0;
    for (const std::string& identifier : pool.IdentifierList()) {
        std::string assignment = upper;
        SubstituteCrossSection(pool, assignment, identifier, true, true);
        if (ErrorPending()) return;
        if (over) RunGenrOverSample(vstring(assignment.c_str()), *over);
        else RunGenr(vstring(assignment.c_str()));
        if (!ErrorPending()) continue;
        const int code = CurrentError().code;
        if (!IsMathWarning(code)) return;
        if (!firstMathError) firstMathError = code;
        ClearError();
    }
    if (firstMathError) SetError(firstMathError);
    if (!StatusOutputOn()) return;
    RepaintStaleObjectWindows();
    if (!ErrorPending()) ShowStatusText("Pool variables successfully computed");
}

}  // namespace

void PoolGenr(Pool& pool, const std::string& text) {
    if (ErrorPending() || pool.IdentifierList().empty()) return;
    if (!TrimmedBlanks(text).empty()) {
        GenrEveryCrossSection(pool, text, nullptr);
        return;
    }
    if (!CanShowDialog() || !HasDialog("Genr")) {
        SetErrorWithChars(kErrorIncompleteInBatch, "GENR", "");
        return;
    }
    // The dialog asks again, over what was typed, until the equation
    // computes (arithmetic errors of some observations count as computed)
    // or the user cancels.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    vstring equation, sampleText;
    for (;;) {
        if (sampleText.Trimmed().IsEmpty() && page && page->pageSample)
            sampleText.AssignFromChars(page->pageSample->GetText(false).c_str());
        GenrRecord asked;
        asked.equation = equation;
        asked.sampleText = sampleText;
        if (RunDialog("Genr", asked) != kDialogOk) return;
        equation = asked.equation;
        sampleText = asked.sampleText;
        if (equation.Trimmed().IsEmpty()) return;
        std::unique_ptr<sample> over;
        if (!sampleText.Trimmed().IsEmpty()) {
            over = std::make_unique<sample>(page, "");
            over->SetFromText(sampleText.Trimmed().c_str(), 0, false);
            if (ErrorPending()) return;
        }
        GenrEveryCrossSection(pool, equation.c_str(), over.get());
        if (!ErrorPending() || IsMathWarning(CurrentError().code)) return;
        ShowError();
    }
}

void PoolDeleteSeries(Pool& pool, const std::string& text) {
    if (ErrorPending()) return;
    // Without a text the prompt asks; the answer is not remembered.
    const std::string list = TrimmedBlanks(text).empty() ? PoolSeriesListText(pool, "", false, false) : text;
    if (ErrorPending() || TrimmedBlanks(list).empty()) return;
    const std::vector<std::string> names = ExpandPoolSeriesNames(pool, list);
    if (ErrorPending() || names.empty()) return;
    workfile* page = CurrentPage();
    if (!page) {
        SetError(kErrorNoWorkfile);
        return;
    }
    for (const std::string& name : names) {
        if (ErrorPending()) return;
        page->RemoveObject(name.c_str(), 0, true);
    }
}

workfile* PoolItemSeries(const Pool& pool, const std::vector<std::string>& items,
                         std::vector<std::vector<series*>>& columns) {
    columns.clear();
    if (ErrorPending()) return nullptr;
    const std::vector<std::string> identifiers = pool.IdentifierList();
    if (identifiers.empty()) {
        SetError(kErrorNoPoolIdentifiers);
        return nullptr;
    }
    workfile* page = CurrentPage();
    if (!page || !page->pageSample) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    columns.resize(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        for (const std::string& identifier : identifiers) {
            std::string name = items[k];
            SubstituteCrossSection(pool, name, identifier, true, true);
            if (ErrorPending()) return nullptr;
            series* found = page->FindSeries(UpperAscii(name).c_str(), false, true);
            if (!found || ErrorPending()) return nullptr;
            columns[k].push_back(found);
        }
    return page;
}

std::vector<series*> PoolMakeStatSeries(Pool& pool, const bool (&selection)[kPoolStatisticCount], const std::string& text,
                                        int sampleMode, bool overwrite) {
    std::vector<series*> made;
    const std::vector<std::string> items = PoolWords(text);
    // columns[item][cross-section]: the series of each item per cross-section.
    std::vector<std::vector<series*>> columns;
    workfile* page = PoolItemSeries(pool, items, columns);
    if (!page) return made;
    const size_t n = pool.IdentifierList().size();
    const int rows = page->ObservationCount();
    const sample& current = *page->pageSample;
    // Balanced: only periods where every cross-section has every series.
    std::vector<char> included(static_cast<size_t>(rows), 0);
    for (int t = 0; t < rows; ++t) {
        bool keep = current.IsIncluded(t);
        if (keep && sampleMode == kPoolSampleBalanced)
            for (const auto& column : columns)
                for (series* s : column)
                    if (IsNA(s->Value(t))) keep = false;
        included[static_cast<size_t>(t)] = keep ? 1 : 0;
    }
    // The output series, item by item and statistic by statistic.
    std::vector<std::vector<series*>> outputs(items.size(), std::vector<series*>(kPoolStatisticCount, nullptr));
    for (size_t k = 0; k < items.size(); ++k) {
        for (int which = 0; which < kPoolStatisticCount; ++which) {
            if (!selection[which]) continue;
            std::string name = StatisticSeriesName(pool, items[k], kStatisticWords[which].suffix);
            if (name.size() > 24) name.resize(24);
            if (CheckObjectName(name.c_str(), true) != 0) return made;
            nobject* existing = page->FindObject(name.c_str(), 0, false);
            if (existing && !overwrite) name = page->GetFreeName(name.c_str(), true).c_str();
            series* target = overwrite ? dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false)) : nullptr;
            if (!target) {
                if (overwrite && page->FindObject(name.c_str(), 0, false)) {
                    SetErrorWithChars(kErrorWrongTypeExists, name.c_str(), "");
                    return made;
                }
                target = new series(name.c_str(), 1, 1, kSeriesStored);
                page->AddObject(target);
                if (ErrorPending()) return made;
            }
            outputs[k][static_cast<size_t>(which)] = target;
            made.push_back(target);
        }
    }
    std::vector<double> values(n);
    for (int t = 0; t < rows; ++t) {
        if (!included[static_cast<size_t>(t)]) continue;
        std::vector<char> taking(n, 1);
        if (sampleMode == kPoolSampleCommon)
            for (size_t i = 0; i < n; ++i)
                for (const auto& column : columns)
                    if (IsNA(column[i]->Value(t))) taking[i] = 0;
        for (size_t k = 0; k < items.size(); ++k) {
            for (size_t i = 0; i < n; ++i) values[i] = taking[i] ? columns[k][i]->Value(t) : NA;
            SampleMoments moments;
            ColumnMoments(moments, values.data(), static_cast<int>(n));
            if (selection[2]) ColumnOrderStatistics(moments, values.data(), static_cast<int>(n));
            for (int which = 0; which < kPoolStatisticCount; ++which)
                if (series* out = outputs[k][static_cast<size_t>(which)]) out->SetValue(t, Statistic(moments, which));
        }
    }
    return made;
}

void PoolMakeStatistics(Pool& pool, const std::string& text, const OptionList& options) {
    if (ErrorPending()) return;
    // "series ... @ statistics ...": without the separator, or with nothing
    // before it, the dialog asks for the series.
    const size_t at = text.find("@ ");
    bool ask = at == std::string::npos || at == 0;
    bool selection[kPoolStatisticCount] = {};
    bool any = false;
    if (at != std::string::npos) {
        for (const std::string& word : PoolWords(text.substr(at + 2))) {
            for (int which = 0; which < kPoolStatisticCount; ++which) {
                const StatisticWord& w = kStatisticWords[which];
                const std::string upper = UpperAscii(word);
                if (upper == w.suffix || (w.other && upper == w.other)) selection[which] = any = true;
            }
        }
    }
    if (!any) ask = true;
    std::string seriesText = ask ? std::string() : UpperAscii(TrimmedBlanks(text.substr(0, at)));
    int sampleMode = kPoolSampleCommon;
    bool overwrite = false;
    for (int i = 0; i < options.count && i < 20; ++i) {
        const std::string option = UpperAscii(options.items[i].c_str());
        if (option.empty()) continue;
        if (option[0] == 'B') sampleMode = kPoolSampleBalanced;
        else if (option[0] == 'I') sampleMode = kPoolSampleIndividual;
        if (option[0] == 'O') overwrite = true;
    }
    if (ask && HasDialog("POOL_MAKESTATS") && CanShowDialog()) {
        PoolStatSettings& record = PoolStatRecord();
        record.Clear();
        for (int which = 0; which < kPoolStatisticCount; ++which) record.statistics[which] = selection[which];
        record.seriesText = seriesText.empty() ? PoolDefaultSeriesList(pool) : seriesText;
        record.SetSampleMode(sampleMode);
        if (RunDialog("POOL_MAKESTATS", record) != kDialogOk) return;
        seriesText = UpperAscii(TrimmedBlanks(record.seriesText));
        sampleMode = record.SampleMode();
        any = false;
        for (int which = 0; which < kPoolStatisticCount; ++which) any = (selection[which] = record.statistics[which]) || any;
    } else if (ask) {
        // A program must name both the series and the statistics.
        SetErrorWithChars(kErrorIncompleteInBatch, "MAKESTATS", "- name the series and the statistics after \"@\"");
        return;
    }
    if (!any || PoolWords(seriesText).empty()) return;
    const std::vector<series*> made = PoolMakeStatSeries(pool, selection, seriesText, sampleMode, overwrite);
    if (ErrorPending() || made.empty()) return;
    // Interactively the new series open together in an untitled group,
    // which goes with its window.
    auto group = std::make_unique<series_list>(static_cast<int>(made.size()) + 1);
    for (series* s : made) group->AddSeries(s, 0, false, -1, true, nullptr);
    ShowUntitled(std::move(group));
}

std::string PoolDefaultSeriesList(Pool& pool) {
    if (!pool.seriesListText.empty()) return pool.seriesListText;
    std::string spec = pool.specification;
    const size_t at = spec.find("@ ");
    if (at != std::string::npos) spec.erase(at, 1);
    // The dependent variable and the regressors, without the instruments,
    // the @-words, lags, AR terms and the constant (which is no series).
    std::string list;
    for (std::string word : PoolWords(spec)) {
        word = LowerAscii(word);
        if (word == "@inst" || word == "@cxinst" || word == "@perinst") break;
        if (word == "@reg" || word == "@cxreg" || word == "@perreg") continue;
        if (!word.empty() && word.back() == ')') {
            int depth = 0;
            size_t open = std::string::npos;
            for (size_t i = word.size(); i-- > 0;) {
                if (word[i] == ')') ++depth;
                else if (word[i] == '(' && --depth == 0) {
                    open = i;
                    break;
                }
            }
            if (open != std::string::npos && open > 0) word.erase(open);
        }
        if (word == "ar" || word == "c") continue;
        list += word + " ";
    }
    pool.seriesListText = list;
    return list;
}

std::string PoolSeriesListText(Pool& pool, const std::string& typed, bool remember, bool expand) {
    std::string text = TrimmedBlanks(typed);
    if (text.empty()) {
        if (remember) text = PoolDefaultSeriesList(pool);
        if (HasDialog("POOL_LIST") && CanShowDialog()) {
            PoolSeriesListRecord record;
            record.text = text;
            if (RunDialog("POOL_LIST", record) != kDialogOk) return std::string();
            text = TrimmedBlanks(record.text);
        }
    }
    if (remember) pool.seriesListText = text;
    return expand ? ExpandPoolSeriesList(pool, text) : text;
}

std::string PoolFindFreeBaseName(const Pool& pool, const std::string& base) {
    if (ErrorPending()) return std::string();
    workfile* page = CurrentPage();
    const std::vector<std::string> identifiers = pool.IdentifierList();
    for (int i = 0; i <= 1000; ++i) {
        std::string candidate = base;
        if (i >= 1 && i <= 9) candidate += "0" + std::to_string(i);
        else if (i >= 10) candidate += std::to_string(i);
        candidate = UpperAscii(candidate);
        bool free = true;
        for (const std::string& identifier : identifiers)
            if (page && page->FindObject((candidate + identifier).c_str(), 0, false)) free = false;
        if (free) return candidate;
    }
    SetErrorWithChars(kErrorInternal, "", "not able to find a suitable basename");
    return std::string();
}

void PoolStoreOrFetch(Pool& pool, bool fetch, const std::string& text, const OptionList& options) {
    if (ErrorPending()) return;
    const std::string list = PoolSeriesListText(pool, text, true, false);
    if (ErrorPending() || TrimmedBlanks(list).empty()) return;
    // The names become command text: each must be an object name, so that
    // an identifier cannot carry words of its own into the command.
    const std::vector<std::string> names = ExpandPoolSeriesNames(pool, UpperAsciiOutsideQuotes(list));
    if (ErrorPending() || names.empty()) return;
    std::string line = fetch ? "FETCH" : "STORE";
    std::string optionPart;
    for (int i = 0; i < options.count; ++i) {
        const std::string option = options.items[i].c_str();
        if (option.empty()) continue;
        // An option that could close the option list would end it early
        // and put the rest of its text among the names.
        if (option.find_first_of("()\r\n") != std::string::npos) {
            SetErrorWithChars(kErrorInvalidOption, option.c_str(), "");
            return;
        }
        optionPart += option + ",";
    }
    if (!optionPart.empty()) line += "(" + optionPart + ")";
    for (const std::string& name : names) line += " " + name;
    ExecuteCommandLine(vstring(line.c_str()), false);
}

void PoolMakeGroup(Pool& pool, const std::string& text, const std::string& name) {
    if (ErrorPending()) return;
    const std::string list = PoolSeriesListText(pool, text, true, true);
    if (ErrorPending() || TrimmedBlanks(list).empty()) return;
    auto group = std::make_unique<series_list>(30);
    group->AddItems(UpperAsciiOutsideQuotes(list).c_str(), false, false, kItemExpressions, false, nullptr);
    if (ErrorPending()) return;
    const std::string groupName = UpperAscii(TrimmedBlanks(name));
    if (groupName.empty()) ShowUntitled(std::move(group));
    else FinishNewObject(group.release(), groupName.c_str(), false, true, nullptr, nullptr, false);
}
