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

constexpr int kNameLength = 24;

// Both templates carry every control; each shows only its own method's.
void AddTemplate(const char* name, bool census) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Seasonal Adjustment";
    t.clientWidth = 360;
    t.clientHeight = 250;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h, bool shown) {
        DialogControl control = MakeControl(id, kind, text, MakeRect(x, y, w, h));
        control.visible = shown;
        t.controls.push_back(control);
    };
    add(0xFFFF, ControlKind::kGroupBox, "Adjustment method", 8, 8, 200, 90, true);
    add(kSeasX11Multiplicative, ControlKind::kRadioButton, "Census X11 - &Multiplicative", 16, 24, 180, 16, census);
    add(kSeasX11Additive, ControlKind::kRadioButton, "Census X11 - &Additive", 16, 44, 180, 16, census);
    add(kSeasMovingMultiplicative, ControlKind::kRadioButton, "&Ratio to moving average - Multiplicative", 16, 64,
        180, 16, !census);
    add(kSeasMovingAdditive, ControlKind::kRadioButton, "&Difference from moving average - Additive", 16, 80, 180,
        16, !census);
    add(0xFFFF, ControlKind::kGroupBox, "X11 options", 216, 8, 136, 40, census);
    add(kSeasSlidingSpans, ControlKind::kCheckBox, "Sliding Spans", 224, 24, 120, 16, census);
    add(0xFFFF, ControlKind::kGroupBox, "X11 monthly options", 216, 52, 136, 140, census);
    add(0xFFFF, ControlKind::kStatic, "Trading day adjustments:", 224, 66, 120, 14, census);
    add(kSeasTradingNever, ControlKind::kRadioButton, "Never", 224, 80, 120, 14, census);
    add(kSeasTradingAlways, ControlKind::kRadioButton, "Always", 224, 94, 120, 14, census);
    add(kSeasTradingIfSignificant, ControlKind::kRadioButton, "If Significant", 224, 108, 120, 14, census);
    add(0xFFFF, ControlKind::kStatic, "Holiday adjustments:", 224, 126, 120, 14, census);
    add(kSeasHolidayNever, ControlKind::kRadioButton, "Never", 224, 140, 120, 14, census);
    add(kSeasHolidayAlways, ControlKind::kRadioButton, "Always", 224, 154, 120, 14, census);
    add(kSeasHolidayIfSignificant, ControlKind::kRadioButton, "If Significant", 224, 168, 120, 14, census);
    add(0xFFFF, ControlKind::kGroupBox, "Series to calculate", 8, 104, 200, 90, true);
    add(0xFFFF, ControlKind::kStatic, "Adjusted &series:", 16, 120, 180, 14, true);
    add(kSeasAdjustedEdit, ControlKind::kEdit, "", 16, 136, 180, 18, true);
    add(0xFFFF, ControlKind::kStatic, "&Factors (optional):", 16, 156, 180, 14, true);
    add(kSeasFactorEdit, ControlKind::kEdit, "", 16, 172, 180, 18, true);
    add(kIdOk, ControlKind::kDefaultButton, "OK", 190, 220, 75, 23, true);
    add(kIdCancel, ControlKind::kButton, "Cancel", 275, 220, 75, 23, true);
    RegisterDialogTemplate(t);
}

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
        if (control.kind != ControlKind::kRadioButton || control.value != 1) return;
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
    SeasDialogRecord* record_;
    bool monthly_;
};

// X11's template shows the X11 methods and options, the moving average's
// its own radios.
int RunSeasDialog(const char* name, SeasDialogRecord& record) {
    const bool census = strcasecmp(name, "X11_SEAS") == 0;
    const bool monthly = record.monthly;
    const int ok = RunDialogOnCopy(record, [&](auto* edited) { return new SeasDialog(edited, census, monthly); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterSeasDialogWithTheKit() {
    AddTemplate("X11_SEAS", true);
    AddTemplate("X00_SEAS", false);
    RegisterDialogRunner("X11_SEAS", NamedRunner<SeasDialogRecord, RunSeasDialog>);
    RegisterDialogRunner("X00_SEAS", NamedRunner<SeasDialogRecord, RunSeasDialog>);
}
