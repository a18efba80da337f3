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

constexpr int kNoId = 0xFFFF;
constexpr int kOrganisationRadios[4] = {kPoolStackedRadio, kPoolMeansRemovedRadio, kPoolCrossSpecificRadio,
                                        kPoolPeriodSpecificRadio};
// Individual, common, balanced: the sample modes 0, 1 and 2.
constexpr int kSampleRadios[3] = {kPoolIndividualRadio, kPoolCommonRadio, kPoolBalancedRadio};
const char* const kStatisticTexts[10] = {"&Observations", "&Mean", "M&edian", "&Variance", "Standard &Dev",
                                         "&Skewnes", "&Kurtosis", "&Jarque-Bera", "Mi&n", "&Max"};

void RegisterTemplates() {
    RegisterDialogTemplate(
        "POOL_LIST", "Series List", 360, 92,
        {MakeControl(kNoId, ControlKind::kGroupBox, "List of ordinary and pool (specified with ?) series", 8, 6, 344, 46),
         MakeControl(kOneEditId, ControlKind::kEdit, "", 16, 24, 328, 18),
         MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", 180, 60, 75, 23),
         MakeControl(kIdCancel, ControlKind::kButton, "Cancel", 270, 60, 75, 23)});
    RegisterDialogTemplate(
        "POOL_STATS", "Pool Descriptive Statistics", 380, 230,
        {MakeControl(kNoId, ControlKind::kStatic, "Variables (specified with ?) to be described:", 8, 8, 364, 14),
         MakeControl(kPoolSeriesEdit, ControlKind::kEdit, "", 8, 24, 364, 40),
         MakeControl(kNoId, ControlKind::kGroupBox, "Data organization", 8, 72, 200, 110),
         MakeControl(kPoolStackedRadio, ControlKind::kRadioButton, "Stacked data", 16, 90, 184, 16),
         MakeControl(kPoolMeansRemovedRadio, ControlKind::kRadioButton, "Stacked - means removed", 16, 112, 184, 16),
         MakeControl(kPoolCrossSpecificRadio, ControlKind::kRadioButton, "Cross section specific", 16, 134, 184, 16),
         MakeControl(kPoolPeriodSpecificRadio, ControlKind::kRadioButton, "Time period specific", 16, 156, 184, 16),
         MakeControl(kNoId, ControlKind::kGroupBox, "Sample", 216, 72, 156, 88),
         MakeControl(kPoolIndividualRadio, ControlKind::kRadioButton, "Individual", 224, 90, 140, 16),
         MakeControl(kPoolCommonRadio, ControlKind::kRadioButton, "Common", 224, 112, 140, 16),
         MakeControl(kPoolBalancedRadio, ControlKind::kRadioButton, "Balanced", 224, 134, 140, 16),
         MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", 210, 196, 75, 23),
         MakeControl(kIdCancel, ControlKind::kButton, "Cancel", 295, 196, 75, 23)});
    DialogTemplate make;
    make.name = "POOL_MAKESTATS";
    make.caption = "Make Pool Descriptive Series";
    make.clientWidth = 380;
    make.clientHeight = 250;
    make.controls = {MakeControl(kNoId, ControlKind::kStatic, "Variables (specified with ?):", 8, 8, 364, 14),
                     MakeControl(kPoolSeriesEdit, ControlKind::kEdit, "", 8, 24, 364, 40),
                     MakeControl(kNoId, ControlKind::kGroupBox, "Statistics", 8, 72, 224, 136),
                     MakeControl(kNoId, ControlKind::kGroupBox, "Sample", 240, 72, 132, 88),
                     MakeControl(kPoolIndividualRadio, ControlKind::kRadioButton, "&Individual", 248, 90, 116, 16),
                     MakeControl(kPoolCommonRadio, ControlKind::kRadioButton, "&Common", 248, 112, 116, 16),
                     MakeControl(kPoolBalancedRadio, ControlKind::kRadioButton, "&Balanced", 248, 134, 116, 16),
                     MakeControl(kIdOk, ControlKind::kDefaultButton, "OK", 210, 218, 75, 23),
                     MakeControl(kIdCancel, ControlKind::kButton, "Cancel", 295, 218, 75, 23)};
    for (int s = 0; s < 10; ++s)
        make.controls.push_back(MakeControl(kPoolStatisticChecks[s], ControlKind::kCheckBox, kStatisticTexts[s],
                                    16 + 108 * (s / 5), 90 + 22 * (s % 5), 104, 16));
    // The organisation buttons of the record lie outside the client area:
    // statistic series are always made across the cross-sections.
    const char* const organisation[4] = {"Stacked data", "Stacked - means removed", "Cross section specific",
                                         "Time period specific"};
    for (int o = 0; o < 4; ++o)
        make.controls.push_back(
            MakeControl(kOrganisationRadios[o], ControlKind::kRadioButton, organisation[o], 400, 90 + 22 * o, 160, 16));
    RegisterDialogTemplate(make);
    RegisterDialogTemplate(
        "POOL_TEST_OMIT", "Omitted Variable Test", 380, 230,
        {MakeControl(kNoId, ControlKind::kGroupBox, "One or more test series", 8, 6, 364, 180),
         MakeControl(kNoId, ControlKind::kStatic, "Co&mmon coefficients:", 16, 22, 348, 14),
         MakeControl(kPoolOmitCommonEdit, ControlKind::kEdit, "", 16, 38, 348, 30),
         MakeControl(kNoId, ControlKind::kStatic, "C&ross-section specific coefficients:", 16, 74, 348, 14),
         MakeControl(kPoolOmitCrossEdit, ControlKind::kEdit, "", 16, 90, 348, 30),
         MakeControl(kNoId, ControlKind::kStatic, "&Period specific coefficients:", 16, 126, 348, 14),
         MakeControl(kPoolOmitPeriodEdit, ControlKind::kEdit, "", 16, 142, 348, 30),
         MakeControl(kIdOk, ControlKind::kDefaultButton, "&OK", 210, 196, 75, 23),
         MakeControl(kIdCancel, ControlKind::kButton, "&Cancel", 295, 196, 75, 23)});
}

// Radio buttons of one group: choosing one clears the others.
void KeepOneOf(TDialog& dialog, const DialogControl& changed, std::initializer_list<int> group) {
    if (changed.kind != ControlKind::kRadioButton || changed.value != 1) return;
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
        if (makeSeries_)
            for (int id : kOrganisationRadios) EnableControl(id, 0);
        return result;
    }
    bool DoDataExchange(bool save) override {
        PoolStatSettings& s = *settings_;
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
        s.seriesText = ControlText(kPoolSeriesEdit).substr(0, PoolStatSettings::kTextLength);
        for (int o = 0; o < 4; ++o) *organisation[o] = Control(kOrganisationRadios[o]).value != 0;
        for (int m = 0; m < 3; ++m) *sampleFlags[m] = Control(kSampleRadios[m]).value != 0;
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
    vstring edited(record.text.c_str());
    if (ShowOneEditDialog("POOL_LIST", edited, 1, nullptr, 0) != kIdOk) return kDialogCancel;
    record.text = edited.c_str();
    return kDialogOk;
}

int RunStats(PoolStatSettings& settings, const char* templateName, bool makeSeries) {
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
    RegisterTemplates();
    RegisterDialogRunner("POOL_LIST", TypedRunner<PoolSeriesListRecord, AskSeriesList>);
    RegisterDialogRunner("Pool_Stats", TypedRunner<PoolStatSettings, RunStatDialog>);
    RegisterDialogRunner("POOL_MAKESTATS", TypedRunner<PoolStatSettings, RunMakeStatDialog>);
    RegisterDialogRunner("POOL_TEST_OMIT", TypedRunner<PoolOmittedBuffers, RunOmittedDialog>);
}
