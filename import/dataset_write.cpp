// Writing the current page to a foreign dataset: the dataset opened for
// writing (an existing one replaced when allowed), the series and maps
// chosen, one data table of a column per series and a row per observation
// of the write sample, and one table per value map in the forms the format
// keeps. A failed write is abandoned: the dataset on disk stays as it was.
#include "import/dataset_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "core/files/paths.h"
#include "core/lists/object_list.h"
#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "import/dataset_dialog_records.h"
#include "import/dataset_read.h"
#include "platform/text_encoding.h"
#include "workfile/pages/workfile.h"

namespace {

// Writes the chosen series as the columns of one data table and the chosen value maps as tables
// beside it. WriteWorkfileToDataset parses the request, opens the dataset, settles the table name,
// series, maps and sample, and then hands them to WriteData and WriteMaps in the order the format
// asks for. Both create their tables through OpenForCreation, which turns to MayReplaceTable when
// a name is taken. They share one Dataset_w, whose destructor drops the work unless the last step
// has marked it committed. A failure travels as a false result with an error pending, and Report
// makes that pair from a library status.
bool Report(int status) { return status == 0 || ReportDatasetError(status) != 0; }

// Answers of the message boxes.
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerYesToAll = 160;

// A dataset open for writing; the overwrite flag of the specification
// decides whether a program may replace what exists.
class Dataset_w : public Dataset {
public:
    explicit Dataset_w(DatasetSpec& spec) : Dataset(spec, 1) {}
    ~Dataset_w() override {
        // Abandoned unless committed: nothing reaches the disk.
        if (open && handle && !committed) {
            // The base destructor runs after this one, so the flag and the handle are cleared to
            // show it a dataset that is no longer open.
            DsAbandonDataset(handle);
            open = 0;
            handle = nullptr;
        }
    }
    // The flag is 1 by default and 0 after MODE=CREATE.
    int MayReplace() const override { return spec.overwrite; }
    bool committed = false;
    // Interactive: the user is asked before a table is replaced; Yes to All
    // answers for the tables that follow.
    bool interactive = false;
    bool replaceAll = false;
};

// One value map to write and the table names of its forms.
struct MapToWrite {
    ValMap* map = nullptr;
    unsigned kinds = 0;  // bit 0 numeric form, bit 1 character form
    // Both names are the same when the map is written in one form, and differ when it is written
    // in two, as each form may then need a table of its own.
    std::string numericTable, textTable;
};

// The label of observation i; a value without one as its number in full.
std::string LabelText(series* s, int i) {
    // The lookup reports through mapped whether the value had a label. Without one, a number is
    // printed with up to 15 significant digits instead of its cell format, so 1234567.5 stays
    // 1234567.5. A missing value gives an empty text, which WriteData then marks as missing.
    int mapped = 0;
    std::string text = s->GetMappedText(&mapped, i, s->cellFormat.part0).c_str();
    if (!mapped && !s->IsTextValued()) {
        const double x = s->Value(i);
        if (IsNA(x)) return "";
        char number[32];
        std::snprintf(number, sizeof number, "%.15g", x);
        return number;
    }
    return text;
}

// The display format decides, not the values: a numeric series shown in a mode from kModePeriod
// upward is written as dates.
bool IsDateSeries(series* s) { return !s->IsTextValued() && s->cellFormat.part0.Mode() >= DisplayFormat::kModePeriod; }

// Whether a table that exists is replaced. A program goes by the overwrite
// flag. Someone at the screen is asked with the library's message; No
// leaves that message as the error, Cancel ends the write silently.
bool MayReplaceTable(Dataset_w& dataset) {
    const FilePromptAccess& prompt = GetFilePromptAccess();
    // Without a message box to call, a session at the screen falls back on the flag as a program
    // does.
    if (!dataset.interactive || !prompt.ShowMsgDialog) return dataset.MayReplace() != 0;
    if (dataset.replaceAll) return true;
    char message[1024] = {};
    int code = 0;
    // The message must be fetched before the library's error is cleared below, since both the
    // question and the answer No use its text.
    DsGetErrMsg(message, sizeof message, &code);
    std::string text = message;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    ClearError();
    DsClearError();
    const int answer =
        prompt.ShowMsgDialog("MSG_QUESTION_YANC", (text + " in '" + dataset.spec.path.c_str() + "'. Overwrite table?").c_str(), 0);
    if (answer == kAnswerYes || answer == kAnswerYesToAll) {
        // The answer is kept on the dataset, so after Yes to All the later data and map tables are
        // replaced without a question.
        dataset.replaceAll = answer == kAnswerYesToAll;
        return true;
    }
    if (answer == kAnswerCancel) {
        ClearError();
        SetError(kErrorSilent);
    } else {
        SetErrorWithChars(kErrorDatasetLibrary, "", text.c_str());
    }
    return false;
}

// Opens a table for creation; a table that exists is replaced when allowed
// (else the library's error, or the user's Cancel, stays).
bool OpenForCreation(Dataset_w& dataset, DsTable** table, const std::string& name, int kind) {
    // The first try uses mode 1, which an existing table turns down. That one status leads to the
    // question of replacing it, and mode 3 then repeats the call; any other status is final.
    int status = DsOpenTable(table, dataset.handle, name.c_str(), kind, 1);
    if (status != kDsTableExists) return Report(status);
    if (!MayReplaceTable(dataset)) {
        // A program that may not replace has no error pending yet, so the library's own is
        // reported. A user's No or Cancel has already set one, which must not be overwritten.
        if (!ErrorPending()) Report(status);
        return false;
    }
    DsClearError();
    return Report(DsOpenTable(table, dataset.handle, name.c_str(), kind, 3));
}

bool WriteMapTable(Dataset_w& dataset, const MapToWrite& item, unsigned forms, bool native,
                   const std::string& tableName) {
    DsTable* table = nullptr;
    // A generic map table is opened as kind 0, like the data table, and a native one as kind 1.
    if (!OpenForCreation(dataset, &table, tableName, native ? 1 : 0)) return false;
    ValMap* map = item.map;
    std::vector<int> entries;
    // The first two entries, 0 and 1, are left out here just as they are when the forms of a map
    // are worked out. A map with nothing beyond them gives a table without rows.
    for (int i = 2; i < map->Count(); ++i) entries.push_back(i);
    // The widths start at 1, so that a map whose texts are all empty still gets columns of one
    // character.
    size_t valueWidth = 1, labelWidth = 1;
    double sums[4] = {0, 0, 0, 0};
    for (int i : entries) {
        const ValLabel& e = map->Entry(i);
        valueWidth = std::max(valueWidth, std::strlen(e.valueText.c_str()));
        labelWidth = std::max(labelWidth, std::strlen(e.label.c_str()));
        // The four sums gather what DsSelectNumberFormat later needs to choose the number format.
        // Entries that are not single values have no number to add.
        if (e.kind == kValSingle) DsAnalyzeDouble(sums, e.low);
    }
    std::vector<std::pair<std::string, DsVarFormat>> columns;
    if (forms & 1) {
        DsVarFormat format{kDsElemNumber, 8, -1, {}};
        DsSelectNumberFormat(table, sums, &format);
        // A table of both forms has the columns value_n, value_c and label, while a table of one
        // form has value and label.
        columns.emplace_back(forms == 3 ? "value_n" : "value", format);
    }
    if (forms & 2) columns.emplace_back(forms == 3 ? "value_c" : "value",
                                        DsVarFormat{kDsElemText, static_cast<int>(valueWidth), -1, {}});
    columns.emplace_back("label", DsVarFormat{kDsElemText, static_cast<int>(labelWidth), -1, {}});
    // The columns are declared and the header committed before the first row. Once a call fails,
    // ok skips the ones that follow, and control still reaches the close of the table.
    bool ok = Report(DsSetVarCount(table, static_cast<int>(columns.size())));
    const std::string description = "Ostrel ValMap " + LowerAscii(map->GetNameChars());
    for (size_t k = 0; ok && k < columns.size(); ++k)
        ok = Report(DsSetVar(table, static_cast<int>(k), columns[k].first.c_str(), description.c_str(), "",
                             &columns[k].second));
    ok = ok && Report(DsCommitHeader(table));
    for (size_t r = 0; ok && r < entries.size(); ++r) {
        const ValLabel& e = map->Entry(entries[r]);
        const bool numeric = e.kind == kValSingle;
        // A table of numbers has no place for an entry that is not a single value, so its row is
        // dropped. With both forms the row stays and its number is written as NA.
        if (forms == 1 && !numeric) continue;
        if (forms == 2 && e.valueText.IsEmpty()) continue;
        // The counter moves with the forms present: number, text and label go to columns 0, 1 and
        // 2 when both are written, and value and label to 0 and 1 otherwise. This must match the
        // order in which the columns were declared.
        int column = 0, status = 0;
        if (forms & 1) {
            const DsElementFormat format{kDsElemNumber, 8};
            const double value = numeric ? e.low : NA;
            ok = Report(DsWriteElem(table, &status, column++, &format, &value, numeric ? 0 : 2));
        }
        if (ok && (forms & 2)) {
            const std::string text = platform::Windows1252ToUtf8(e.valueText.c_str());
            // The size is taken after the conversion, because a character can grow: an accented e
            // is one byte in Windows-1252 and two in UTF-8. One more byte is for the closing zero.
            const DsElementFormat format{kDsElemText, static_cast<int>(text.size()) + 1};
            ok = Report(DsWriteElem(table, &status, column++, &format, text.c_str(), text.empty() ? 9 : 0));
        }
        if (ok) {
            const std::string label = platform::Windows1252ToUtf8(e.label.c_str());
            const DsElementFormat format{kDsElemText, static_cast<int>(label.size()) + 1};
            ok = Report(DsWriteElem(table, &status, column, &format, label.c_str(), 0));
        }
        ok = ok && Report(DsWriteRow(table));
    }
    // The table is closed even after a failed row. The status of the close is reported only when
    // all before it went well, so the first error is the one kept.
    const int closed = DsCloseTable(table);
    return ok && Report(closed);
}

// The maps' tables: native numeric or character map tables where the
// format keeps them, a generic table of the forms it does not.
bool WriteMaps(Dataset_w& dataset, const std::vector<MapToWrite>& maps, uint32_t flags) {
    int written = 0;
    for (const MapToWrite& item : maps) {
        ShowStatusText(("Writing ValMap: " + LowerAscii(item.map->GetNameChars())).c_str());
        // Collects the forms that have no native table. If the format keeps numeric maps but not
        // character maps, a map with both forms gets a native table for the numbers and a generic
        // one with forms 2 for the texts.
        unsigned generic = 0;
        if (item.kinds & 1) {
            if (flags & kDsNumericMaps) {
                if (!WriteMapTable(dataset, item, 1, true, LowerAscii(item.numericTable))) return false;
            } else {
                generic |= 1;
            }
        }
        if (item.kinds & 2) {
            if (flags & kDsTextMaps) {
                if (!WriteMapTable(dataset, item, 2, true, LowerAscii(item.textTable))) return false;
            } else {
                generic |= 2;
            }
        }
        // One generic table serves whichever forms are left, and takes the numeric name when
        // numbers are among them.
        if (generic && (flags & kDsSeveralTables) &&
            !WriteMapTable(dataset, item, generic, false, LowerAscii(generic & 1 ? item.numericTable : item.textTable)))
            return false;
        // Counts maps and not tables, so a map written in two tables adds one.
        ++written;
    }
    if (written) ShowStatusText((std::to_string(written) + " ValMaps written").c_str());
    return true;
}

bool WriteData(Dataset_w& dataset, const std::string& tableText, const std::vector<series*>& chosen,
               const std::vector<MapToWrite>& maps, const sample& smpl, int observations) {
    DsTable* table = nullptr;
    // The table has to be open before the formats are chosen, as DsSelectNumberFormat takes it as
    // an argument.
    if (!OpenForCreation(dataset, &table, tableText, 0)) return false;
    const int n = static_cast<int>(chosen.size());
    std::vector<DsVarFormat> formats(static_cast<size_t>(n));
    std::vector<int> labels(static_cast<size_t>(n), 0);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = page->ObservationCount();
    for (int k = 0; k < n; ++k) {
        series* s = chosen[static_cast<size_t>(k)];
        ValMap* map = s->GetValueMap();
        // Labels replace the values only when the map gets no table in the series' own form. If it
        // does, the raw values are written and the column refers to that table. With NOMAPVAL the
        // raw values go out in either case.
        bool labelled = map && dataset.spec.writeLabels;
        if (labelled) {
            for (const MapToWrite& item : maps)
                if (item.map == map && (item.kinds & (s->IsTextValued() ? 2u : 1u))) labelled = false;
        }
        labels[static_cast<size_t>(k)] = labelled ? 1 : 0;
        DsVarFormat& format = formats[static_cast<size_t>(k)];
        // The numeric format is the starting point for every series; a date series changes only
        // the type and keeps the width of 8.
        format = DsVarFormat{kDsElemNumber, 8, -1, {}};
        if (labelled) {
            format.type = kDsElemText;
            format.width = 24;
        } else if (s->IsTextValued()) {
            format.type = kDsElemText;
            format.width = std::max(1, static_cast<seriesAlpha*>(s)->MaxLength());
        } else if (IsDateSeries(s)) {
            format.type = kDsElemDate;
        } else {
            // Only values inside the sample and not missing shape the number format, so an odd
            // value outside the sample has no effect. The scan ends as soon as the library answers
            // 0.
            double sums[4] = {0, 0, 0, 0};
            int answer = 1;
            for (int i = 0; i < count && answer; ++i)
                if (smpl.IsIncluded(i) && !IsNA(s->Value(i))) answer = DsAnalyzeDouble(sums, s->Value(i));
            DsSelectNumberFormat(table, sums, &format);
        }
    }
    bool ok = Report(DsSetVarCount(table, n));
    for (int k = 0; ok && k < n; ++k) {
        series* s = chosen[static_cast<size_t>(k)];
        const std::string name = LowerAscii(s->GetNameChars());
        const std::string description = platform::Windows1252ToUtf8(s->GetDescription().c_str());
        // The column names the table its map is written to in the series'
        // own form (a map written in both forms has two).
        std::string mapName;
        // A column written as labels names no map, since its texts are already the result of the
        // map. Otherwise the map's own name is used, unless the map is among those being written.
        if (!labels[static_cast<size_t>(k)] && s->GetValueMap()) {
            mapName = LowerAscii(s->ValueMapName().c_str());
            for (const MapToWrite& item : maps)
                if (item.map == s->GetValueMap())
                    mapName = LowerAscii(s->IsTextValued() ? item.textTable : item.numericTable);
        }
        ok = Report(DsSetVar(table, k, name.c_str(), description.c_str(), mapName.c_str(),
                             &formats[static_cast<size_t>(k)]));
    }
    ok = ok && Report(DsCommitHeader(table));
    int rows = 0;
    for (int i = 0; ok && i < count; ++i) {
        // The sample is a filter over the page's observations, so an excluded one leaves no gap
        // and the rows follow each other in page order.
        if (!smpl.IsIncluded(i)) continue;
        for (int k = 0; ok && k < n; ++k) {
            series* s = chosen[static_cast<size_t>(k)];
            int status = 0;
            if (formats[static_cast<size_t>(k)].type == kDsElemText) {
                std::string text = s->IsTextValued() ? s->GetText(i).c_str() : "";
                if (labels[static_cast<size_t>(k)]) text = LabelText(s, i);
                text = platform::Windows1252ToUtf8(text);
                const DsElementFormat format{kDsElemText, formats[static_cast<size_t>(k)].width + 1};
                // An empty text gets the same status 9 as a missing number below. A missing value
                // in a labelled series arrives here as an empty text and so is marked as well.
                ok = Report(DsWriteElem(table, &status, k, &format, text.c_str(), text.empty() ? 9 : 0));
            } else {
                const DsElementFormat format{formats[static_cast<size_t>(k)].type, 8};
                const double value = s->Value(i);
                ok = Report(DsWriteElem(table, &status, k, &format, &value, IsNA(value) ? 9 : 0));
            }
        }
        ok = ok && Report(DsWriteRow(table));
        ++rows;
    }
    const int closed = DsCloseTable(table);
    ok = ok && Report(closed);
    if (ok)
        ShowStatusText((std::to_string(observations) + (observations > 1 ? " observations" : " observation") +
                        " for " + std::to_string(n) + " series written")
                           .c_str());
    return ok;
}

}  // namespace

void WriteWorkfileToDataset(const char* text, const vstring* options) {
    if (ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return;
    }
    vstring slots[DatasetSpec::kMaxOptions];
    bool typed = false;
    for (int k = 0; k < DatasetSpec::kMaxOptions; ++k) {
        // The options are copied into local slots, so that a type can be added below without
        // changing the caller's array.
        if (options) slots[k].Assign(options[k]);
        std::string option = slots[k].c_str();
        const size_t equals = option.find('=');
        // With no equals sign this takes the whole option, which is why the test below also asks
        // for the sign: a bare TYPE does not count as a type given.
        std::string key = option.substr(0, equals);
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        if (equals != std::string::npos && UpperAscii(key) == "TYPE") typed = true;
    }
    vstring argument(text ? text : "");
    argument.Trim();
    {
        command reader(argument);
        vstring first(reader.NextWord());
        // With neither a path nor a type there is nothing to tell the format from, so an ODBC type
        // is put into a free slot before parsing.
        if (first.IsEmpty() && !typed) {
            for (int k = 0; k < DatasetSpec::kMaxOptions - 1; ++k)
                if (slots[k].IsEmpty()) {
                    slots[k].AssignFromChars("TYPE=ODBC");
                    break;
                }
        }
    }
    // Parse does nothing while an error is pending, so one left by the look at the first word is
    // cleared. The text is then read again from its start.
    ClearError();
    DatasetSpec spec(argument, slots);
    if (ErrorPending()) return;
    spec.CheckWritePath();
    if (ErrorPending()) return;
    const bool interactive = !IsProgramRunning();
    // The dialogs run from the command window when the kit provides them.
    const bool withDialogs = interactive && HasDialog("Write specification") && HasDialog("DST_WRITETABLE");

    Dataset_w dataset(spec);
    dataset.interactive = interactive;
    const uint32_t flags = dataset.FormatFlags();
    const bool several = (flags & kDsSeveralTables) != 0;
    if (!dataset.Open(several ? 2 : 1)) {
        // An existing dataset is the one failure that can be overcome, by opening again in mode 3
        // after consent. Any other ends the write.
        if (DsGetErrno() != kDsDatasetExists) return;
        if (interactive) {
            ClearError();
            if (!ConfirmOverwrite(spec.path)) {
                // A refusal that set no error of its own becomes a silent one, so the caller can
                // still tell that nothing was written.
                if (!ErrorPending()) SetError(kErrorSilent);
                return;
            }
        } else if (spec.overwrite) {
            // A program replaces the dataset without a question unless MODE=CREATE was given, in
            // which case the write stops.
            ClearError();
        } else {
            return;
        }
        DsClearError();
        if (!dataset.Open(3)) return;
    }
    // From here on, an early return leaves the dataset uncommitted, and the destructor abandons
    // it.
    if (!dataset.CountTables()) return;

    // The table.
    std::string tableText = spec.table.c_str();
    if (!several) {
        if (tableText.empty()) tableText = "<data table>";
    } else if (withDialogs) {
        // The format is asked of the open dataset itself. The range test relies on the numeric
        // order of the format codes: those from text to Excel XML skip the table dialog and get an
        // empty table name.
        int own = -1;
        DsGetDatasetFormat(dataset.handle, &own);
        if (own >= kDsFormatText && own <= kDsFormatExcelXml) {
            tableText.clear();
        } else {
            DatasetTableRecord chosen;
            chosen.dataset = &dataset;
            chosen.table = tableText;
            if (RunDialog("DST_WRITETABLE", chosen) != kDialogOk) {
                if (!ErrorPending()) SetError(kErrorSilent);
                ShowStatusText("");
                return;
            }
            tableText = chosen.table;
        }
    } else {
        std::string trimmed = tableText;
        // For a name of blanks alone the search finds nothing and the whole text is erased, so it
        // counts as no name and the page's name is used. Any other name keeps its original text,
        // as only the copy is trimmed.
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        if (LowerAscii(trimmed) == "<data table>" || trimmed.empty()) tableText = LowerAscii(page->GetNameChars());
    }

    // Series and maps.
    const bool mapsWritable = (flags & (kDsNumericMaps | kDsTextMaps | kDsSeveralTables)) != 0;
    std::vector<series*> chosen;
    std::vector<series*> pageSeries;
    std::vector<ValMap*> pageMaps;
    ShowStatusText("Selecting series: analyzing name ");
    for (int index = 0; page->objects && index < page->objects->Count(); ++index) {
        object* member = page->objects->At(index);
        if (!member->IsNamedObject()) continue;
        auto* named = static_cast<nobject*>(member);
        // The casts below depend on this code: 16 is taken as a ValMap, 44 and 15 as series.
        const int type = named->GetTypeCode();
        if (type == 16 && mapsWritable) pageMaps.push_back(static_cast<ValMap*>(named));
        if (type != 44 && type != 15) continue;
        const std::string name = named->GetNameChars();
        // The page's hidden fixed series (the constant) are no user's series.
        if (name == "RESID" || CheckObjectName(name.c_str(), false) != 0) continue;
        // When the sheet is to be shown, the names are not filtered here. The patterns then only
        // preset the marks, and the user decides.
        if (withDialogs && !spec.clausesGiven) {
            pageSeries.push_back(static_cast<series*>(named));
            continue;
        }
        // The drop list is applied after the keep list, so a name that matches both is left out.
        if (!MatchesPatternList(name, spec.keepList.c_str())) continue;
        if (!spec.dropList.IsEmpty() && MatchesPatternList(name, spec.dropList.c_str())) continue;
        chosen.push_back(static_cast<series*>(named));
    }
    std::vector<ValMap*> chosenMaps;
    int mapChoice = spec.mapChoice;
    if (withDialogs && !spec.clausesGiven) {
        if (pageSeries.empty() && pageMaps.empty()) {
            SetErrorWithChars(kErrorDatasetLibrary, "", "There are no valid series or maps in the workfile");
            return;
        }
        // The lists in items run parallel to pageSeries and pageMaps, and the marks are read back
        // by the same index after the sheet closes.
        WriteSheetItems items;
        for (series* s : pageSeries) {
            const std::string name = s->GetNameChars();
            items.seriesNames.push_back(name);
            items.seriesTypes.push_back(s->IsTextValued() ? 1 : IsDateSeries(s) ? 3 : 2);
            items.seriesDescriptions.push_back(s->GetDescription().c_str());
            items.seriesMarks.push_back(PatternRuleStep(false, name, spec.keepList.c_str(), spec.dropList.c_str(), 0));
        }
        for (ValMap* map : pageMaps) {
            items.mapNames.push_back(map->GetNameChars());
            items.mapMarks.push_back(PatternRuleStep(false, map->GetNameChars(),
                                                     spec.keepMapList.IsEmpty() ? "*" : spec.keepMapList.c_str(),
                                                     spec.dropMapList.c_str(), 0));
        }
        DatasetWriteSheetRecord sheet;
        sheet.items = &items;
        sheet.spec = &spec;
        if (RunSheet("Write specification", sheet) != kDialogOk) {
            if (!ErrorPending()) SetError(kErrorSilent);
            return;
        }
        for (size_t k = 0; k < pageSeries.size(); ++k)
            if (items.seriesMarks[k]) chosen.push_back(pageSeries[k]);
        // The sheet works on the specification through a pointer, so the map choice is read again.
        // Choice 3 takes the marked maps, 2 takes all of them and 0 those attached to the chosen
        // series.
        mapChoice = spec.mapChoice;
        if (mapChoice == 3)
            for (size_t k = 0; k < pageMaps.size(); ++k)
                if (items.mapMarks[k]) chosenMaps.push_back(pageMaps[k]);
        if (mapChoice == 2) chosenMaps = pageMaps;
        if (mapChoice == 0)
            for (series* s : chosen)
                if (ValMap* map = s->GetValueMap())
                    if (std::find(pageMaps.begin(), pageMaps.end(), map) != pageMaps.end() &&
                        std::find(chosenMaps.begin(), chosenMaps.end(), map) == chosenMaps.end())
                        chosenMaps.push_back(map);
    } else if (!spec.keepMapList.IsEmpty() || !spec.dropMapList.IsEmpty()) {
        // A map clause overrides the choice in the specification. The value 3 also matters further
        // down, where the forms are then judged by the map's entries and not by the series using
        // it.
        mapChoice = 3;
        const std::string keep = spec.keepMapList.IsEmpty() ? "*" : spec.keepMapList.c_str();
        for (ValMap* map : pageMaps)
            if (PatternRuleStep(false, map->GetNameChars(), keep, spec.dropMapList.c_str(), 0)) chosenMaps.push_back(map);
    } else if (mapChoice == 2) {
        chosenMaps = pageMaps;
    } else if (mapChoice == 0) {
        ShowStatusText("Obtaining attached maps: analyzing series ");
        // An attached map is taken only if it is among the page's maps, and the second search
        // keeps a map shared by two series from being written twice.
        for (series* s : chosen)
            if (ValMap* map = s->GetValueMap())
                if (std::find(pageMaps.begin(), pageMaps.end(), map) != pageMaps.end() &&
                    std::find(chosenMaps.begin(), chosenMaps.end(), map) == chosenMaps.end())
                    chosenMaps.push_back(map);
    }
    // Either list may be empty on its own: maps without series are written with no data table.
    if (chosen.empty() && chosenMaps.empty()) {
        SetErrorWithChars(kErrorDatasetLibrary, "", "No valid series or maps have been selected");
        return;
    }

    // The sample.
    sample smpl(page, spec.sampleText.c_str());
    if (ErrorPending()) return;
    int observations = 0;
    for (int i = 0; i < page->ObservationCount(); ++i)
        if (smpl.IsIncluded(i)) ++observations;
    // An empty sample is refused before any table is created.
    if (observations == 0) {
        SetErrorWithChars(kErrorFileWrite, "", "No observations in write sample.");
        return;
    }

    // The forms of each map and their table names.
    ShowStatusText("Analyzing ValMap for writing: ");
    // A format with several tables allows both forms and gives 3. One with native numeric maps
    // alone gives 1, and the character form of a map is then dropped.
    const unsigned writable = ((flags & (kDsNumericMaps | kDsSeveralTables)) ? 1u : 0u) |
                              ((flags & (kDsTextMaps | kDsSeveralTables)) ? 2u : 0u);
    std::vector<MapToWrite> maps;
    for (ValMap* map : chosenMaps) {
        MapToWrite item;
        item.map = map;
        // An attached map takes its forms from the series that use it: one numeric and one text
        // series sharing a map give 1 | 2 = 3.
        if (mapChoice == 0) {
            for (series* s : chosen)
                if (s->GetValueMap() == map) item.kinds |= s->IsTextValued() ? 2u : 1u;
        } else {
            bool numbers = false, texts = false;
            for (int i = 2; i < map->Count(); ++i) {
                if (map->Entry(i).kind == kValSingle) numbers = true;
                else if (!map->Entry(i).IsNumeric()) texts = true;
            }
            // A map of numbers alone follows mapType: 0 gives the numeric form, 1 the character
            // form and other values both. A map with single numbers and texts gets 3 regardless of
            // it.
            if (numbers && !texts) item.kinds = spec.mapType == 0 ? 1u : spec.mapType == 1 ? 2u : 3u;
            else item.kinds = (numbers ? 1u : 0u) | (texts ? 2u : 0u);
        }
        item.kinds &= writable;
        // A map left without a form the format can hold is passed over without an error.
        if (!item.kinds) continue;
        const std::string name = map->GetNameChars();
        if (item.kinds == 3) {
            // Two forms need two names: a map COLOR asks for free names starting from COLORN and
            // COLORC.
            item.numericTable = page->GetFreeName((name + "N").c_str(), true).c_str();
            item.textTable = page->GetFreeName((name + "C").c_str(), true).c_str();
        } else {
            item.numericTable = item.textTable = name;
        }
        maps.push_back(item);
    }

    const bool mapsFirst = (flags & kDsMapsBeforeData) != 0;
    if (mapsFirst && !WriteMaps(dataset, maps, flags)) return;
    // The map list is passed along in both orders, so that a column can name its map's table even
    // when that table is written later.
    if (!chosen.empty() && !WriteData(dataset, tableText, chosen, maps, smpl, observations)) return;
    if (!mapsFirst && !WriteMaps(dataset, maps, flags)) return;
    if (ErrorPending()) return;
    // Only a complete write reaches the disk.
    dataset.committed = true;
    // The dataset is marked committed and not open before the close, so a close that fails is not
    // followed by an abandon of the same handle. Its status is reported last, once the handle is
    // cleared.
    dataset.open = 0;
    const int status = DsCloseDataset(dataset.handle);
    dataset.handle = nullptr;
    Report(status);
}
