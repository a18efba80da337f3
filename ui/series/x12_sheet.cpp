// The "X12 Options" sheet: the seasonal adjustment page (base name, mode,
// tables saved, trend and seasonal filters), the ARIMA page (model in line
// or chosen from a file, transformation), the trading day and holiday page,
// the outlier page with its two lists and the diagnostics page, and the
// outlier date dialog. The pages exchange the sheet's record; the outlier
// lists are edited in the options record directly.
#include "ui/series/x12_sheet.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "core/text/current_error.h"
#include "seasonal/x12_options.h"
#include "seasonal/x12_sheet_model.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"

namespace {

// Radio groups: the record's int per button, one set.
void ExchangeRadios(TDialog& dialog, bool save, std::initializer_list<std::pair<int, int*>> radios) {
    // Each button has its own int in the record, and nothing here keeps them exclusive; that is
    // the work of SelectInGroup while the page is open.
    for (const auto& [id, field] : radios) ExchangeCheck(dialog, save, id, *field);
}

// Setting one radio of a group clears the others; true when the control
// is one of them.
bool SelectInGroup(TDialog& dialog, const DialogControl& control, std::initializer_list<int> group) {
    bool member = false;
    for (int id : group) member = member || id == control.id;
    if (!member) return false;
    // A button turned off clears nothing but still counts as a member, so callers refresh their
    // dependent controls in both cases.
    if (control.value)
        for (int id : group)
            if (id != control.id) dialog.SetControlValue(id, 0);
    return true;
}

// Both ends are included, and position p stands for from + p: Numbers(-8, 17) has 26 items, with
// -8 at position 0. A from above to gives an empty list.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> items;
    for (int k = from; k <= to; ++k) items.push_back(std::to_string(k));
    return items;
}

// Consecutive ids that DoDataExchange of the adjustment page reaches as 1964 + k for mode[k]; the
// two must stay in step.
constexpr std::initializer_list<int> kModeRadios = {1964, 1965, 1966, 1967};
constexpr std::initializer_list<int> kTrendRadios = {kX12TrendAutoRadio, kX12TrendFixedRadio};
constexpr std::initializer_list<int> kTransformRadios = {kX12TransformNoneRadio, kX12TransformLogisticRadio,
                                                         kX12TransformAutoRadio, kX12BoxCoxRadio};
constexpr std::initializer_list<int> kArimaRadios = {kX12NoArimaRadio, kX12InLineRadio, kX12FromFileRadio};
constexpr std::initializer_list<int> kCalendarRadios = {kX12CalendarNoneRadio, kX12CalendarX11Radio,
                                                        kX12CalendarArimaRadio};
constexpr std::initializer_list<int> kTradingRadios = {kX12NoTradingRadio, kX12DayOfWeekRadio,
                                                       kX12WeekdayWeekendRadio, kX12StockRadio};
constexpr std::initializer_list<int> kStabilityRadios = {kX12StabilityNoneRadio, kX12SlidingSpansRadio,
                                                         kX12HistoryRadio};
// The position in this group is the outlier's type code, from 0 for 3000 to 3 for the ramp.
// X12OutlierDateDialog counts through it in both directions, so the order must not change.
constexpr std::initializer_list<int> kOutlierTypeRadios = {3000, 3001, 3002, kX12RampRadio};

// ---- seasonal adjustment ----------------------------------------------------------------

class X12X11OptPage : public TPropertyPage {
public:
    X12X11OptPage(TPropertySheet* sheet, X12DialogRecord& r) : TPropertyPage(sheet, "X12_X11"), r_(r) {}

    int OnInitDialog() override {
        // The position in this list is what the record's seasonalFilter holds, so new filters can
        // only go at the end without changing the meaning of stored numbers.
        SetControlItems(kX12SeasonalFilterList, {"Auto (X12 default)", "S3 X 1", "S3 X 3", "S3 X 5", "S3 X 9",
                                                 "S3 X 15", "Stable", "X11 default"});
        const int result = TPropertyPage::OnInitDialog();
        // The length can be edited only with a fixed trend; later changes of the radio buttons are
        // followed in OnControlChanged.
        EnableControl(kX12TrendLengthEdit, r_.trendFixed);
        return result;
    }

    bool DoDataExchange(bool save) override {
        // The sizeof limits rely on the record's texts being char arrays; for a pointer they would
        // give the size of the pointer.
        ExchangeEditText(*this, save, kX12BaseNameEdit, r_.baseName, sizeof r_.baseName);
        for (int k = 0; k < 4; ++k) ExchangeCheck(*this, save, 1964 + k, r_.mode[k]);
        // The order of these ids is the order of the record's save flags: save[0] is D10 and
        // save[5] is D18.
        const int saveIds[6] = {kX12SaveD10Check, kX12SaveD11Check, kX12SaveD12Check,
                                kX12SaveD13Check, kX12SaveD16Check, kX12SaveD18Check};
        for (int k = 0; k < 6; ++k) ExchangeCheck(*this, save, saveIds[k], r_.save[k]);
        ExchangeRadios(*this, save, {{kX12TrendAutoRadio, &r_.trendAuto}, {kX12TrendFixedRadio, &r_.trendFixed}});
        ExchangeEditText(*this, save, kX12TrendLengthEdit, r_.trendLength, sizeof r_.trendLength);
        if (save) r_.seasonalFilter = Control(kX12SeasonalFilterList).value;
        else SetControlValue(kX12SeasonalFilterList, r_.seasonalFilter);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        SelectInGroup(*this, control, kModeRadios);
        // True for either trend button, so the length edit is switched on with the fixed button
        // and off with the automatic one.
        if (SelectInGroup(*this, control, kTrendRadios))
            EnableControl(kX12TrendLengthEdit, Control(kX12TrendFixedRadio).value);
        // Stores the pick at once, besides the exchange on saving. A negative value, no selection,
        // leaves the record's filter alone.
        if (control.id == kX12SeasonalFilterList && control.value >= 0) r_.seasonalFilter = control.value;
    }

private:
    X12DialogRecord& r_;
};

// ---- ARIMA ----------------------------------------------------------------------------

class X12regARIMAOptPage : public TPropertyPage {
public:
    X12regARIMAOptPage(TPropertySheet* sheet, X12DialogRecord& r) : TPropertyPage(sheet, "X12_RegARIMA"), r_(r) {}

    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        // Reads the radio buttons, so it follows the base class's initialisation; without it the
        // page would open with the controls of all choices as the template has them.
        ShowChoice();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditText(*this, save, kX12ArimaModelEdit, r_.arimaModel, sizeof r_.arimaModel);
        ExchangeEditText(*this, save, kX12ArimaSampleEdit, r_.arimaSample, sizeof r_.arimaSample);
        ExchangeEditText(*this, save, kX12ModelFileEdit, r_.modelFile, sizeof r_.modelFile);
        ExchangeEditText(*this, save, kX12PowerEdit, r_.power, sizeof r_.power);
        ExchangeCheck(*this, save, kX12ConstantCheck, r_.constant);
        ExchangeCheck(*this, save, kX12SeasonalDummiesCheck, r_.seasonalDummies);
        ExchangeCheck(*this, save, kX12OutOfSampleCheck, r_.outOfSample);
        ExchangeCheck(*this, save, kX12BestCheck, r_.best);
        ExchangeRadios(*this, save,
                       {{kX12NoArimaRadio, &r_.arimaNone}, {kX12InLineRadio, &r_.arimaInLine},
                        {kX12FromFileRadio, &r_.arimaFromFile}});
        ExchangeRadios(*this, save,
                       {{kX12TransformNoneRadio, &r_.transformNone}, {kX12TransformLogisticRadio, &r_.transformLogistic},
                        {kX12TransformAutoRadio, &r_.transformAuto}, {kX12BoxCoxRadio, &r_.transformBoxCox}});
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Both groups matter to ShowChoice: the ARIMA buttons decide what is visible, the
        // transformation buttons whether the power can be edited.
        if (SelectInGroup(*this, control, kArimaRadios) || SelectInGroup(*this, control, kTransformRadios))
            ShowChoice();
    }

    bool OnCommand(int id) override {
        if (id != kX12BrowseButton) return TPropertyPage::OnCommand(id);
        // As large as the record's field, so the copy below cannot cut the path short.
        char path[sizeof r_.modelFile] = {};
        int kind = 0;
        // Any other result, or an empty path, leaves both the record and the edit as they were.
        if (PromptForFile(kFilePromptOpenSeasonalFile, r_.modelFile, 0, path, sizeof path, &kind) == 1 && path[0]) {
            // The record and the edit are changed together; with the record alone, the next saving
            // exchange would put the edit's old text back.
            std::snprintf(r_.modelFile, sizeof r_.modelFile, "%s", path);
            SetControlText(kX12ModelFileEdit, path);
        }
        return true;
    }

private:
    // Only the controls of the chosen ARIMA specification are shown; the
    // power belongs to Box-Cox alone.
    void ShowChoice() {
        // With no ARIMA model chosen both are false, and the model edit and the file controls are
        // all hidden.
        const bool inLine = Control(kX12InLineRadio).value != 0, fromFile = Control(kX12FromFileRadio).value != 0;
        ShowControl(kX12ArimaModelEdit, inLine ? kShowShow : kShowHide);
        for (int id : {kX12ModelFileEdit, kX12BrowseButton, kX12OutOfSampleCheck, kX12BestCheck})
            ShowControl(id, fromFile ? kShowShow : kShowHide);
        EnableControl(kX12PowerEdit, Control(kX12BoxCoxRadio).value);
    }

    X12DialogRecord& r_;
};

// ---- trading day and holidays ------------------------------------------------------------

class X12TradeHolidayOptPage : public TPropertyPage {
public:
    X12TradeHolidayOptPage(TPropertySheet* sheet, X12DialogRecord& r, bool quarterly)
        : TPropertyPage(sheet, "X12_Trade"), r_(r), quarterly_(quarterly) {}

    int OnInitDialog() override {
        // The record keeps positions in these lists, not days: position 14 of the stock list is
        // day 15, and position 10 of the third holiday list is -8 + 10 = 2.
        SetControlItems(kX12StockDayList, Numbers(1, 31));
        SetControlItems(kX12EasterDaysList, Numbers(1, 25));
        SetControlItems(kX12EasterDaysList + 1, Numbers(1, 25));
        SetControlItems(kX12EasterDaysList + 2, Numbers(-8, 17));
        SetControlItems(kX12EasterDaysList + 3, Numbers(1, 24));
        const int result = TPropertyPage::OnInitDialog();
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeRadios(*this, save,
                       {{kX12CalendarNoneRadio, &r_.calendarNone}, {kX12CalendarX11Radio, &r_.calendarX11},
                        {kX12CalendarArimaRadio, &r_.calendarArima}});
        ExchangeRadios(*this, save,
                       {{kX12NoTradingRadio, &r_.tradingNone}, {kX12DayOfWeekRadio, &r_.tradingDayOfWeek},
                        {kX12WeekdayWeekendRadio, &r_.tradingWeekdayWeekend}, {kX12StockRadio, &r_.tradingStock}});
        ExchangeCheck(*this, save, kX12AicCheck, r_.aic);
        // The four check boxes have consecutive ids from kX12EasterCheck and the four day lists
        // from kX12EasterDaysList; index k ties box, list and record fields together.
        for (int k = 0; k < 4; ++k) ExchangeCheck(*this, save, kX12EasterCheck + k, r_.holidays[k]);
        if (save) {
            r_.stockDay = Control(kX12StockDayList).value;
            for (int k = 0; k < 4; ++k) r_.holidayDays[k] = Control(kX12EasterDaysList + k).value;
        } else {
            SetControlValue(kX12StockDayList, r_.stockDay);
            for (int k = 0; k < 4; ++k) SetControlValue(kX12EasterDaysList + k, r_.holidayDays[k]);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // These are the controls whose values Enable reads, together with the other members of
        // their groups. The AIC check and the day lists influence nothing else and need no
        // refresh.
        if (SelectInGroup(*this, control, kCalendarRadios) || SelectInGroup(*this, control, kTradingRadios) ||
            (control.id >= kX12EasterCheck && control.id <= kX12EasterCheck + 3))
            Enable();
        if (control.id == kX12StockDayList && control.value >= 0) r_.stockDay = control.value;
        // Day lists are stored when picked, as the stock day is; a negative value is skipped so
        // that no selection never replaces a valid position.
        for (int k = 0; k < 4; ++k)
            if (control.id == kX12EasterDaysList + k && control.value >= 0) r_.holidayDays[k] = control.value;
    }

private:
    // With no calendar step nothing else of the page applies; the stock day
    // goes with its radio, each day list with its holiday; a quarterly page
    // has no stock choice, Labor Day or Thanksgiving.
    void Enable() {
        // Follows only the None button, so either calendar method opens the rest of the page.
        const bool on = Control(kX12CalendarNoneRadio).value == 0;
        for (int id : {kX12AicCheck, kX12NoTradingRadio, kX12DayOfWeekRadio, kX12WeekdayWeekendRadio})
            EnableControl(id, on);
        const bool stockAllowed = on && !quarterly_;
        EnableControl(kX12StockRadio, stockAllowed);
        // Needs three things at once: a calendar step, a series that is not quarterly, and the
        // stock button set.
        EnableControl(kX12StockDayList, stockAllowed && Control(kX12StockRadio).value);
        for (int k = 0; k < 4; ++k) {
            // On a quarterly page with a calendar step, k = 0 and 3 stay available while 1 and 2
            // are disabled. Only the enabling changes here; the check values themselves are not
            // cleared.
            const bool allowed = on && !(quarterly_ && (k == 1 || k == 2));
            EnableControl(kX12EasterCheck + k, allowed);
            EnableControl(kX12EasterDaysList + k, allowed && Control(kX12EasterCheck + k).value);
        }
    }

    X12DialogRecord& r_;
    bool quarterly_;
};

// ---- one outlier ----------------------------------------------------------------------

struct X12OutlierEntry {
    // Position of the type's button in kOutlierTypeRadios; 3 is the ramp, the one type for which
    // the dialog shows a second date.
    int type = 0;
    // Periods count from 1, unlike the positions in the dialog's lists, which count from 0.
    int year = 0, period = 1, endYear = 0, endPeriod = 1;
};

// Edits one outlier entry in place. The entry changes only on a saving exchange, so after rejected
// dates a new dialog over the same entry opens with what the user chose.
class X12OutlierDateDialog : public TDialog {
public:
    X12OutlierDateDialog(X12OutlierEntry& entry, const X12SheetSample& range, bool additiveOnly)
        : TDialog(nullptr, "X12_OutlierDate"), entry_(entry), range_(range), additiveOnly_(additiveOnly) {}

    int OnInitDialog() override {
        // Year lists begin at the sample's first year, which is the offset DoDataExchange adds and
        // subtracts.
        for (int id : {kX12FirstYearList, kX12SecondYearList}) SetControlItems(id, Numbers(range_.firstYear, range_.lastYear));
        for (int id : {kX12FirstPeriodList, kX12SecondPeriodList}) SetControlItems(id, Numbers(1, range_.periodsPerYear));
        const char* period = range_.periodsPerYear == 4 ? "Quarter" : "Month";
        SetControlText(kX12FirstPeriodLabel, period);
        SetControlText(kX12SecondPeriodLabel, period);
        const int result = TDialog::OnInitDialog();
        // Leaves button 3000, type 0, as the only type that can be chosen.
        if (additiveOnly_)
            for (int id : {3001, 3002, kX12RampRadio}) EnableControl(id, 0);
        ShowRamp();
        return result;
    }

    bool DoDataExchange(bool save) override {
        int k = 0;
        for (int id : kOutlierTypeRadios) {
            // The counter k runs along with the ids, so the button that is set gives its own
            // position as the type; with none set the type stays.
            if (save && Control(id).value) entry_.type = k;
            if (!save) SetControlValue(id, entry_.type == k);
            ++k;
        }
        if (save) {
            // Turns list positions into dates: with a first year of 1990, year position 3 and
            // period position 0 give 1993, period 1.
            entry_.year = range_.firstYear + Control(kX12FirstYearList).value;
            entry_.period = Control(kX12FirstPeriodList).value + 1;
            // The second date is saved for every type, even while its lists are hidden, so it has
            // a meaning only when the type is a ramp.
            entry_.endYear = range_.firstYear + Control(kX12SecondYearList).value;
            entry_.endPeriod = Control(kX12SecondPeriodList).value + 1;
        } else {
            // The reverse of the saving step, so a year before the sample's first would give a
            // negative position.
            SetControlValue(kX12FirstYearList, entry_.year - range_.firstYear);
            SetControlValue(kX12FirstPeriodList, entry_.period - 1);
            SetControlValue(kX12SecondYearList, entry_.endYear - range_.firstYear);
            SetControlValue(kX12SecondPeriodList, entry_.endPeriod - 1);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (SelectInGroup(*this, control, kOutlierTypeRadios)) ShowRamp();
    }

private:
    // A ramp has a second date, and its dates begin and end.
    void ShowRamp() {
        const bool ramp = Control(kX12RampRadio).value != 0;
        for (int id : {kX12SecondYearList, kX12SecondPeriodList, kX12SecondYearLabel, kX12SecondPeriodLabel})
            ShowControl(id, ramp ? kShowShow : kShowHide);
        // The first date's caption changes with the type and must be set in both directions, as
        // the user can go from ramp back to another type.
        SetControlText(kX12FirstYearLabel, ramp ? "Begin Year" : "Year");
        SetControlText(kX12SecondYearLabel, "End Year");
    }

    X12OutlierEntry& entry_;
    const X12SheetSample& range_;
    bool additiveOnly_;
};

// The dialog until its dates are valid; false on Cancel.
bool RunOutlierDateDialog(X12OutlierEntry& entry, const X12SheetSample& range, bool additiveOnly) {
    for (;;) {
        if (RunModalDialog(new X12OutlierDateDialog(entry, range, additiveOnly), 1) != kIdOk) return false;
        // The lists offer each period of the first and last years, but the sample may begin or end
        // within a year. With a sample from period 4 of 1990, period 1 of 1990 can be picked, so
        // the sample's end periods are passed to this check.
        if (CheckX12OutlierDates(entry.type, entry.year, entry.period, entry.endYear, entry.endPeriod, range.firstYear,
                                 range.firstPeriod, range.lastYear, range.lastPeriod))
            return true;
        ShowError();
    }
}

// Keeps the two outlier lists, index 0 for X-11 and 1 for ARIMA. It has no exchange of its own:
// each accepted add, edit or removal changes the options' vectors at once, and Fill then shows the
// result.
class X12OutlierOptPage : public TPropertyPage {
public:
    X12OutlierOptPage(TPropertySheet* sheet, X12Options& options, const X12SheetSample& range)
        : TPropertyPage(sheet, "X12_Outlier"), options_(options), range_(range) {}

    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        Fill(0);
        Fill(1);
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        // A negative value is ignored, since selected_ is used as an index into the list by edit
        // and remove.
        for (int l = 0; l < 2; ++l)
            if (control.id == kLists[l].list && control.value >= 0) selected_[l] = control.value;
    }

    bool OnCommand(int id) override {
        for (int l = 0; l < 2; ++l) {
            std::vector<std::string>& list = List(l);
            if (id == kLists[l].add || id == kLists[l].edit) {
                const bool editing = id == kLists[l].edit;
                // With an empty list selected_ is 0 but there is no item to read, so the command
                // ends here.
                if (editing && list.empty()) return true;
                X12OutlierEntry entry;
                // A new outlier starts with both dates at the sample's beginning; when editing,
                // the parsed text replaces these values.
                entry.year = entry.endYear = range_.firstYear;
                entry.period = entry.endPeriod = range_.firstPeriod;
                // A text that cannot be parsed is reported and stays in the list unchanged.
                if (editing && !ParseX12OutlierText(list[static_cast<size_t>(selected_[l])], &entry.type, &entry.year,
                                                    &entry.period, &entry.endYear, &entry.endPeriod)) {
                    ShowError();
                    return true;
                }
                // Outliers of the X-11 list, index 0, can only be additive; the ARIMA list takes
                // all four types.
                if (!RunOutlierDateDialog(entry, range_, l == 0)) return true;
                const std::string text = X12OutlierText(entry.type, entry.year, entry.period, entry.endYear,
                                                        entry.endPeriod);
                bool present = false;
                // Compares whole texts within this list only, so the same outlier may stand in the
                // other one. An edit that changes nothing finds its own item here and also ends
                // without effect.
                for (const std::string& item : list) present = present || item == text;
                if (present) return true;
                if (editing) list[static_cast<size_t>(selected_[l])] = text;
                else {
                    // The new item becomes the selected one: adding to three items makes the size
                    // 4 and the selection 3.
                    list.push_back(text);
                    selected_[l] = static_cast<int>(list.size()) - 1;
                }
                Fill(l);
                return true;
            }
            if (id == kLists[l].remove) {
                if (list.empty()) return true;
                const std::string question = "Remove " + list[static_cast<size_t>(selected_[l])] + " from outlier list?";
                if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 1, 0) == kIdYes) {
                    // The selection is left for Fill to correct. Removing the last of three items
                    // leaves index 2 with a size of 2, so it returns to 0; removing an earlier one
                    // selects the item that followed it.
                    list.erase(list.begin() + selected_[l]);
                    Fill(l);
                }
                return true;
            }
        }
        return TPropertyPage::OnCommand(id);
    }

private:
    struct ListIds {
        int list, add, edit, remove;
    };
    // Row l must belong to the same outliers as List(l), since commands find the row by id and
    // then edit the vector of the same index.
    static constexpr ListIds kLists[2] = {
        {kX12X11OutlierList, kX12X11OutlierAdd, kX12X11OutlierEdit, kX12X11OutlierRemove},
        {kX12ArimaOutlierList, kX12ArimaOutlierAdd, kX12ArimaOutlierEdit, kX12ArimaOutlierRemove}};

    std::vector<std::string>& List(int l) { return l == 0 ? options_.x11Outliers : options_.arimaOutliers; }

    void Fill(int l) {
        const std::vector<std::string>& list = List(l);
        // Restores the rule that selected_ is a valid index, or 0 for an empty list, before the
        // control is filled; edit and remove depend on it.
        if (selected_[l] < 0 || selected_[l] >= static_cast<int>(list.size())) selected_[l] = 0;
        SetControlItems(kLists[l].list, list);
        // An empty list shows no selection, -1, although selected_ stays 0.
        SetControlValue(kLists[l].list, list.empty() ? -1 : selected_[l]);
    }

    X12Options& options_;
    const X12SheetSample& range_;
    int selected_[2] = {0, 0};
};

// ---- diagnostics ----------------------------------------------------------------------

class X12DiagnosticsOptPage : public TPropertyPage {
public:
    X12DiagnosticsOptPage(TPropertySheet* sheet, X12DialogRecord& r) : TPropertyPage(sheet, "X12_DIAG"), r_(r) {}

    bool DoDataExchange(bool save) override {
        ExchangeRadios(*this, save,
                       {{kX12StabilityNoneRadio, &r_.stabilityNone}, {kX12SlidingSpansRadio, &r_.slidingSpans},
                        {kX12HistoryRadio, &r_.history}});
        ExchangeCheck(*this, save, kX12ResidualCheck, r_.residualCheck);
        ExchangeCheck(*this, save, kX12OutlierDetectionCheck, r_.outlierDetection);
        ExchangeCheck(*this, save, kX12SpectralCheck, r_.spectralPlots);
        return true;
    }

    // The check boxes belong to no group, so SelectInGroup leaves them alone and they are read
    // only on saving.
    void OnControlChanged(const DialogControl& control) override { SelectInGroup(*this, control, kStabilityRadios); }

private:
    X12DialogRecord& r_;
};

// The pages work on the caller's record and options without a copy, so list picks, a browsed file
// name and outlier edits are already there when Cancel is returned.
int RunX12OptionsSheet(X12OptionsSheetRecord& shown) {
    assert(shown.options && "the sheet edits the outlier lists of options");
    X12DialogRecord& record = shown.fields;
    X12Options& options = *shown.options;
    const X12SheetSample& range = shown.range;
    TPropertySheet sheet(nullptr, "X12 Options");
    sheet.AddPage(new X12X11OptPage(&sheet, record));
    sheet.AddPage(new X12regARIMAOptPage(&sheet, record));
    // Four periods a year make the page quarterly, which removes its stock, Labor Day and
    // Thanksgiving choices.
    sheet.AddPage(new X12TradeHolidayOptPage(&sheet, record, range.periodsPerYear == 4));
    sheet.AddPage(new X12OutlierOptPage(&sheet, options, range));
    sheet.AddPage(new X12DiagnosticsOptPage(&sheet, record));
    return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterX12SheetWithTheKit() {
    RegisterSheetRunner("X12 Options", TypedRunner<X12OptionsSheetRecord, RunX12OptionsSheet>);
}
