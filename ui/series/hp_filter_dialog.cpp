// The Hodrick-Prescott filter dialog: the trend and cycle names and the
// smoothing parameter, typed directly or set from a power by the frequency
// rule, with the rule's notes and its two error texts.
#include "ui/series/hp_filter_dialog.h"

#include <cstdlib>
#include <string>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "stats/filters/hodrick_prescott.h"
#include "stats/filters/hp_filter_dialog_record.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Limits handed to the edit exchange: 24 for the two series names, 32 for the two number texts.
constexpr int kNameLength = 24;
constexpr int kNumberLength = 32;

// Two radios decide who writes the lambda edit: the user, or OnPower under the rule. A radio
// change goes through OnRadio, which calls OnPower when the rule is on; a change of the power text
// goes to OnPower directly. Only the four texts reach the record, so the choice of radio is not
// kept there.
class HPfilterDialog : public TDialog {
public:
    explicit HPfilterDialog(HPFilterDialogRecord* record) : TDialog(nullptr, "SERIES_HPFILTER"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetControlValue(kHPEditLambdaRadio, 1);
        SetControlValue(kHPPowerRuleRadio, 0);
        if (record_->periodsPerYear == 4) {
            SetControlText(kHPSuggestFourText, "Power does not matter for quarterly data");
            SetControlText(kHPSuggestTwoText, "");
        }
        // The lambda typed is kept: the power computes one only when the
        // rule is chosen.
        OnRadio();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Field {
            int id;
            std::string* text;
            int limit;
        } fields[] = {{kHPTrendEdit, &record_->trendName, kNameLength},
                      {kHPCycleEdit, &record_->cycleName, kNameLength},
                      {kHPLambdaEdit, &record_->lambdaText, kNumberLength},
                      {kHPPowerEdit, &record_->powerText, kNumberLength}};
        // One table serves loading and saving, so a field added to it travels both ways.
        for (const Field& field : fields) ExchangeEditString(*this, save, field.id, *field.text, field.limit);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kHPEditLambdaRadio || control.id == kHPPowerRuleRadio) {
            // The two ways to set lambda are one group.
            if (control.value)
                SetControlValue(control.id == kHPEditLambdaRadio ? kHPPowerRuleRadio : kHPEditLambdaRadio, 0);
            // OnRadio reads the rule radio back from the controls, so the other radio has to be
            // cleared before this call.
            OnRadio();
        }
        else if (control.id == kHPPowerEdit) OnPower();
    }

private:
    void ShowNotes(bool notes) {
        ShowControl(kHPSuggestTwoText, notes ? kShowShow : kShowHide);
        ShowControl(kHPSuggestFourText, notes ? kShowShow : kShowHide);
    }

    // The rule radio alone decides: the lambda edit is enabled exactly when the power controls are
    // not. With the rule off, both error texts are hidden, since they speak of a power no longer
    // in use.
    void OnRadio() {
        const bool rule = Control(kHPPowerRuleRadio).value != 0;
        EnableControl(kHPLambdaEdit, !rule);
        for (int id : {kHPPowerEdit, kHPPowerLabel, kHPSuggestTwoText, kHPSuggestFourText}) EnableControl(id, rule);
        if (rule) {
            OnPower();
            return;
        }
        ShowControl(kHPPowerErrorText, kShowHide);
        ShowControl(kHPOverflowErrorText, kShowHide);
        ShowNotes(true);
    }

    // Each run first clears the outcome of the last one, so at most one error text shows and the
    // notes never stand beside it. On either error the lambda edit keeps its previous text.
    void OnPower() {
        ShowControl(kHPPowerErrorText, kShowHide);
        ShowControl(kHPOverflowErrorText, kShowHide);
        ShowNotes(true);
        const std::string& text = ControlText(kHPPowerEdit);
        char* end = nullptr;
        const double power = std::strtod(text.c_str(), &end);
        // No leading number leaves end at the start of the text. The negated comparison turns away
        // zero and negative powers and also NaN, which strtod accepts as "nan".
        if (end == text.c_str() || !(power > 0)) {
            ShowControl(kHPPowerErrorText, kShowShow);
            ShowNotes(false);
            return;
        }
        const double lambda = HPLambdaFromPower(power, record_->periodsPerYear);
        // Overflow may show as a missing result or as the current error; the error is cleared
        // because the dialog reports it with its own text.
        if (IsMissing(lambda) || ErrorCode() == kErrorMathOverflow) {
            ClearError();
            ShowControl(kHPOverflowErrorText, kShowShow);
            ShowNotes(false);
            return;
        }
        // The result becomes ordinary edit text, which DoDataExchange saves as if it had been
        // typed.
        SetControlText(kHPLambdaEdit, FormatValue(lambda, "g.12").c_str());
    }

    HPFilterDialogRecord* record_;
};

int RunHPFilterDialog(HPFilterDialogRecord& record) {
    return RunDialogOnCopy(record, [&](auto* edited) { return new HPfilterDialog(edited); });
}

}  // namespace

void RegisterHPFilterDialogWithTheKit() {
    RegisterDialogRunner("SERIES_HPFILTER", TypedRunner<HPFilterDialogRecord, RunHPFilterDialog>);
}
