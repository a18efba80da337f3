// Dispatch of the statistical views of series and groups and the options
// they keep with the objects.
#include "stats/statistical_views.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/groups/group_unit_root_view.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "stats/binning/classify.h"
#include "stats/binning/statby_view.h"
#include "stats/correlogram.h"
#include "stats/correlogram_dialog_records.h"
#include "stats/covariance/covariance_view.h"
#include "stats/cross_correlogram.h"
#include "stats/edf_test_view.h"
#include "stats/filters/filter_procedures.h"
#include "stats/granger_causality.h"
#include "stats/hypothesis/bds_test.h"
#include "stats/hypothesis/equality_tests.h"
#include "stats/hypothesis/one_sample_tests.h"
#include "stats/pca/principal_components_view.h"
#include "stats/group_statistics_table.h"
#include "stats/ident_table.h"
#include "stats/tabulation_views.h"
#include "stats/unit_root/panel_unit_root_access.h"
#include "stats/unit_root/unit_root_view.h"
#include "stats/view_tables.h"

namespace {

// Builds the tables behind the statistical views of a series or group from a view code, in two
// steps that share the object's flag bytes. ApplyStatisticalViewChoices first turns typed options
// or dialog answers into those bytes and may replace the view code; MakeSeriesStatisticalView and
// MakeGroupStatisticalView then read them back through GroupView. A series takes the group path
// inside a temporary one-member group, while its settings stay on the series. The two entries that
// take options hand them to the view functions instead of storing them. The makers return null at
// once when an error is already pending.
constexpr int kLagByte = 1;
constexpr int kDifferenceByte = 2;
constexpr int kGrangerLagByte = 3;
// Caps counts accepted in the correlogram dialogs; a count typed as an option may go up to 255
// instead.
constexpr int kLargestStoredLags = 200;

// The option as a whole number; false when it is not one.
bool OptionNumber(const vstring& option, int* value) {
    const char* text = option.c_str();
    // Null or empty text is not a number, and *value keeps what it held, as on each false return.
    if (!text || !*text) return false;
    char* end = nullptr;
    // "12" leaves end on the terminator and gives 12; "12a" and "D1" leave it on a letter and are
    // refused. A huge number is clamped while still a long, so "5000000000" becomes 1000000 and
    // cannot wrap in the cast.
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(std::clamp(number, -1000000L, 1000000L));
    return true;
}

// A byte of 16 is order 2 with remainder 2, since 16 / 7 = 2. The bound of 2 matters because a
// byte can hold larger quotients.
int DifferenceOrder(nobject& shown) { return std::min(shown.GetFlagByte(kDifferenceByte) / 7, 2); }

// A one-member group of the series, which the group views read.
std::unique_ptr<series_list> GroupOf(series* shown) {
    auto group = std::make_unique<series_list>(1);
    group->AddSeries(shown, 0, false, -1, true, nullptr);
    return group;
}

// The data come from group and the lag and difference choices from settings: two objects for a
// series, the same one for a group.
viewObject* GroupView(series_list& group, nobject& settings, int viewCode) {
    // The copy belongs to this call and is released on each return, after the table has been built
    // from it.
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    switch (viewCode) {
        case kGroupViewCorrelogram:
            return IdentTable::Make(group, settings.GetFlagByte(kLagByte), DifferenceOrder(settings), *range, 0);
        case kGroupViewCrossCorrelogram:
            return MakeCrossCorrelogramTable(group, settings.GetFlagByte(kLagByte), *range);
        case kGroupViewStatistics:
        case kGroupViewIndividualStatistics:
            return MakeGroupStatisticsTable(group, *range, viewCode == kGroupViewStatistics);
        case kGroupViewGrangerCausality: {
            const int stored = settings.GetFlagByte(kGrangerLagByte);
            // Unlike the correlograms, which receive a stored 0 unchanged, the Granger table is
            // given 2 lags when nothing was stored.
            return MakeGrangerTable(group, stored >= 1 ? stored : 2, *range);
        }
        default:
            return nullptr;
    }
}

// The included observations of the current sample, for the default lags.
void CurrentSampleCounts(int* included, int* maxPerSection) {
    *included = *maxPerSection = 0;
    SavedError kept;
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    // The counts only serve to propose a default in a dialog, so an error from copying the sample
    // is cleared and both counts stay 0.
    if (ErrorPending()) ClearError();
    if (!range) return;
    *included = range->included;
    *maxPerSection = range->MaxIncludedPerSection();
}

// The default lag count of the cross correlogram for the included count.
int CrossCorrelogramDefault(int included) { return std::min(12 + 4 * ((included - 20) / 10), 36); }

// Typed without options where a dialog may be shown, the view asks for its
// settings first. 1 when the dialog ran to OK (the settings stored), 0 when
// it was cancelled (the window then keeps the view it had), -1 when no
// dialog belongs here.
int AskViewSettings(nobject* shown, int viewCode, bool isGroup) {
    int included = 0, maxPerSection = 0;
    // A view code is matched only together with the kind of object, because series and groups each
    // have their own codes.
    const bool correlogram = (!isGroup && viewCode == kSeriesViewCorrelogram) || (isGroup && viewCode == kGroupViewCorrelogram);
    const bool cross = isGroup && viewCode == kGroupViewCrossCorrelogram;
    const bool granger = isGroup && viewCode == kGroupViewGrangerCausality;
    if (correlogram && HasDialog("SERIES_IDENT")) {
        CurrentSampleCounts(&included, &maxPerSection);
        const int defaultLags = DefaultCorrelogramLags(maxPerSection);
        const int stored = shown->GetFlagByte(kLagByte);
        const int byte = shown->GetFlagByte(kDifferenceByte);
        CorrelogramIdentRecord record;
        record.differenceOrder = std::min(byte / 7, 2);
        record.lagText = std::to_string(stored > 1 ? stored : defaultLags);
        // Cancelling returns before either byte is written, so the stored settings stay as they
        // were.
        if (RunDialog("SERIES_IDENT", record) != kDialogOk) return 0;
        // Replaces the order and keeps the remainder that belongs to another setting: byte 9
        // (order 1, remainder 2) with a new order of 2 becomes 2 + 14 = 16.
        shown->SetFlagByte(kDifferenceByte, byte % 7 + 7 * std::clamp(record.differenceOrder, 0, 2));
        shown->SetFlagByte(kLagByte, StoredLagCount(LagTextValue(record.lagText), defaultLags));
        return 1;
    }
    if (cross && HasDialog("LagSpec")) {
        CurrentSampleCounts(&included, &maxPerSection);
        // The division drops its fraction: 45 included observations give 12 + 4 * 2 = 20 lags, 100
        // would give 44 and are held to 36, and an empty sample gives 12 - 8 = 4.
        const int defaultLags = CrossCorrelogramDefault(included);
        // This is the byte the correlogram uses too, so a count chosen for one view of a group is
        // also proposed and used by the other.
        const int stored = shown->GetFlagByte(kLagByte);
        LagTextRecord record;
        record.text = std::to_string(stored != 0 ? stored : defaultLags);
        record.limit = 4;
        if (RunDialog("LagSpec", record) != kDialogOk) return 0;
        shown->SetFlagByte(kLagByte, StoredLagCount(LagTextValue(record.text), defaultLags));
        return 1;
    }
    if (granger && HasDialog("LagSpec")) {
        const int stored = shown->GetFlagByte(kGrangerLagByte);
        LagTextRecord record;
        record.text = std::to_string(stored >= 1 ? stored : 2);
        record.limit = 4;
        if (RunDialog("LagSpec", record) != kDialogOk) return 0;
        const int lags = LagTextValue(record.text);
        // There is no automatic value here: an answer below 1 is stored as 2, and 300 as 255.
        shown->SetFlagByte(kGrangerLagByte, std::clamp(lags < 1 ? 2 : lags, 1, 255));
        return 1;
    }
    // The caller then goes on to read the typed options.
    return -1;
}

}  // namespace

// Text that does not begin with a number gives 0, which the callers turn into their default.
int LagTextValue(const std::string& text) { return std::atoi(text.c_str()); }

int StoredLagCount(int typed, int defaultLags) {
    // With a default of 24, typing 24 stores 0 and typing 300 stores 200.
    if (typed <= 0 || typed == defaultLags) return 0;
    return std::min(typed, kLargestStoredLags);
}

viewObject* MakeSeriesStatisticalView(series* shown, int viewCode) {
    if (ErrorPending() || !shown) return nullptr;
    // The wrapper group lives only for this call. The series is passed as the settings object
    // below because the choices were stored on it, not on the wrapper.
    std::unique_ptr<series_list> group = GroupOf(shown);
    if (ErrorPending()) return nullptr;
    if (viewCode == kSeriesViewCorrelogram) return GroupView(*group, *shown, kGroupViewCorrelogram);
    if (viewCode == kSeriesViewStatistics) return GroupView(*group, *shown, kGroupViewStatistics);
    return nullptr;
}

viewObject* MakeGroupStatisticalView(series_list* shown, int viewCode) {
    if (ErrorPending() || !shown) return nullptr;
    if (viewCode == kGroupViewCrossTabulation) return ViewCrossTabulation(*shown, nullptr);
    return GroupView(*shown, *shown, viewCode);
}

viewObject* MakeStatisticalViewWithOptions(nobject* shown, int viewCode, const OptionList& options) {
    if (ErrorPending() || !shown) return nullptr;
    // Some view functions take a pointer, where null means no options; the others get the options
    // by reference, even when empty.
    const OptionList* given = options.count > 0 ? &options : nullptr;
    if (auto* group = dynamic_cast<series_list*>(shown)) {
        if (viewCode == kGroupViewCrossTabulation) return ViewCrossTabulation(*group, given);
        if (viewCode == kGroupViewTestBetween) return ViewEqualityTestsBetweenSeries(*group, given);
        if (viewCode == kGroupViewUnitRoot) {
            const PanelUnitRootAccess& panel = GetPanelUnitRootAccess();
            if (panel.ViewGroup) return panel.ViewGroup(group, options);
            // The group tests are called through a function pointer. When it is not set, this
            // error is raised and null is returned below.
            SetErrorWithChars(kErrorNotAvailableYet, "The group unit-root tests", nullptr);
        }
        return nullptr;
    }
    auto* member = dynamic_cast<series*>(shown);
    if (!member) return nullptr;
    if (viewCode == kSeriesViewOneWay) return ViewOneWayTabulation(*member, given);
    if (viewCode == kSeriesViewEdfTest) return MakeEdfTestView(member, options);
    if (viewCode == kSeriesViewUnitRoot) return MakeUnitRootView(member, viewCode, options);
    if (viewCode == kSeriesViewTestStat) return ViewHypothesisTests(*member, given);
    if (viewCode == kSeriesViewBdsTest) return ViewBDSTest(*member, given);
    return nullptr;
}

viewObject* MakeStatisticalViewWithArguments(nobject* shown, int viewCode, const OptionList& options,
                                             const vstring& arguments) {
    if (ErrorPending() || !shown) return nullptr;
    // Tested before the kind of object, so a filter procedure takes precedence over the codes
    // handled below.
    if (IsFilterProcedure(shown, viewCode)) return RunFilterProcedure(*shown, viewCode, options, arguments);
    if (auto* group = dynamic_cast<series_list*>(shown)) {
        switch (viewCode) {
        case kGroupViewCorrelation:
        case kGroupViewCovariance:
            // With arguments the covariance analysis; without, the plain view.
            if (arguments.Trimmed().IsEmpty())
                return ViewCovarianceOrCorrelation(*group, options, viewCode == kGroupViewCorrelation);
            // Blanks alone count as no arguments; otherwise the text is passed on untrimmed.
            return ViewCovarianceAnalysis(*group, arguments.c_str(), options);
        case kGroupViewCovarianceAnalysis:
            return ViewCovarianceAnalysis(*group, arguments.c_str(), options);
        case kGroupViewPrincipalComponents:
            return ShowPrincipalComponents(*group, kPrincipalComponentsGroupView, arguments.c_str(), options);
        case kGroupViewMakePrincipalComponents:
            // In this mode null is also the normal result, so only a pending error tells a failure
            // from success.
            return ShowPrincipalComponents(*group, kPrincipalComponentsGroupProc, arguments.c_str(), options);
        default:
            return nullptr;
        }
    }
    auto* member = dynamic_cast<series*>(shown);
    if (!member) return nullptr;
    const OptionList* given = options.count > 0 ? &options : nullptr;
    if (viewCode == kSeriesViewTestBy) return ViewTestsByClassification(*member, arguments, given);
    if (viewCode == kSeriesViewStatBy) return ViewStatsByClassification(*member, arguments, given);
    // Classification makes no view, so control falls through to the null return.
    if (viewCode == kSeriesProcClassify) ClassifySeries(*member, given, arguments);
    return nullptr;
}

void ApplyStatisticalViewChoices(nobject* shown, int* viewCode, const OptionList& options) {
    if (ErrorPending() || !shown) return;
    const bool isGroup = dynamic_cast<series_list*>(shown) != nullptr;
    // A blank first option counts as nothing typed, even when more options follow it.
    const bool typedNothing = options.count == 0 || options.items[0].Trimmed().IsEmpty();
    if (typedNothing && CanShowDialog()) {
        const int asked = AskViewSettings(shown, *viewCode, isGroup);
        // The object's current code replaces the requested one, so the caller stays on the view
        // already shown.
        if (asked == 0) *viewCode = shown->GetCurrentViewCode();
        // After a dialog, whether accepted or cancelled, the typed options are not read.
        if (asked >= 0) return;
    }
    int typed = 0;
    // Only the first option can be the lag count.
    const bool lagGiven = options.count > 0 && OptionNumber(options.items[0], &typed);
    if (!isGroup && *viewCode == kSeriesViewCorrelogram) {
        // The difference order of the last of the first nine options that
        // begins with D.
        int order = 0;
        // "D1,D2" gives 2, a lone "D" gives 0 and "D5" is held to 2. Without such an option the
        // order returns to 0; the stored one is not kept.
        for (int i = 0; i < std::min(options.count, 9); ++i) {
            const char* text = options.items[i].c_str();
            if (text[0] == 'D' || text[0] == 'd') order = std::atoi(text + 1);
        }
        order = std::clamp(order, 0, 2);
        shown->SetFlagByte(kDifferenceByte, shown->GetFlagByte(kDifferenceByte) % 7 + 7 * order);
    }
    // Typed choices for a group correlogram clear the order but keep the remainder, so 16 becomes
    // 2.
    if (isGroup && *viewCode == kGroupViewCorrelogram)
        shown->SetFlagByte(kDifferenceByte, shown->GetFlagByte(kDifferenceByte) % 7);
    if (*viewCode == kGroupViewStatistics && isGroup) {
        if (options.count > 0 && (options.items[0].c_str()[0] == 'I' || options.items[0].c_str()[0] == 'i'))
            *viewCode = kGroupViewIndividualStatistics;
        // The statistics tables use no lag count, so a number typed for them must not reach the
        // lag byte.
        return;
    }
    // Without a number the count stored earlier stays in force.
    if (!lagGiven) return;
    // A typed lag count is kept as typed (0 stays automatic), so that the
    // next view of the object uses it whatever the sample then holds.
    if (*viewCode == kGroupViewGrangerCausality && isGroup) {
        shown->SetFlagByte(kGrangerLagByte, std::clamp(typed, 0, 255));
    } else {
        // A negative count becomes 0, and 300 becomes 255.
        shown->SetFlagByte(kLagByte, std::clamp(typed, 0, 255));
    }
}
