// The seasonal adjustment dialog: the method radios, the X11 options and
// the names of the adjusted and factor series over SEAS's dialog record.
#include "ui/series/seas_dialog.h"

#include <string>

#include <strings.h>

#include "seasonal/seas_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Runs the seasonal adjustment dialog under both of its names with one runner and one dialog
// class. The runner picks the template from the name and has the dialog edit a copy of the
// caller's record. The dialog loads its controls from that copy, keeps each radio group to a
// single choice while the user edits, and writes the controls back on saving. The registration
// function must run before the kit can find a runner under either name.
constexpr int kNameLength = 24;

class SeasDialog : public TDialog {
public:
    SeasDialog(SeasDialogRecord* record, bool census, bool monthly)
        : TDialog(nullptr, census ? "X11_SEAS" : "X00_SEAS"), record_(record), monthly_(monthly) {}
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Trading-day and holiday adjustment exist for monthly data only.
        if (!monthly_)
            for (int id : {kSeasHolidayAlways, kSeasHolidayIfSignificant, kSeasTradingAlways, kSeasTradingIfSignificant})
                EnableControl(id, 0);
        return result;
    }
    // A radio clears the others of its group.
    void OnControlChanged(const DialogControl& control) override {
        // Clearing a sibling leaves it at 0, so a change notice for that sibling ends here and
        // cannot clear the radio just picked.
        if (control.kind != ControlKind::kRadioButton || control.value != 1) return;
        // Groups of three are padded with 0, which the clearing loop skips. The first group joins
        // the methods of both templates. Picking 967, for example, sets 966 and 968 to 0 and
        // leaves the holiday group alone.
        static const int kGroups[][4] = {
            {kSeasX11Multiplicative, kSeasX11Additive, kSeasMovingMultiplicative, kSeasMovingAdditive},
            {kSeasTradingNever, kSeasTradingAlways, kSeasTradingIfSignificant, 0},
            {kSeasHolidayNever, kSeasHolidayAlways, kSeasHolidayIfSignificant, 0}};
        for (const auto& group : kGroups) {
            bool inGroup = false;
            for (int id : group) inGroup = inGroup || id == control.id;
            if (!inGroup) continue;
            for (int id : group)
                if (id != 0 && id != control.id) SetControlValue(id, 0);
        }
    }
    bool DoDataExchange(bool save) override {
        struct Pair {
            int id;
            int* field;
        };
        SeasDialogRecord& r = *record_;
        // One table serves loading and saving, so an option added here travels both ways.
        const Pair pairs[] = {{kSeasX11Multiplicative, &r.x11Multiplicative},
                              {kSeasX11Additive, &r.x11Additive},
                              {kSeasMovingMultiplicative, &r.movingMultiplicative},
                              {kSeasMovingAdditive, &r.movingAdditive},
                              {kSeasSlidingSpans, &r.slidingSpans},
                              {kSeasTradingNever, &r.tradingNever},
                              {kSeasTradingAlways, &r.tradingAlways},
                              {kSeasTradingIfSignificant, &r.tradingIfSignificant},
                              {kSeasHolidayNever, &r.holidayNever},
                              {kSeasHolidayAlways, &r.holidayAlways},
                              {kSeasHolidayIfSignificant, &r.holidayIfSignificant}};
        if (save) {
            // The names are cut to 24 characters here too, whatever limit the edit control
            // applied; shorter names stay as typed.
            r.adjustedName = ControlText(kSeasAdjustedEdit).substr(0, kNameLength);
            r.factorName = ControlText(kSeasFactorEdit).substr(0, kNameLength);
            for (const Pair& pair : pairs) *pair.field = Control(pair.id).value != 0;
        } else {
            SetControlTextLimit(kSeasAdjustedEdit, kNameLength);
            SetControlTextLimit(kSeasFactorEdit, kNameLength);
            SetControlText(kSeasAdjustedEdit, r.adjustedName);
            SetControlText(kSeasFactorEdit, r.factorName);
            for (const Pair& pair : pairs) SetControlValue(pair.id, *pair.field);
        }
        return true;
    }

private:
    // Points at the edited copy, not at the caller's record.
    SeasDialogRecord* record_;
    bool monthly_;
};

// X11's template shows the X11 methods and options, the moving average's
// its own radios.
int RunSeasDialog(const char* name, SeasDialogRecord& record) {
    // The comparison ignores case, and a name other than X11_SEAS opens the X00_SEAS template.
    const bool census = strcasecmp(name, "X11_SEAS") == 0;
    const bool monthly = record.monthly;
    const int ok = RunDialogOnCopy(record, [&](auto* edited) { return new SeasDialog(edited, census, monthly); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterSeasDialogWithTheKit() {
    RegisterDialogRunner("X11_SEAS", NamedRunner<SeasDialogRecord, RunSeasDialog>);
    RegisterDialogRunner("X00_SEAS", NamedRunner<SeasDialogRecord, RunSeasDialog>);
}
