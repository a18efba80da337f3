// Reading a foreign dataset into a new workfile page: the table and its
// columns chosen, the page made with one series per column and one value
// map per map table, the rows read straight into the series, display
// formats chosen and the page offered its dating. A read from the command
// window runs the dataset dialogs and the read wizard of text files of the
// window kit when it provides them.
#include "import/dataset_read.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/lists/object_list.h"
#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/name_patterns.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "core/threads/share_out.h"
#include "data/dates/date_value.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "platform/virtual_memory.h"
#include "import/dataset_dialog_records.h"
#include "platform/text_encoding.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_structure.h"

namespace {

bool BeginsNoCase(const std::string& text, const char* head) {
    const size_t n = std::strlen(head);
    return text.size() >= n && UpperAscii(text.substr(0, n)) == head;
}

void SetDatasetError(const char* detail) { SetErrorWithChars(kErrorDatasetLibrary, "", detail); }

// The library's status through the error channel; a cancelled library
// prompt is the user's Cancel.
bool Report(int status) {
    if (status == 0) return true;
    const int code = DsGetErrno();
    ReportDatasetError(status);
    if (code == kDsCancelled) {
        ClearError();
        SetError(kErrorSilent);
    }
    return false;
}

// A column's name as a legal object name (upper case).
vstring LegalReadName(const std::string& wanted) {
    vstring legal(UpperAscii(wanted).c_str());
    MakeLegalName(legal, true);
    ClearError();
    return legal;
}

// Whether the name is a legal object name but for its case: one to 24
// letters, digits, '_' and '$' of ASCII, led by a letter or '_'.
bool LegalButForCase(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(kMaxObjectNameLength)) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0]) && name[0] != '_') return false;
    for (size_t k = 1; k < name.size(); ++k) {
        const char c = name[k];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$') return false;
    }
    return true;
}

// LegalReadName as text, with *own set when the legal name is the column's
// own name in upper case. Most columns of a wide file are named so: their
// legal name is had without the general rule's copies and passes.
std::string LegalReadNameText(const std::string& wanted, bool* own) {
    if (LegalButForCase(wanted)) {
        std::string upper = UpperAscii(wanted);
        if (!IsReservedName(upper.c_str())) {
            ClearError();
            *own = true;
            return upper;
        }
    }
    std::string legal = LegalReadName(wanted).c_str();
    *own = legal == UpperAscii(wanted);
    return legal;
}

// The name as a legal object name of the page (upper case), taking the
// first free of the name, its first 21 characters through the free-name
// rule and the free name of the fallback base. Empty with the error set
// after a third failure. A caller that has the legal name already passes
// it, and passes known free when it has found the name free on the page
// and nothing can have taken it since.
template <typename MakeObject>
nobject* StoreUnderReadName(workfile* page, const std::string& wanted, const char* fallbackBase, MakeObject make,
                            const std::string* knownLegal = nullptr, bool knownFree = false) {
    std::string computed;
    if (!knownLegal) computed = LegalReadName(wanted).c_str();
    const std::string& legal = knownLegal ? *knownLegal : computed;
    // The free names are asked for only when the name before them fails:
    // a page is not searched twice more for every column that keeps its own.
    constexpr int kTries = 3;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        ClearError();
        std::string freeName;
        if (attempt == 1) freeName = page->MakeFreeName(legal.substr(0, 21).c_str(), nullptr).c_str();
        if (attempt == 2) freeName = page->MakeFreeName(fallbackBase, nullptr).c_str();
        const std::string& name = attempt == 0 ? legal : freeName;
        if (name.empty() || (!(knownFree && attempt == 0) && page->FindObject(name.c_str(), 0, false))) {
            if (attempt + 1 == kTries) SetErrorWithChars(kErrorExists, name.c_str(), "");
            continue;
        }
        nobject* made = make();
        if (made->RenameInWorkfile(name.c_str(), 1, 1) && !ErrorPending()) return made;
        delete made;
    }
    return nullptr;
}

void ShowStatus(const std::string& text) { ShowStatusText(text.c_str()); }

// A read from the command window runs the dialogs the kit provides.
bool Interactive() {
    return !IsProgramRunning() && HasDialog("Table read specification") && HasDialog("DST_READTABLE");
}

// The read sheet over the table: false on Cancel, else true with
// *mapChoice the map choice the sheet ended with.
bool RunReadSheet(Dataset_r& dataset, Datatable_r& table, int* mapChoice) {
    DatasetReadSheetRecord record;
    record.dataset = &dataset;
    record.table = &table;
    record.mapChoice = *mapChoice;
    if (RunSheet("Table read specification", record) != kDialogOk) return false;
    *mapChoice = record.mapChoice;
    return true;
}

}  // namespace

// --- pattern rule ----------------------------------------------------------------------

bool MatchesPatternList(const std::string& name, const std::string& patterns) {
    return vstring(name.c_str()).MatchesAnyPattern(vstring(patterns.c_str()));
}

bool PatternRuleStep(bool current, const std::string& name, const std::string& keep, const std::string& drop,
                     int mode) {
    switch (mode) {
        case 0: return MatchesPatternList(name, keep) && !(drop.find_first_not_of(' ') != std::string::npos &&
                                                            MatchesPatternList(name, drop));
        case 1: return current || MatchesPatternList(name, keep);
        case 2: return current && !MatchesPatternList(name, drop);
        default: return current;
    }
}

// --- Dataset ---------------------------------------------------------------------------

Dataset::~Dataset() {
    if (open && handle) {
        // The close's status is reported only when nothing else is pending.
        const int status = DsCloseDataset(handle);
        if (status && !ErrorPending()) ReportDatasetError(status);
    }
}

uint32_t Dataset::FormatFlags() const {
    const DsFormatAttr* attr = DsGetFormatAttr(spec.format);
    return attr ? attr->flags : 0;
}

int Dataset::Open(int mode) {
    if (ErrorPending()) return 0;
    if (spec.format < 0 && !spec.typeName.IsEmpty()) {
        SetDatasetError(("Unknown dataset type '" + std::string(spec.typeName.c_str()) + "'").c_str());
        return 0;
    }
    const int status = DsOpenDataset(&handle, spec.format, spec.path.c_str(), mode, writing, spec.server.c_str(),
                                     spec.userName.c_str(), spec.password.c_str(), spec.firstTimeout,
                                     spec.secondTimeout, nullptr);
    if (!Report(status)) {
        handle = nullptr;
        return 0;
    }
    open = 1;
    return 1;
}

int Dataset::CountTables() {
    ShowStatus("Analyzing dataset: obtaining table count");
    if (!Report(DsGetTableCount(handle, &tableCount))) return 0;
    kindCount[0] = kindCount[1] = kindCount[2] = 0;
    for (int i = 0; i < tableCount; ++i) {
        std::string name, description;
        int kind = 0;
        ShowStatus("Analyzing dataset: reading table description " + std::to_string(i + 1));
        if (!GetTableInfo(i, &name, &description, &kind)) return 0;
        if (kind >= 0 && kind <= 2) ++kindCount[kind];
    }
    return 1;
}

bool Dataset::GetTableInfo(int index, std::string* name, std::string* description, int* kind) {
    char nameBuffer[512] = {}, descriptionBuffer[512] = {};
    if (!Report(DsGetTableInfo(handle, nameBuffer, sizeof nameBuffer, descriptionBuffer, sizeof descriptionBuffer,
                               kind, index)))
        return false;
    *name = nameBuffer;
    *description = descriptionBuffer;
    return true;
}

// --- Datatable -------------------------------------------------------------------------

Datatable::~Datatable() { Close(); }

void Datatable::Close() {
    if (handle) {
        const int status = DsCloseTable(handle);
        if (status && !ErrorPending()) ReportDatasetError(status);
    }
    handle = nullptr;
    open = 0;
    if (owner.current == this) owner.current = nullptr;
}

int Datatable::Open(const std::string& tableText, int kindWanted, int mode) {
    if (ErrorPending()) return 0;
    Close();
    text = tableText;
    kind = kindWanted;
    if (!Report(DsOpenTable(&handle, owner.handle, text.c_str(), kind, mode))) {
        handle = nullptr;
        return 0;
    }
    open = 1;
    owner.current = this;
    char buffer[4096] = {};
    if (!Report(DsGetOpenTableInfo(handle, buffer, sizeof buffer, &modified))) return 0;
    resolved = buffer;
    rowCount = -1;
    columnCount = -1;
    return 1;
}

int Datatable::ColumnCount() {
    if (columnCount >= 0) return columnCount;
    int n = 0;
    if (!Report(DsGetVarCount(handle, &n))) return -1;
    if (n < 0) {
        SetError(kErrorInternal);
        return -1;
    }
    columnCount = n;
    return n;
}

bool Datatable::ColumnInfo(int i, std::string* name, std::string* label, std::string* mapName,
                           DsVarFormat* format) {
    char nameBuffer[64] = {}, labelBuffer[256] = {}, mapBuffer[64] = {};
    DsVarFormat scratch{};
    if (!Report(DsGetVar(handle, i, nameBuffer, sizeof nameBuffer, labelBuffer, sizeof labelBuffer, mapBuffer,
                         sizeof mapBuffer, format ? format : &scratch)))
        return false;
    if (name) *name = platform::Utf8ToWindows1252IfValid(nameBuffer);
    if (label) *label = platform::Utf8ToWindows1252IfValid(labelBuffer);
    if (mapName) *mapName = platform::Utf8ToWindows1252IfValid(mapBuffer);
    return true;
}

// --- Datatable_r -------------------------------------------------------------------------

namespace {

// A list of name patterns read into its words once, for a rule that tests
// every column of a wide table: the list is not read again for each name.
// A list whose reading raises an error is read for each name as before, so
// that the error comes where it always came.
class PatternWords {
public:
    explicit PatternWords(const std::string& patterns) : patterns_(patterns) {
        if (ErrorPending()) return;
        command reader(vstring(patterns.c_str()));
        for (;;) {
            vstring& word = reader.NextWord();
            if (ErrorPending()) {
                ClearError();
                return;
            }
            if (word.IsEmpty()) break;
            words_.emplace_back(word.c_str());
        }
        read_ = true;
    }
    bool Blank() const { return patterns_.find_first_not_of(' ') == std::string::npos; }
    bool Matches(const std::string& name) const {
        if (!read_) return MatchesPatternList(name, patterns_);
        for (const std::string& pattern : words_)
            if (WildcardMatch(name.c_str(), pattern.c_str(), true)) return true;
        return false;
    }

private:
    const std::string& patterns_;
    std::vector<std::string> words_;
    bool read_ = false;
};

// PatternRuleStep over lists read once.
bool PatternRuleStep(bool current, const std::string& name, const PatternWords& keep, const PatternWords& drop,
                     int mode) {
    switch (mode) {
        case 0: return keep.Matches(name) && !(!drop.Blank() && drop.Matches(name));
        case 1: return current || keep.Matches(name);
        case 2: return current && !drop.Matches(name);
        default: return current;
    }
}

}  // namespace

void Datatable_r::MarkColumnsByName(const char* keep, const char* drop, int mode, int typeMask) {
    const int n = ColumnCount();
    if (n < 0) return;
    selected.resize(static_cast<size_t>(n), 0);
    const std::string keepText = keep ? keep : "", dropText = drop ? drop : "";
    const PatternWords keepWords(keepText), dropWords(dropText);
    for (int i = 0; i < n && !ErrorPending(); ++i) {
        std::string name;
        DsVarFormat format{};
        if (!ColumnInfo(i, &name, nullptr, nullptr, &format)) return;
        int type = 0, width = 0;
        DsDecodeVarFormat(&type, &width, &format);
        if (type < 1 || type > 3 || !(typeMask & (1 << (type - 1)))) {
            if (type == kDsTypeUnusable) selected[static_cast<size_t>(i)] = 0;
            continue;
        }
        selected[static_cast<size_t>(i)] =
            PatternRuleStep(selected[static_cast<size_t>(i)] != 0, name, keepWords, dropWords, mode);
    }
}

bool Datatable_r::BuildColumnInfo() {
    columns.clear();
    const int n = ColumnCount();
    if (n < 0) return false;
    selected.resize(static_cast<size_t>(n), 0);
    columns.reserve(static_cast<size_t>(n - std::count(selected.begin(), selected.end(), 0)));
    const int longest = GlobalMaximumAlphaLength();
    for (int i = 0; i < n; ++i) {
        if (!selected[static_cast<size_t>(i)]) continue;
        OXColumnInfo info;
        DsVarFormat format{};
        if (!ColumnInfo(i, &info.name, &info.label, &info.mapName, &format)) return false;
        int width = 0;
        DsDecodeVarFormat(&info.type, &width, &format);
        if (info.type == kDsTypeUnusable) continue;
        if (width < 0) width = 40;
        info.width = std::min(std::max(width, 1), longest);
        info.column = i;
        columns.push_back(std::move(info));
    }
    if (columns.empty()) {
        SetDatasetError("No variables selected from dataset");
        return false;
    }
    return true;
}

namespace {

// The order in which to make the columns' series. The page's list is kept
// in name order, so series made in that order are each added at its end;
// made in column order, the generated names of a file without names
// (SERIES01 ... SERIES99, SERIES100 between SERIES10 and SERIES11) would
// each move a large part of the list, and a line of 300,000 fields would
// take minutes. Only when every column keeps its own name (no two alike,
// none taken on the page) is the order free: otherwise the columns are
// made in their order, which decides who keeps a name that two want.
struct CreationPlan {
    std::vector<size_t> order;
    // Each column's legal name where it is the column's own name in upper
    // case, which no page can change; else empty, for the name is then
    // made at the column's turn.
    std::vector<std::string> legal;
    // Every legal name was free on the page and no two are alike: the names
    // need not be looked for on the page again.
    bool namesFree = false;
};

CreationPlan PlanCreation(workfile* page, const std::vector<OXColumnInfo>& columns) {
    CreationPlan plan;
    plan.order.resize(columns.size());
    for (size_t k = 0; k < plan.order.size(); ++k) plan.order[k] = k;
    plan.legal.resize(columns.size());
    std::vector<std::string> names;
    names.reserve(columns.size());
    bool free = true;
    for (size_t k = 0; k < columns.size(); ++k) {
        bool own = false;
        std::string legal = LegalReadNameText(columns[k].name, &own);
        if (free) {
            if (legal.empty() || page->FindObject(legal.c_str(), 0, false)) free = false;
            else names.push_back(legal);
        }
        if (own) plan.legal[k] = std::move(legal);
    }
    if (!free) return plan;
    std::vector<size_t> sorted = plan.order;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](size_t a, size_t b) { return CompareObjectNames(names[a].c_str(), names[b].c_str()) < 0; });
    for (size_t k = 1; k < sorted.size(); ++k)
        if (CompareObjectNames(names[sorted[k - 1]].c_str(), names[sorted[k]].c_str()) == 0) return plan;
    plan.order = std::move(sorted);
    plan.namesFree = true;
    return plan;
}

// From this many bytes of numbers on, a table's series are made on small
// pages (platform::SmallPagesScope): the file's map and the table's cells
// already hold as much again. Reads of 3 x 10^6 and 10^7 rows by 10
// columns took a seventh and a quarter less time so; at 10^6 rows it made
// no difference.
constexpr uint64_t kSmallPagesFrom = uint64_t{128} << 20;

}  // namespace

std::vector<series*> Datatable_r::CreateSeries(const std::string& path, bool history, bool valuesFollow) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || ErrorPending()) return {};
    std::vector<series*> made(columns.size(), nullptr);
    ShowStatus("Setting up the series...");
    std::optional<platform::SmallPagesScope> smallPages;
    if (valuesFollow && rowCount > 0 &&
        static_cast<uint64_t>(rowCount) * columns.size() * sizeof(double) >= kSmallPagesFrom)
        smallPages.emplace();
    const CreationPlan plan = PlanCreation(page, columns);
    const std::string imported = "Imported from '" + path + "'";
    for (size_t step = 0; step < plan.order.size(); ++step) {
        const size_t column = plan.order[step];
        const OXColumnInfo& info = columns[column];
        const bool text = info.type == kDsTypeText;
        const int width = info.width;
        if (IsStatusOutputOn()) ShowStatus("Creating series " + std::to_string(step + 1));
        const std::string* legal = plan.legal[column].empty() ? nullptr : &plan.legal[column];
        nobject* stored = StoreUnderReadName(
            page, info.name, text ? "ALPHA" : "SER",
            [text, width, valuesFollow]() -> nobject* {
                if (text) return new seriesAlpha(width);
                // A large page's series would be written three times:
                // cleared, filled with NA and read into.
                if (valuesFollow) return new series(series::ValuesFollow{}, kSeriesStored);
                return new series(kSeriesStored);
            },
            legal, plan.namesFree && legal);
        if (!stored) {
            if (valuesFollow)
                for (series* s : made)
                    if (s) std::fill_n(s->Data(), s->GetLength(), NA);
            return {};
        }
        auto* created = static_cast<series*>(stored);
        if (history) {
            // The own name in upper case is the legal name when it is kept.
            const bool kept = legal && *legal == created->GetNameChars();
            if (!kept) {
                const std::string upper = UpperAscii(info.name);
                if (upper != created->GetNameChars()) {
                    created->SetDisplayName(info.name.substr(0, 64).c_str());
                    created->AddHistoryLine(("Excel name: " + upper).c_str());
                }
            }
            if (!info.label.empty()) created->SetDescription(info.label.c_str());
            created->AddHistoryLine(imported.c_str());
        }
        if (info.type == kDsTypeDate) created->cellFormat.part0.word = DisplayFormat::kModeDateTime;
        made[column] = created;
    }
    ShowStatus("Created " + std::to_string(made.size()) + " series");
    return made;
}

void Datatable_r::WarnReplacedCharacters(size_t column, series& target, int obs) {
    if (replacedWarned.size() < columns.size()) replacedWarned.resize(columns.size(), 0);
    if (replacedWarned[column]) return;
    replacedWarned[column] = 1;
    const std::string warning = "characters that Windows-1252 cannot hold read as \"?\" in " +
                                std::string(target.GetNameChars()) + " from \"" + owner.spec.path.c_str() +
                                "\" (first in row " + std::to_string(obs + 1) + ")";
    ShowWarning(vstring(warning.c_str()));
}

bool Datatable_r::ReadRowElements(const std::vector<series*>& made, int obs, bool* cut) {
    const int longest = GlobalMaximumAlphaLength();
    std::vector<char> buffer;
    for (size_t k = 0; k < columns.size(); ++k) {
        const OXColumnInfo& info = columns[k];
        series* target = made[k];
        int status = 0, spare = 0;
        if (info.type == kDsTypeNumber || info.type == kDsTypeDate) {
            const DsElementFormat format{info.type == kDsTypeDate ? kDsElemDate : kDsElemNumber, 8};
            double value = NA;
            if (!Report(DsReadElem(handle, &status, info.column, &format, &value, &spare))) return false;
            target->Data()[obs] = std::isnan(value) || spare ? NA : value;
        } else if (info.type == kDsTypeText) {
            auto* alpha = static_cast<seriesAlpha*>(target);
            int width = alpha->MaxLength();
            buffer.assign(static_cast<size_t>(width) + 1, 0);
            DsElementFormat format{kDsElemText, width + 1};
            if (!Report(DsReadElem(handle, &status, info.column, &format, buffer.data(), &spare))) return false;
            if (status == kDsTextCut) {
                if (width < longest) {
                    buffer.assign(static_cast<size_t>(longest) + 1, 0);
                    format.width = longest + 1;
                    status = 0;
                    if (!Report(DsReadElem(handle, &status, info.column, &format, buffer.data(), &spare)))
                        return false;
                    const int needed = static_cast<int>(std::strlen(buffer.data()));
                    if (status == kDsTextCut) *cut = true;
                    alpha->SetMaxLength(status == kDsTextCut ? longest : std::max(needed, width), 0);
                } else {
                    *cut = true;
                }
            }
            size_t replaced = 0;
            alpha->SetText(obs, platform::Utf8ToWindows1252IfValid(buffer.data(), &replaced).c_str(), 0);
            if (replaced) WarnReplacedCharacters(k, *alpha, obs);
        } else {
            SetError(kErrorInternal);
            return false;
        }
    }
    return !ErrorPending();
}

// --- Datatable_rdata -----------------------------------------------------------------------

bool Datatable_rdata::SelectRows(const std::string& condition) {
    if (ErrorPending()) return false;
    if (condition.find_first_not_of(' ') != std::string::npos) {
        if (!EvaluateSelection(condition)) return false;
    } else {
        ShowStatus("Analyzing table: obtaining row count");
        int64_t n = 0;
        if (!Report(DsGetRowCount(handle, &n))) return false;
        rowCount = n;
        keptRows = n;
        mask.clear();
    }
    if (rowCount <= 0) {
        SetDatasetError("No valid observations found in source");
        return false;
    }
    return true;
}

bool Datatable_rdata::NumbersOnly() const {
    for (const OXColumnInfo& info : columns)
        if (info.type == kDsTypeText) return false;
    return true;
}

namespace {

// Threads that copy a table's columns of numbers into their series.
constexpr int kMostCopyThreads = 4;
// Below this many values a thread costs more than it saves.
constexpr int64_t kValuesForThreads = int64_t{1} << 20;

int CopyThreads() { return std::min(UsableCores(), kMostCopyThreads); }

}  // namespace

bool Datatable_rdata::CopyColumnsAtOnce(const std::vector<series*>& made) {
    const size_t count = columns.size();
    const int threadCount = std::min<int>(CopyThreads(), static_cast<int>(count));
    if (threadCount < 2 || rowCount * static_cast<int64_t>(count) < kValuesForThreads) return false;
    // The reads are those the threads will make, each asked here once for
    // its last row: a read that would fail fails here, on this thread.
    for (size_t k = 0; k < count; ++k) {
        double last = NA;
        if (DsReadNumbers(handle, columns[k].column, rowCount - 1, 1, &last) != 0) return false;
    }
    // Each series' fresh pages are first touched by the thread that fills
    // them, so the columns are faulted in as well as copied side by side.
    ShareOut(count, static_cast<size_t>(threadCount),
             [&](size_t k) { DsReadNumbers(handle, columns[k].column, 0, rowCount, made[k]->Data()); });
    return true;
}

bool Datatable_rdata::ReadRows(const std::vector<series*>& made, bool* cut) {
    if (NumbersOnly() && mask.empty() && CopyColumnsAtOnce(made)) {
        ShowStatus(std::to_string(rowCount) + (rowCount > 1 ? " rows" : " row") + " read, " +
                   std::to_string(rowCount) + (rowCount > 1 ? " rows" : " row") + " used");
        return !ErrorPending();
    }
    if (NumbersOnly()) {
        // Numbers only: each column is copied whole, then cut by the mask.
        std::vector<double> all;
        int obs = 0;
        auto failFrom = [&](size_t k) {
            for (; k < columns.size(); ++k) std::fill_n(made[k]->Data(), made[k]->GetLength(), NA);
            return false;
        };
        for (size_t k = 0; k < columns.size(); ++k) {
            double* target = made[k]->Data();
            if (mask.empty()) {
                if (!Report(DsReadNumbers(handle, columns[k].column, 0, rowCount, target))) return failFrom(k);
                obs = static_cast<int>(rowCount);
                continue;
            }
            all.resize(static_cast<size_t>(rowCount));
            if (!Report(DsReadNumbers(handle, columns[k].column, 0, rowCount, all.data()))) return failFrom(k);
            obs = 0;
            for (int64_t row = 0; row < rowCount; ++row)
                if (mask[static_cast<size_t>(row)]) target[obs++] = all[static_cast<size_t>(row)];
        }
        ShowStatus(std::to_string(rowCount) + (rowCount > 1 ? " rows" : " row") + " read, " + std::to_string(obs) +
                   (obs > 1 ? " rows" : " row") + " used");
        return !ErrorPending();
    }
    int obs = 0;
    for (int64_t row = 0; row < rowCount; ++row) {
        int more = 0;
        if (!Report(DsReadRow(handle, &more))) return false;
        if (!more) break;
        if (!mask.empty() && !mask[static_cast<size_t>(row)]) continue;
        if (!ReadRowElements(made, obs, cut)) return false;
        ++obs;
        if ((row & 0xFFFF) == 0xFFFF && PumpMessages() == kErrorUserBreak) return false;
    }
    ShowStatus(std::to_string(rowCount) + (rowCount > 1 ? " rows" : " row") + " read, " + std::to_string(obs) +
               (obs > 1 ? " rows" : " row") + " used");
    return !ErrorPending();
}

// --- Dataset_r -------------------------------------------------------------------------

void Dataset_r::ListMapTables() {
    mapTables.clear();
    mapTableNames.clear();
    ShowStatus("Analyzing dataset: reading table types ");
    for (int i = 0; i < tableCount && !ErrorPending(); ++i) {
        std::string name, description;
        int kind = 0;
        if (!GetTableInfo(i, &name, &description, &kind)) return;
        if (kind != 1) continue;
        mapTables.push_back(i);
        mapTableNames.push_back(name);
    }
    mapSelected.assign(mapTables.size(), 0);
    mapsListed = true;
}

void Dataset_r::MarkTablesByName(const char* keep, const char* drop, int mode) {
    for (size_t i = 0; i < mapTableNames.size(); ++i)
        mapSelected[i] = PatternRuleStep(mapSelected[i] != 0, mapTableNames[i], keep ? keep : "", drop ? drop : "", mode);
}

void Dataset_r::ChooseReadTable() {
    if (ErrorPending()) return;
    const bool choose = Interactive() && (spec.table.IsEmpty() || spec.table.EqualsChars("<data table>"));
    int own = -1;
    if (choose) DsGetDatasetFormat(handle, &own);
    // A text, HTML or spreadsheet file read from the command window without
    // an option string runs the read wizard, before the one-table rule: the
    // library reports a text file as one table.
    if (choose && (own == kDsFormatText || own == kDsFormatHtml || own == kDsFormatExcel || own == kDsFormatExcelXml) &&
        HasDialog("ASCII Read")) {
        TextReadWizardRecord wizard;
        wizard.dataset = handle;
        wizard.format = own;
        if (RunSheet("ASCII Read", wizard) != kDialogOk) {
            if (!ErrorPending()) SetError(kErrorSilent);
            return;
        }
        spec.table.AssignFromChars(wizard.options.c_str());
        return;
    }
    const uint32_t flags = FormatFlags();
    const bool query = (flags & (kDsSqlSelect | kDsQuerySource)) != 0;
    if (!query && kindCount[0] + kindCount[2] == 1) {
        for (int i = 0; i < tableCount; ++i) {
            std::string name, description;
            int kind = 0;
            if (!GetTableInfo(i, &name, &description, &kind)) return;
            if (kind == 0 || kind == 2) {
                spec.table.AssignFromChars(name.c_str());
                return;
            }
        }
    }
    if (choose) {
        // Binary files are cut by the library's own detection: the wizard's
        // binary page needs an explicit format, which the library does not
        // read.
        if (own >= kDsFormatText && own <= kDsFormatExcelXml) return;
        DatasetTableRecord chosen;
        chosen.dataset = this;
        chosen.table = spec.table.c_str();
        if (RunDialog("DST_READTABLE", chosen) != kDialogOk) {
            if (!ErrorPending()) SetError(kErrorSilent);
            ShowStatus("");
            return;
        }
        spec.table.AssignFromChars(chosen.table.c_str());
    }
}

void Dataset_r::BuildSelectQuery() {
    if (ErrorPending() || !(FormatFlags() & kDsSqlSelect)) return;
    const std::string tableText = spec.table.c_str();
    if (BeginsNoCase(tableText, "SELECT") || BeginsNoCase(tableText, "CALL") || BeginsNoCase(tableText, "{CALL"))
        return;
    Datatable_rdata table(*this);
    if (!table.Open(tableText, 0, 0)) return;
    if (Interactive() && !spec.clausesGiven) {
        // The columns of the query are the ones ticked in the read sheet.
        if (table.ColumnCount() < 0) return;
        table.selected.assign(table.selected.size(), 0);
        table.MarkColumnsByName("*", "", 1);
        int choice = spec.mapChoice;
        if (ErrorPending()) return;
        if (!RunReadSheet(*this, table, &choice)) {
            if (!ErrorPending()) SetError(kErrorSilent);
            return;
        }
    } else {
        table.MarkColumnsByName(spec.keepList.c_str(), spec.dropList.c_str(), 0);
    }
    if (!table.BuildColumnInfo()) return;
    std::string columns;
    for (const OXColumnInfo& info : table.columns) {
        char quoted[512] = {};
        if (!Report(DsMakeQuotedIdentifier(handle, quoted, sizeof quoted, info.name.c_str()))) return;
        if (!columns.empty()) columns += ",";
        columns += quoted;
    }
    char quotedTable[1024] = {};
    if (!Report(DsMakeQuotedIdentifier(handle, quotedTable, sizeof quotedTable, tableText.c_str()))) return;
    spec.table.AssignFromChars(("Select " + columns + " from " + quotedTable).c_str());
    spec.keepList.AssignFromChars("*");
    spec.dropList.AssignFromChars("");
}

workfile* Dataset_r::ReadDataTable(workbook* book) {
    if (ErrorPending()) return nullptr;
    Datatable_rdata table(*this);
    ShowStatus("Opening table...");
    if (!table.Open(spec.table.c_str(), 0, 0)) return nullptr;
    modified = table.modified;
    if (table.ColumnCount() < 0) return nullptr;
    const bool blank = spec.keepMapList.IsEmpty() && spec.dropMapList.IsEmpty();
    table.MarkColumnsByName(spec.keepList.c_str(), spec.dropList.c_str(), 0);
    if (ErrorPending()) return nullptr;
    if (Interactive() && !(FormatFlags() & (kDsSqlSelect | kDsQuerySource))) {
        // The sheet starts from the lists: keep (or all) marked, drop cleared.
        table.selected.assign(table.selected.size(), 0);
        table.MarkColumnsByName(spec.keepList.IsEmpty() ? "*" : spec.keepList.c_str(), "", 1);
        if (!spec.dropList.IsEmpty()) table.MarkColumnsByName("", spec.dropList.c_str(), 2);
        MarkTablesByName(spec.keepMapList.IsEmpty() ? "*" : spec.keepMapList.c_str(), "", 1);
        if (!spec.dropMapList.IsEmpty()) MarkTablesByName("", spec.dropMapList.c_str(), 2);
        int choice = spec.mapChoice;
        if (ErrorPending()) return nullptr;
        if (!RunReadSheet(*this, table, &choice)) {
            if (!ErrorPending()) SetError(kErrorSilent);
            return nullptr;
        }
        mapChoice = choice;
    } else if (blank) {
        mapChoice = 0;
    } else {
        MarkTablesByName(spec.keepMapList.IsEmpty() ? "*" : spec.keepMapList.c_str(), spec.dropMapList.c_str(), 0);
        mapChoice = 3;
    }
    if (!table.BuildColumnInfo()) return nullptr;
    // The maps that go along.
    if (mapChoice == 0) {
        std::vector<std::string> attached;
        for (const OXColumnInfo& info : table.columns)
            if (!info.mapName.empty()) attached.push_back(UpperAscii(info.mapName));
        std::sort(attached.begin(), attached.end());
        attached.erase(std::unique(attached.begin(), attached.end()), attached.end());
        for (size_t i = 0; i < mapTableNames.size(); ++i)
            mapSelected[i] = std::binary_search(attached.begin(), attached.end(), UpperAscii(mapTableNames[i]));
    } else if (mapChoice == 1 || mapChoice == 2) {
        std::fill(mapSelected.begin(), mapSelected.end(), mapChoice == 2 ? 1 : 0);
    }
    chosenMaps.clear();
    for (size_t i = 0; i < mapTableNames.size(); ++i)
        if (mapSelected[i]) chosenMaps.push_back(mapTableNames[i]);
    renames.clear();

    if (!table.SelectRows(spec.selection.c_str())) return nullptr;
    if (table.keptRows <= 0) {
        SetDatasetError("No valid observations found in source");
        return nullptr;
    }

    // The page.
    std::string path = spec.path.c_str();
    std::string workfileName = Unquoted(spec.workfileName.c_str());
    if (workfileName.empty()) {
        std::string base = path;
        const size_t slash = base.find_last_of("/\\");
        if (slash != std::string::npos) base = base.substr(slash + 1);
        const size_t dot = base.rfind('.');
        if (dot != std::string::npos && dot > 0) base.resize(dot);
        base.erase(std::remove(base.begin(), base.end(), '"'), base.end());
        workfileName = base;
    }
    workfileName = LowerAscii(workfileName);
    if (!workfileName.empty()) workfileName[0] = UpperAscii(workfileName.substr(0, 1))[0];
    std::string pageName = spec.pageName.IsEmpty() ? workfileName : Unquoted(spec.pageName.c_str());
    if (pageName.empty() || CheckPageName(pageName.c_str(), false) != 0) pageName = "Untitled";
    ClearError();
    workfile* made = CreateUndatedPage(book, static_cast<int>(table.keptRows), pageName.c_str(),
                                       workfileName.empty() ? nullptr : workfileName.c_str());
    if (ErrorPending()) return nullptr;
    page = ActivePageOf(made);
    std::string historyLine = "New Page: " + path;
    if (!table.resolved.empty()) historyLine += " // " + table.resolved;
    page->AddHistoryLine(historyLine.c_str());

    CurrentPageScope current(page);
    const bool valuesFollow = table.NumbersOnly();
    std::vector<series*> madeSeries = table.CreateSeries(path, true, valuesFollow);
    if (madeSeries.empty()) return nullptr;
    // Series made without their NA hold NA until the rows are read into
    // them, whatever stops the read before.
    struct Unread {
        std::vector<series*>* made;
        bool pending;
        ~Unread() {
            if (pending)
                for (series* s : *made) std::fill_n(s->Data(), s->GetLength(), NA);
        }
    } unread{&madeSeries, valuesFollow};

    // Value maps.
    ShowStatus("Analyzing maps...");
    int mapsMade = 0;
    for (const std::string& mapName : chosenMaps) {
        const std::string upper = UpperAscii(mapName);
        ShowStatus("Creating map " + std::to_string(mapsMade + 1));
        nobject* map = StoreUnderReadName(page, upper, "MAP", []() -> nobject* { return new ValMap(); });
        if (!map) return nullptr;
        const std::string finalName = map->GetNameChars();
        renames.emplace_back(upper, finalName);
        if (finalName != upper) {
            map->AddRemark(("Name of map changed on import from " + upper + " to " + finalName).c_str());
            map->SetDisplayName(mapName.c_str());
        }
        ++mapsMade;
    }
    if (mapsMade) ShowStatus("Created " + std::to_string(mapsMade) + " maps");
    for (size_t k = 0; k < table.columns.size(); ++k) {
        if (table.columns[k].mapName.empty()) continue;
        ShowStatus("Assigning map " + std::to_string(k + 1));
        const std::string upper = UpperAscii(table.columns[k].mapName);
        std::string target = upper;
        bool chosen = false;
        for (const auto& pair : renames)
            if (pair.first == upper) {
                target = pair.second;
                chosen = true;
            }
        if (chosen) madeSeries[k]->BindValueMapName(target.c_str());
        else madeSeries[k]->SetValueMapName(target.c_str());
    }

    // Data.
    bool cut = false;
    ShowStatus("Reading series data: row ");
    unread.pending = false;
    if (!table.ReadRows(madeSeries, &cut)) return nullptr;
    // Formats look at every value: a long page says how far it is every
    // half second and answers a user break.
    ShowStatus("Setting series formats...");
    // The clock is read once some 65,536 values have been looked at, not
    // after every series of a wide page of few rows.
    auto shown = std::chrono::steady_clock::now();
    const int64_t rowsEach = std::max(page->ObservationCount(), 1);
    int64_t looked = 0;
    for (size_t k = 0; k < madeSeries.size(); ++k) {
        // The series of a wide page lie apart in memory: the values of one
        // a few ahead are asked for early, so that each is not a wait.
        if (k + 8 < madeSeries.size()) __builtin_prefetch(madeSeries[k + 8]->Data());
        ChooseDisplayFormat(madeSeries[k]);
        looked += rowsEach;
        if (looked < 65536 && k + 1 < madeSeries.size()) continue;
        looked = 0;
        const auto now = std::chrono::steady_clock::now();
        if (now - shown < std::chrono::milliseconds(500)) continue;
        shown = now;
        ShowStatus("Setting series formats... (" + std::to_string(100 * (k + 1) / madeSeries.size()) + "% done)");
        if (PumpMessages() == kErrorUserBreak) return nullptr;
    }

    // Dating: the one series with a date format, else the first.
    series* dates = nullptr;
    int dated = 0;
    for (series* s : madeSeries)
        if (!s->IsTextValued() && (s->cellFormat.part0.Mode() >> 4) >= 7) {
            dates = s;
            ++dated;
        }
    if (dated != 1) dates = madeSeries.front();
    DetectDateStructure(dates);
    ClearError();

    // Someone at the screen sees the new series at once, as a group in a
    // window of its own; the window keeps the untitled group, and without a
    // window it goes.
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (!IsProgramRunning() && windows.ShowObjectWindow && !madeSeries.empty()) {
        ShowStatus("Making window...");
        auto group = std::make_unique<series_list>(static_cast<int>(madeSeries.size()));
        for (series* s : madeSeries) {
            ListItemSettings settings;
            settings.duplicates = false;
            group->AddItem(s->GetNameChars(), settings);
            if (ErrorPending()) break;
        }
        if (!ErrorPending() && windows.ShowObjectWindow(group.get(), nullptr, 1)) group.release();
        // The page is read: a window that could not open is no failure of it.
        ClearError();
    }

    ShowStatus("");
    // The series carry the source's time when it is known and earlier.
    if (modified >= 0 && modified < static_cast<int64_t>(CurrentUnixTime()))
        for (series* s : madeSeries) s->SetModificationTime(static_cast<uint32_t>(modified));
    table.Close();
    ReadValueMaps();
    if (ErrorPending()) return nullptr;
    if (cut) SetError(kErrorAlphaTruncated);
    return page;
}

void Dataset_r::ReadValueMaps() {
    for (const std::string& mapName : chosenMaps) {
        if (ErrorPending()) return;
        const std::string upper = UpperAscii(mapName);
        std::string target = upper;
        for (const auto& pair : renames)
            if (pair.first == upper) target = pair.second;
        auto* map = static_cast<ValMap*>(page->FindObject(target.c_str(), 16, false));
        if (!map) continue;
        Datatable_r table(*this);
        if (!table.Open(mapName, 1, 0)) return;
        const int n = table.ColumnCount();
        if (n < 0) return;
        std::vector<int> types(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            DsVarFormat format{};
            if (!table.ColumnInfo(k, nullptr, nullptr, nullptr, &format)) return;
            int width = 0;
            DsDecodeVarFormat(&types[static_cast<size_t>(k)], &width, &format);
        }
        // Each row's cells are value and label pairs. They enter the map as
        // APPEND would enter them, but straight from the cells, so that a
        // quote inside a label stays as it is.
        std::vector<char> buffer(4096);
        for (int row = 1;; ++row) {
            if (row % 1000 == 1) ShowStatus("Reading " + mapName + " map data: row " + std::to_string(row));
            int more = 0;
            if (!Report(DsReadRow(table.handle, &more))) return;
            if (!more) break;
            std::vector<std::string> cells;
            for (int k = 0; k < n; ++k) {
                int status = 0, spare = 0;
                const int type = types[static_cast<size_t>(k)];
                if (type == kDsTypeText) {
                    DsElementFormat format{kDsElemText, static_cast<int>(buffer.size())};
                    std::fill(buffer.begin(), buffer.end(), 0);
                    if (!Report(DsReadElem(table.handle, &status, k, &format, buffer.data(), &spare))) return;
                    cells.push_back(platform::Utf8ToWindows1252IfValid(buffer.data()));
                } else if (type == kDsTypeNumber || type == kDsTypeDate) {
                    DsElementFormat format{type == kDsTypeDate ? kDsElemDate : kDsElemNumber, 8};
                    double value = NA;
                    if (!Report(DsReadElem(table.handle, &status, k, &format, &value, &spare))) return;
                    char number[64];
                    if (std::isnan(value) || spare) std::snprintf(number, sizeof number, "NA");
                    else std::snprintf(number, sizeof number, "%.16g", value);
                    cells.push_back(number);
                } else {
                    SetError(kErrorInternal);
                    return;
                }
            }
            for (size_t k = 0; k + 1 < cells.size(); k += 2) {
                std::string valueText = cells[k];
                const size_t first = valueText.find_first_not_of(" \t");
                valueText = first == std::string::npos ? "" : valueText.substr(first, valueText.find_last_not_of(" \t") - first + 1);
                if (map->FindValueText(valueText.c_str()) >= 0) continue;
                ValLabel entry;
                entry.label = cells[k + 1].c_str();
                entry.valueText = valueText.c_str();
                ParseValueSpec(valueText.c_str(), &entry.low, &entry.high, &entry.kind);
                if (entry.IsNumeric())
                    for (int i = 2; i < map->Count(); ++i)
                        if (entry.Overlaps(map->Entry(i))) {
                            entry.kind |= kValText;
                            break;
                        }
                map->AddEntry(entry);
            }
        }
        {
            SavedError saved;
            map->Reindex();
        }
        map->RebindSeries();
        map->InvalidateDependents();
        if (modified >= 0 && modified < static_cast<int64_t>(CurrentUnixTime()))
            map->SetModificationTime(static_cast<uint32_t>(modified));
    }
}

// --- display formats ---------------------------------------------------------------------

namespace {

// How many times a whole number divides by 10 (none for 0 or a number that
// is not finite). Whole numbers below 2^53 are counted in integers, which
// gives the count of the floating-point divisions at a fraction of their
// cost: every quotient is exact there.
int TrailingDecimalZeros(double m) {
    int zeros = 0;
    if (std::fabs(m) < 9007199254740992.0) {
        for (auto k = static_cast<int64_t>(m); k != 0 && k % 10 == 0; k /= 10) ++zeros;
        return zeros;
    }
    while (m != 0 && std::fmod(m, 10.0) == 0) {
        m /= 10;
        ++zeros;
    }
    return zeros;
}

// 10^e for e from kLeastTen to kMostTen, as std::pow gives it: the exponents
// a double's decimal magnitude less seven can take, and their negatives.
constexpr int kLeastTen = -340;
constexpr int kMostTen = 340;

double PowerOfTen(int e) {
    static const std::vector<double> powers = [] {
        std::vector<double> made;
        for (int k = kLeastTen; k <= kMostTen; ++k) made.push_back(std::pow(10.0, k));
        return made;
    }();
    return e >= kLeastTen && e <= kMostTen ? powers[static_cast<size_t>(e - kLeastTen)] : std::pow(10.0, e);
}

}  // namespace

void ChooseDisplayFormat(series* target) {
    if (!target || target->IsTextValued()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int n = page ? page->ObservationCount() : 0;
    const double* values = target->Data();
    const int mode = target->cellFormat.part0.Mode();
    if (mode >= DisplayFormat::kModePeriod) {
        bool date = false, dayVaries = false, monthly = false, quarterly = false, halfYearly = false;
        bool time = false, seconds = false, fractions = false;
        for (int i = 0; i < n; ++i) {
            if (IsNA(values[i])) continue;
            DateValue value;
            if (!value.FromNumber(values[i])) continue;
            if (value.day > 0 || value.ms == 0) {
                date = true;
                int year = 0, month = 0, dayOfMonth = 0;
                DayToYmd(value.day, &year, &month, &dayOfMonth);
                if (dayOfMonth != 1) dayVaries = true;
                if ((month - 1) % 3 != 0) monthly = true;
                else if ((month - 1) % 6 != 0) quarterly = true;
                else if (month != 1) halfYearly = true;
            }
            if (value.ms > 0) {
                time = true;
                if (value.ms % 60000 != 0) seconds = true;
                if (value.ms % 1000 != 0) {
                    fractions = true;
                    break;
                }
            }
        }
        int newMode = 0, digits = 0;
        if (time) {
            newMode = date ? DisplayFormat::kModeDateTime : DisplayFormat::kModeTime;
            digits = (date ? 6 : 0) + (fractions ? 2 : seconds ? 1 : 0);
        } else if (dayVaries) {
            newMode = DisplayFormat::kModeDate;
            digits = 3;
        } else {
            newMode = DisplayFormat::kModePeriod;
            digits = monthly ? 7 : quarterly ? 5 : halfYearly ? 3 : 1;
        }
        target->cellFormat.part0.word = static_cast<uint16_t>((target->cellFormat.part0.word & ~0x00FF) | newMode | digits);
        return;
    }
    // Numbers: the decimals an exact short form needs.
    int smallest = 1000;
    double largest = 0;
    for (int i = 0; i < n; ++i) {
        const double x = values[i];
        if (IsNA(x) || !std::isfinite(x)) continue;
        if (x == 0) continue;
        const double magnitude = std::fabs(x);
        largest = std::max(largest, magnitude);
        int e = static_cast<int>(std::floor(std::log10(magnitude))) - 7;
        const double scale = PowerOfTen(e);
        double m = std::nearbyint(x / scale);
        if (std::fabs(m * scale - x) >= 3 * 2.22e-16 * magnitude) {
            // The value needs more than 8 significant digits.
            const double back = e < 0 ? m / PowerOfTen(-e) : m * scale;
            if (std::fabs(back - x) >= 3 * 2.22e-16 * magnitude) return;
        }
        e += TrailingDecimalZeros(m);
        smallest = std::min(smallest, e);
        // More than four decimals leave the format as it is, whatever the
        // values after.
        if (smallest < -4) return;
    }
    if (smallest == 1000) smallest = 0;
    if (smallest >= 0 && smallest <= 3) {
        if (largest == 0 || largest < 1e12)
            target->cellFormat.part0.word =
                static_cast<uint16_t>((target->cellFormat.part0.word & ~0x00FF) | DisplayFormat::kModeSignificant | 12);
    } else if (smallest >= -4 && smallest <= -1) {
        target->cellFormat.part0.word =
            static_cast<uint16_t>((target->cellFormat.part0.word & ~0x00FF) | DisplayFormat::kModeFixed | -smallest);
    }
}

// --- the read ----------------------------------------------------------------------------

void ReadDatasetIntoWorkbook(const char* text, const vstring* options, workbook* book) {
    if (ErrorPending()) return;
    vstring slots[DatasetSpec::kMaxOptions];
    bool typed = false;
    for (int k = 0; k < DatasetSpec::kMaxOptions; ++k) {
        if (options) slots[k].Assign(options[k]);
        std::string option = slots[k].c_str();
        const size_t equals = option.find('=');
        std::string key = option.substr(0, equals);
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        if (equals != std::string::npos && UpperAscii(key) == "TYPE") typed = true;
    }
    vstring argument(text ? text : "");
    argument.Trim();
    DatasetSpec spec(argument, slots);
    if (ErrorPending()) return;
    if (spec.path.IsEmpty() && !typed) {
        // No source: an ODBC data source.
        int slot = DatasetSpec::kMaxOptions - 1;
        for (int k = 0; k < DatasetSpec::kMaxOptions - 1; ++k)
            if (slots[k].IsEmpty()) {
                slot = k;
                break;
            }
        slots[slot].AssignFromChars("TYPE=ODBC");
        spec.Parse(argument, slots);
        if (ErrorPending()) return;
    }
    Dataset_r dataset(spec);
    if (!dataset.Open(0)) return;
    if (!dataset.CountTables()) return;
    if (dataset.tableCount <= 0) {
        SetDatasetError("Dataset does not contains any tables");
        return;
    }
    dataset.ListMapTables();
    dataset.ChooseReadTable();
    dataset.BuildSelectQuery();
    dataset.ReadDataTable(book);
    ShowStatus("");
}
