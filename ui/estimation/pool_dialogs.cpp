// The pool dialogs over their records (estimation/pool/pool_dialog_records.h).
#include "ui/estimation/pool_dialogs.h"

#include <initializer_list>
#include <string>

#include "core/text/vstring.h"
#include "estimation/pool/pool_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"

namespace {

// Runs four pool dialogs, each over a local copy that goes back to the record only when the dialog
// ends with kIdOk. Both statistics dialogs share PoolStatDialog and RunStats, told apart by the
// template name and the makeSeries flag. Controls and record fields are paired by array index, so
// these tables and the arrays inside DoDataExchange must keep the same order. The registration at
// the end ties each template name to the runner for its record type.
constexpr int kOrganisationRadios[4] = {kPoolStackedRadio, kPoolMeansRemovedRadio, kPoolCrossSpecificRadio,
                                        kPoolPeriodSpecificRadio};
// Individual, common, balanced: the sample modes 0, 1 and 2.
constexpr int kSampleRadios[3] = {kPoolIndividualRadio, kPoolCommonRadio, kPoolBalancedRadio};

// Radio buttons of one group: choosing one clears the others.
void KeepOneOf(TDialog& dialog, const DialogControl& changed, std::initializer_list<int> group) {
    // A button reported as cleared must not clear the others, or a group could end with none set.
    if (changed.kind != ControlKind::kRadioButton || changed.value != 1) return;
    // OnControlChanged offers each change to both groups, so membership is tested first. Without
    // it, choosing a sample would also clear the organisation buttons.
    bool member = false;
    for (int id : group) member = member || id == changed.id;
    if (!member) return;
    for (int id : group)
        if (id != changed.id) dialog.SetControlValue(id, 0);
}

// Both statistics dialogs: the series text, the organisation (DESCRIBE
// only) and the sample, with the statistics for MAKESTATS.
class PoolStatDialog : public TDialog {
public:
    PoolStatDialog(const char* templateName, PoolStatSettings* settings, bool makeSeries)
        : TDialog(nullptr, templateName), settings_(settings), makeSeries_(makeSeries) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // The organisation radios are only disabled for MAKESTATS. DoDataExchange still loads and
        // saves them along with the sample radios.
        if (makeSeries_)
            for (int id : kOrganisationRadios) EnableControl(id, 0);
        return result;
    }
    bool DoDataExchange(bool save) override {
        PoolStatSettings& s = *settings_;
        // Entry o must be the flag of kOrganisationRadios[o], and entry m below the flag of
        // kSampleRadios[m]: sampleFlags[2] is balanced and goes with kPoolBalancedRadio.
        bool* organisation[4] = {&s.stacked, &s.meansRemoved, &s.crossSectionSpecific, &s.periodSpecific};
        bool* sampleFlags[3] = {&s.individual, &s.common, &s.balanced};
        if (!save) {
            SetControlTextLimit(kPoolSeriesEdit, static_cast<int>(PoolStatSettings::kTextLength));
            SetControlText(kPoolSeriesEdit, s.seriesText);
            for (int o = 0; o < 4; ++o) SetControlValue(kOrganisationRadios[o], *organisation[o] ? 1 : 0);
            for (int m = 0; m < 3; ++m) SetControlValue(kSampleRadios[m], *sampleFlags[m] ? 1 : 0);
            if (makeSeries_)
                for (int k = 0; k < 10; ++k) SetControlValue(kPoolStatisticChecks[k], s.statistics[k] ? 1 : 0);
            return true;
        }
        // The text limit given to the control on load is applied again here, so the stored text
        // cannot exceed kTextLength characters whatever the control returns.
        s.seriesText = ControlText(kPoolSeriesEdit).substr(0, PoolStatSettings::kTextLength);
        for (int o = 0; o < 4; ++o) *organisation[o] = Control(kOrganisationRadios[o]).value != 0;
        for (int m = 0; m < 3; ++m) *sampleFlags[m] = Control(kSampleRadios[m]).value != 0;
        // The id table decides which check belongs to which entry: statistics[0] is control 351
        // and statistics[1] is control 343. The ids do not run in sequence, so they cannot be
        // computed from k. For DESCRIBE the statistics array is left untouched.
        if (makeSeries_)
            for (int k = 0; k < 10; ++k) s.statistics[k] = Control(kPoolStatisticChecks[k]).value != 0;
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        KeepOneOf(*this, control,
                  {kPoolStackedRadio, kPoolMeansRemovedRadio, kPoolCrossSpecificRadio, kPoolPeriodSpecificRadio});
        KeepOneOf(*this, control, {kPoolIndividualRadio, kPoolCommonRadio, kPoolBalancedRadio});
        TDialog::OnControlChanged(control);
    }

private:
    PoolStatSettings* settings_;
    bool makeSeries_;
};

// Exchanges three variable lists by index, so texts[i] and ids[i] must name the same list. Each
// text is limited when shown and cut to the same length when saved.
class PoolOmittedDialog : public TDialog {
public:
    explicit PoolOmittedDialog(PoolOmittedBuffers* buffers) : TDialog(nullptr, "POOL_TEST_OMIT"), buffers_(buffers) {}

    bool DoDataExchange(bool save) override {
        std::string* texts[3] = {&buffers_->common, &buffers_->crossSection, &buffers_->period};
        const int ids[3] = {kPoolOmitCommonEdit, kPoolOmitCrossEdit, kPoolOmitPeriodEdit};
        for (int i = 0; i < 3; ++i) {
            if (save) {
                *texts[i] = ControlText(ids[i]).substr(0, PoolOmittedBuffers::kTextLength);
            } else {
                SetControlTextLimit(ids[i], static_cast<int>(PoolOmittedBuffers::kTextLength));
                SetControlText(ids[i], *texts[i]);
            }
        }
        return true;
    }

private:
    PoolOmittedBuffers* buffers_;
};

int AskSeriesList(PoolSeriesListRecord& record) {
    // The prompt edits a vstring, so the record's text is converted before it and back after it.
    // On any result but kIdOk the function returns before the record is written.
    vstring edited(record.text.c_str());
    if (ShowOneEditDialog("POOL_LIST", edited, 1, nullptr, 0) != kIdOk) return kDialogCancel;
    record.text = edited.c_str();
    return kDialogOk;
}

int RunStats(PoolStatSettings& settings, const char* templateName, bool makeSeries) {
    // The dialog holds a pointer to this copy, so the copy has to live until the modal run
    // returns. The whole struct is assigned back on OK, including the fields the dialog did not
    // show.
    PoolStatSettings edited = settings;
    if (RunModalDialog(new PoolStatDialog(templateName, &edited, makeSeries), 1) != kIdOk) return kDialogCancel;
    settings = edited;
    return kDialogOk;
}

int RunStatDialog(PoolStatSettings& settings) { return RunStats(settings, "Pool_Stats", false); }
int RunMakeStatDialog(PoolStatSettings& settings) { return RunStats(settings, "POOL_MAKESTATS", true); }

int RunOmittedDialog(PoolOmittedBuffers& buffers) {
    PoolOmittedBuffers edited = buffers;
    if (RunModalDialog(new PoolOmittedDialog(&edited), 1) != kIdOk) return kDialogCancel;
    buffers = edited;
    return kDialogOk;
}

}  // namespace

void RegisterPoolDialogsWithTheKit() {
    // These names repeat the template names used by the run functions above, mixed case of
    // "Pool_Stats" included. A renamed template has to be changed in both places.
    RegisterDialogRunner("POOL_LIST", TypedRunner<PoolSeriesListRecord, AskSeriesList>);
    RegisterDialogRunner("Pool_Stats", TypedRunner<PoolStatSettings, RunStatDialog>);
    RegisterDialogRunner("POOL_MAKESTATS", TypedRunner<PoolStatSettings, RunMakeStatDialog>);
    RegisterDialogRunner("POOL_TEST_OMIT", TypedRunner<PoolOmittedBuffers, RunOmittedDialog>);
}
