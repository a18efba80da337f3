// The TRAMO/SEATS option sheet: the main page (run mode, transformation,
// ARIMA orders and the series to save), the regressor page (user
// regressors, trading day, holidays and Easter) and the outlier page, with
// the entry dialogs of one regressor and one outlier. The pages exchange
// the sheet's record; the two entry lists are edited in the options record
// directly, as a user would expect of a list with Add, Edit and Remove.
#include "ui/series/tramo_sheet.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "seasonal/tramo/tramo_options.h"
#include "seasonal/tramo/tramo_sheet_model.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"

namespace {

// Runs a modal sheet of three pages over one record: plain fields go through DoDataExchange, while
// user regressors and outliers are kept as option text in two string lists. To edit an entry, a
// page parses its text into a small struct, runs an entry dialog on it until a check passes,
// builds the text anew and replaces the old one. Choices that enable other controls are noted as
// soon as they change. The pages fill their list items before the base initialisation and apply
// their enabling rules after it.
const std::vector<std::string> kAllocations = {"Separate additional component", "Trend", "Cycle",
                                               "Seasonal component", "Irregular component",
                                               "Seasonally adjusted series"};

// The index of a list's selection kept valid: the same when it still
// names an entry, else the first.
int ValidSelection(int selected, size_t count) {
    // An empty list also gives 0, which names no entry, so callers test for an empty list before
    // indexing. With three entries and 2 selected, removing that one leaves a count of 2 and the
    // selection falls to 0.
    return selected >= 0 && selected < static_cast<int>(count) ? selected : 0;
}

// The allocation index of an entry's "regeff=" word.
int AllocationOf(const std::string& entry) {
    // The order must match kAllocations, since the result is a position in that list: "regeff=sf)"
    // loses its closing bracket and "sf" gives 3, the seasonal component. A missing or unknown
    // word gives 0.
    static const char* const kWords[6] = {"add", "trd", "cyc", "sf", "irr", "sa"};
    const size_t at = entry.find("regeff=");
    if (at == std::string::npos) return 0;
    std::string word = entry.substr(at + 7);
    while (!word.empty() && (word.back() == ')' || word.back() == ' ')) word.pop_back();
    for (int k = 0; k < 6; ++k)
        if (word == kWords[k]) return k;
    return 0;
}

// ---- the main page -----------------------------------------------------------------

class TramoSeatsPage : public TPropertyPage {
public:
    TramoSeatsPage(TPropertySheet* sheet, TramoSeatsDialogData& data)
        : TPropertyPage(sheet, "Tramo_Main"), data_(data) {}

    int OnInitDialog() override {
        // An item's position is the number stored in the record: "Log" is 1 in
        // data_.transformation and "Search all" is 2 in data_.arimaSearch. Reordering the items
        // changes what a stored choice means.
        SetControlItems(kTramoTransformationList, {"None (level)", "Log", "Auto select level or log"});
        SetControlItems(kTramoArimaList, {"Fix order", "Fix only difference orders", "Search all",
                                          "Search all and unit complex roots"});
        const int result = TPropertyPage::OnInitDialog();
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditText(*this, save, kTramoBaseNameEdit, data_.baseName, sizeof data_.baseName);
        ExchangeEditText(*this, save, kTramoHorizonEdit, data_.horizon, sizeof data_.horizon);
        // Control ids run on from the first one in the order of the arrays, here and for the eight
        // save checks, so ids and elements must stay in step. sizeof gives the buffer sizes only
        // while these fields are arrays, not pointers.
        for (int k = 0; k < 6; ++k)
            ExchangeEditText(*this, save, kTramoArEdit + k, data_.orders[k], sizeof data_.orders[k]);
        for (int k = 0; k < 8; ++k) ExchangeCheck(*this, save, kTramoSaveHatCheck + k, data_.save[k]);
        ExchangeCheck(*this, save, kTramoRunSeatsCheck, data_.runSeats);
        if (save) {
            data_.transformation = Control(kTramoTransformationList).value;
            data_.arimaSearch = Control(kTramoArimaList).value;
        } else {
            SetControlValue(kTramoTransformationList, data_.transformation);
            SetControlValue(kTramoArimaList, data_.arimaSearch);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The SEATS flag goes into the shared record at once, because the other two pages read it
        // when they open an entry dialog.
        if (control.id == kTramoRunSeatsCheck) data_.runSeats = control.value;
        else if (control.id == kTramoTransformationList) data_.transformation = control.value;
        else if (control.id == kTramoArimaList) data_.arimaSearch = control.value;
        else return;
        Enable();
    }

private:
    void Enable() {
        // Save boxes 0 to 2 are left alone; only 3 to 7 depend on the SEATS switch.
        for (int k = 3; k < 8; ++k) EnableControl(kTramoSaveHatCheck + k, SaveBoxEnabled(k, data_.runSeats != 0));
        for (int id = kTramoArEdit; id <= kTramoSdEdit; ++id) EnableControl(id, OrderEditEnabled(data_.arimaSearch, id));
    }

    TramoSeatsDialogData& data_;
};

// ---- one user regressor ---------------------------------------------------------------

struct RegressorEntry {
    // Room for 23 characters and the terminator; Preset cuts a longer name to fit.
    char name[24] = {};
    int holiday = 0;
    int allocation = 0;
};

class TramoUserExogDialog : public TDialog {
public:
    TramoUserExogDialog(RegressorEntry& entry, bool runSeats)
        : TDialog(nullptr, "Tramo_ExogChild"), entry_(entry), runSeats_(runSeats) {}

    int OnInitDialog() override {
        SetControlItems(kTramoEntryAllocationList, kAllocations);
        const int result = TDialog::OnInitDialog();
        // Without SEATS the allocation is disabled but still exchanged with the entry.
        EnableControl(kTramoEntryAllocationList, runSeats_);
        EnableControl(kTramoEntryAllocationLabel, runSeats_);
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditText(*this, save, kTramoEntryNameEdit, entry_.name, sizeof entry_.name);
        ExchangeCheck(*this, save, kTramoEntryHolidayCheck, entry_.holiday);
        if (save) entry_.allocation = Control(kTramoEntryAllocationList).value;
        else SetControlValue(kTramoEntryAllocationList, entry_.allocation);
        return true;
    }

private:
    RegressorEntry& entry_;
    bool runSeats_;
};

// The entry dialog until its name is a series or group of the page; false
// on Cancel.
bool AskRegressorEntry(RegressorEntry& entry, bool runSeats) {
    for (;;) {
        // Each round opens a new dialog on the same entry, passed by reference, so after a
        // rejected name the user finds the earlier input again and can correct it.
        if (RunModalDialog(new TramoUserExogDialog(entry, runSeats), 1) != kIdOk) return false;
        if (CheckRegressorEntryName(entry.name)) return true;
        ShowError();
    }
}

class TramoUsrExogPage : public TPropertyPage {
public:
    TramoUsrExogPage(TPropertySheet* sheet, TramoSeatsDialogData& data, oxTramoSeatsOptions& options)
        : TPropertyPage(sheet, "Tramo_Exog"), data_(data), options_(options), holiday_(data.userHoliday) {}

    int OnInitDialog() override {
        SetControlItems(kTramoTradingDayList, {"None", "Weekday/weekend", "Weekday/weekend and length-of-month",
                                               "5 day effect", "5 day effect and length-of-month"});
        SetControlItems(kTramoEasterList, {"None", "Always", "Only if significant"});
        const int result = TPropertyPage::OnInitDialog();
        FillList();
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kTramoSignificantCheck, data_.tradingSignificant);
        ExchangeCheck(*this, save, kTramoUserHolidayCheck, data_.userHoliday);
        ExchangeEditText(*this, save, kTramoHolidaySeriesEdit, data_.holidaySeries, sizeof data_.holidaySeries);
        if (save) {
            data_.tradingDay = Control(kTramoTradingDayList).value;
            data_.easter = Control(kTramoEasterList).value;
        } else {
            SetControlValue(kTramoTradingDayList, data_.tradingDay);
            SetControlValue(kTramoEasterList, data_.easter);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kTramoTradingDayList) {
            data_.tradingDay = control.value;
            Enable();
        } else if (control.id == kTramoUserHolidayCheck) {
            // The check's present state is kept in holiday_ for Enable; data_.userHoliday receives
            // it in DoDataExchange(true).
            holiday_ = control.value;
            Enable();
        } else if (control.id == kTramoRegressorList && control.value >= 0) {
            // The test above keeps out -1, the value FillList sets for an empty list, because
            // selected_ is used as an index.
            selected_ = control.value;
        }
    }

    bool OnCommand(int id) override {
        if (id == kTramoRegressorAdd || id == kTramoRegressorEdit) {
            std::vector<std::string>& list = options_.userRegressors;
            const bool editing = id == kTramoRegressorEdit;
            // Edit on an empty list counts as handled and does nothing, so the index below is not
            // used without an entry.
            if (editing && list.empty()) return true;
            RegressorEntry entry;
            if (editing) Preset(list[static_cast<size_t>(selected_)], entry);
            if (!AskRegressorEntry(entry, data_.runSeats != 0)) return true;
            const std::string text = RegressorEntryText(entry.name, entry.holiday != 0, entry.allocation);
            // An index replaces that entry and -1 adds one. When the call returns false, the list
            // box and selection stay as they are; after an add the selection moves to the last
            // entry.
            if (AddOrReplaceEntry(list, text, editing ? selected_ : -1)) {
                if (!editing) selected_ = static_cast<int>(list.size()) - 1;
                FillList();
            }
            return true;
        }
        if (id == kTramoRegressorRemove) {
            RemoveSelected(options_.userRegressors);
            return true;
        }
        return TPropertyPage::OnCommand(id);
    }

private:
    static void Preset(const std::string& text, RegressorEntry& entry) {
        // Takes an entry's text apart: "x(holiday, regeff=trd)" gives the name "x", holiday 1 and
        // allocation 1. Text without a bracket is all name, because find returns npos and substr
        // then takes everything.
        const std::string name = text.substr(0, text.find('('));
        std::snprintf(entry.name, sizeof entry.name, "%s", name.c_str());
        entry.holiday = text.find("(holiday, ") != std::string::npos;
        entry.allocation = AllocationOf(text);
    }

    void RemoveSelected(std::vector<std::string>& list) {
        if (list.empty()) return;
        const std::string question = "Remove " + list[static_cast<size_t>(selected_)] + " from list?";
        if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 1, 0) != kIdYes) return;
        // selected_ is not changed here, so it now names the entry that followed the removed one;
        // FillList moves it to the first when the last was removed.
        list.erase(list.begin() + selected_);
        FillList();
    }

    void FillList() {
        const std::vector<std::string>& list = options_.userRegressors;
        // Must run after each change to the list, so that selected_ is checked against the new
        // length before the control shows it. An empty list shows no selection (-1) while
        // selected_ itself is 0.
        selected_ = ValidSelection(selected_, list.size());
        SetControlItems(kTramoRegressorList, list);
        SetControlValue(kTramoRegressorList, list.empty() ? -1 : selected_);
    }

    void Enable() {
        // No trading day effect disables all three controls; the holiday series edit also needs
        // the user holiday check. With trading day 1 and that check clear, the two checks are
        // enabled and the edit is not.
        const bool trading = data_.tradingDay != 0;
        EnableControl(kTramoSignificantCheck, trading);
        EnableControl(kTramoUserHolidayCheck, trading);
        EnableControl(kTramoHolidaySeriesEdit, trading && holiday_ != 0);
    }

    TramoSeatsDialogData& data_;
    oxTramoSeatsOptions& options_;
    int holiday_;
    int selected_ = 0;
};

// ---- one outlier ----------------------------------------------------------------------

struct OutlierEntry {
    int type = 0;  // 0 ao, 1 ls, 2 tc, 3 io
    // A zero-based position in the dialog's year list, as periodIndex is in the period list: for a
    // sample starting in 1990, yearIndex 5 and periodIndex 2 mean period 3 of 1995.
    int yearIndex = 0;
    int periodIndex = 0;
    int allocation = 0;
};

// Indexed by OutlierEntry::type, so the order must stay that of kTypes in
// TramoOutlierPage::Preset.
constexpr int kTypeRadios[4] = {kTramoAdditiveRadio, kTramoLevelShiftRadio, kTramoTemporaryRadio,
                                kTramoInnovationRadio};

class TramoOutlierDialog : public TDialog {
public:
    TramoOutlierDialog(OutlierEntry& entry, const TramoSample& range, int lastYear, bool runSeats)
        : TDialog(nullptr, "Tramo_OutlierChild"), entry_(entry), range_(range), lastYear_(lastYear),
          runSeats_(runSeats) {}

    int OnInitDialog() override {
        std::vector<std::string> years, periods;
        for (int y = range_.startYear; y <= lastYear_; ++y) years.push_back(std::to_string(y));
        for (int p = 1; p <= range_.seasonalFrequency; ++p) periods.push_back(std::to_string(p));
        SetControlItems(kTramoYearList, years);
        SetControlItems(kTramoPeriodList, periods);
        SetControlItems(kTramoOutlierAllocationList, kAllocations);
        const int result = TDialog::OnInitDialog();
        // With one period a year there is nothing to choose: the period list holds the single item
        // "1" and is hidden with its label.
        if (range_.seasonalFrequency == 1) {
            ShowControl(kTramoPeriodList, kShowHide);
            ShowControl(kTramoPeriodLabel, kShowHide);
        }
        EnableControl(kTramoOutlierAllocationList, runSeats_);
        EnableControl(kTramoOutlierAllocationLabel, runSeats_);
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (save) {
            for (int k = 0; k < 4; ++k)
                if (Control(kTypeRadios[k]).value) entry_.type = k;
            entry_.yearIndex = Control(kTramoYearList).value;
            entry_.periodIndex = Control(kTramoPeriodList).value;
            entry_.allocation = Control(kTramoOutlierAllocationList).value;
        } else {
            for (int k = 0; k < 4; ++k) SetControlValue(kTypeRadios[k], entry_.type == k);
            SetControlValue(kTramoYearList, entry_.yearIndex);
            SetControlValue(kTramoPeriodList, entry_.periodIndex);
            SetControlValue(kTramoOutlierAllocationList, entry_.allocation);
        }
        return true;
    }

    // The four types are one group.
    void OnControlChanged(const DialogControl& control) override {
        // A notice of a radio being cleared ends here; otherwise it would clear the others too,
        // the newly chosen one included.
        if (!control.value) return;
        bool type = false;
        for (int id : kTypeRadios) type = type || id == control.id;
        if (!type) return;
        for (int id : kTypeRadios)
            if (id != control.id) SetControlValue(id, 0);
    }

private:
    OutlierEntry& entry_;
    const TramoSample& range_;
    int lastYear_;
    bool runSeats_;
};

class TramoOutlierPage : public TPropertyPage {
public:
    TramoOutlierPage(TPropertySheet* sheet, TramoSeatsDialogData& data, oxTramoSeatsOptions& options,
                     const TramoSample& range)
        : TPropertyPage(sheet, "Tramo_Outlier"), data_(data), options_(options), range_(range) {
        int parts[3] = {range.startYear, range.startPeriod, 0};
        // The year of the sample's last observation ends the dialog's year list. Without a range
        // object, parts keeps the start year and the list offers that year alone.
        if (range.range) range.range->ObsToDateParts(range.last, parts);
        lastYear_ = parts[0];
    }

    int OnInitDialog() override {
        SetControlItems(kTramoOutlierList, {"None", "Auto detect all types", "Additive (AO) and Temporary Change (TC)",
                                            "AO, TC, and Level Shift (LS)", "Additive (AO) and Level Shift (LS)"});
        const int result = TPropertyPage::OnInitDialog();
        FillList();
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (save) data_.outliers = Control(kTramoOutlierList).value;
        else SetControlValue(kTramoOutlierList, data_.outliers);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kTramoOutlierList) {
            data_.outliers = control.value;
            Enable();
        } else if (control.id == kTramoOutlierEntries && control.value >= 0) {
            selected_ = control.value;
        }
    }

    bool OnCommand(int id) override {
        std::vector<std::string>& list = options_.outlierList;
        if (id == kTramoOutlierAdd || id == kTramoOutlierEdit) {
            const bool editing = id == kTramoOutlierEdit;
            if (editing && list.empty()) return true;
            OutlierEntry entry;
            // A new entry opens on the sample's first observation: yearIndex is 0, and a
            // startPeriod of 4 gives index 3, the item "4".
            entry.periodIndex = range_.seasonalFrequency == 1 ? 0 : range_.startPeriod - 1;
            if (editing) Preset(list[static_cast<size_t>(selected_)], entry);
            if (!Ask(entry)) return true;
            const int year = range_.startYear + entry.yearIndex;
            const std::string text =
                OutlierEntryText(entry.type, year, entry.periodIndex + 1, range_.seasonalFrequency, entry.allocation);
            if (AddOrReplaceEntry(list, text, editing ? selected_ : -1)) {
                if (!editing) selected_ = static_cast<int>(list.size()) - 1;
                FillList();
            }
            return true;
        }
        if (id == kTramoOutlierRemove) {
            if (list.empty()) return true;
            const std::string question = "Remove " + list[static_cast<size_t>(selected_)] + " from list?";
            if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 1, 0) == kIdYes) {
                // As with the regressors, FillList must follow the erase, since selected_ may now
                // lie past the end.
                list.erase(list.begin() + selected_);
                FillList();
            }
            return true;
        }
        return TPropertyPage::OnCommand(id);
    }

private:
    // The dialog until its date lies within the sample; false on Cancel.
    bool Ask(OutlierEntry& entry) {
        // The lists alone do not keep a date inside the sample: one that starts in period 3 still
        // offers periods 1 and 2 with its first year, so year and period are checked together
        // after OK.
        for (;;) {
            if (RunModalDialog(new TramoOutlierDialog(entry, range_, lastYear_, data_.runSeats != 0), 1) != kIdOk)
                return false;
            if (CheckOutlierDate(range_.startYear + entry.yearIndex, entry.periodIndex + 1, range_)) return true;
            ShowError();
        }
    }

    void Preset(const std::string& text, OutlierEntry& entry) const {
        static const char* const kTypes[4] = {"ao=", "ls=", "tc=", "io="};
        for (int k = 0; k < 4; ++k)
            if (text.compare(0, 3, kTypes[k]) == 0) entry.type = k;
        // The number follows the three-character prefix. From "ls=1995.10" atof gives 1995.1 and
        // the cast 1995. The period is read from the digits after the point, since 1995.1 and
        // 1995.10 are equal as numbers; here it is 10, so periodIndex is 9.
        const double date = std::atof(text.c_str() + 3);
        const int year = static_cast<int>(date);
        entry.yearIndex = year - range_.startYear;
        if (range_.seasonalFrequency != 1) {
            const size_t point = text.find('.');
            entry.periodIndex = point == std::string::npos ? 0 : std::atoi(text.c_str() + point + 1) - 1;
        }
        entry.allocation = AllocationOf(text);
    }

    void FillList() {
        const std::vector<std::string>& list = options_.outlierList;
        selected_ = ValidSelection(selected_, list.size());
        SetControlItems(kTramoOutlierEntries, list);
        SetControlValue(kTramoOutlierEntries, list.empty() ? -1 : selected_);
    }

    void Enable() {
        // The entry list and its buttons work only while the detection choice is "None"; another
        // choice disables them and leaves the stored entries in place.
        const bool user = data_.outliers == 0;
        for (int id : {kTramoUserOutlierGroup, kTramoOutlierEntries, kTramoOutlierAdd, kTramoOutlierEdit,
                       kTramoOutlierRemove})
            EnableControl(id, user);
    }

    TramoSeatsDialogData& data_;
    oxTramoSeatsOptions& options_;
    const TramoSample& range_;
    int lastYear_ = 0;
    int selected_ = 0;
};

int ShowTramoPropertySheet(TramoOptionsSheetRecord& shown) {
    assert(shown.options && shown.range && "the sheet edits the entry lists of options over a sample");
    // The pages keep references to these objects, so the record, options and sample must outlive
    // DoModal.
    TramoSeatsDialogData& data = shown.fields;
    oxTramoSeatsOptions& options = *shown.options;
    const TramoSample& range = *shown.range;
    TPropertySheet sheet(nullptr, "TRAMO/SEATS Options");
    sheet.AddPage(new TramoSeatsPage(&sheet, data));
    sheet.AddPage(new TramoUsrExogPage(&sheet, data, options));
    sheet.AddPage(new TramoOutlierPage(&sheet, data, options, range));
    // Any result other than OK is reported as a cancel.
    return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterTramoSheetWithTheKit() {
    RegisterSheetRunner("TRAMO/SEATS Options", TypedRunner<TramoOptionsSheetRecord, ShowTramoPropertySheet>);
}
