// The filter procedures typed without their settings ask for them by the
// dialog's name through the dialog host: the record the dialog is handed,
// what its OK gives the procedure, what Cancel and a missing dialog leave.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/objects/chosen_view.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "stats/filters/band_pass_dialog.h"
#include "stats/filters/band_pass_run.h"
#include "stats/filters/exponential_smoothing.h"
#include "stats/filters/hp_filter_dialog_record.h"
#include "stats/filters/hp_filter_run.h"
#include "tests/stats/filters/unemp_page_fixture.h"
#include "tests/support/scoped_dialogs.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

class FilterDialogsTest : public UnemploymentPageTest {
protected:
    // A view chosen from a window's list may ask, as a typed command does.
    ChosenViewScope chosen_;
};

// Each procedure typed bare, the dialog it asks for, how the test answers
// it (checking what it was shown) and the output the answer names.
struct Row {
    const char* procedure;
    std::function<viewObject*(series&)> run;
    const char* dialog;
    std::function<void(ScopedDialogs&, int answer)> answer;
    const char* output;
    int cancelError;   // the error a Cancel leaves (0: none)
    int missingError;  // the error without the dialog (0: the defaults run)
};

const Row kRows[] = {
    {"HPF", [](series& y) { return HodrickPrescottFilter(y, OptionList(), vstring("")); }, "SERIES_HPFILTER",
     [](ScopedDialogs& dialogs, int answer) {
         dialogs.On<HPFilterDialogRecord>("SERIES_HPFILTER", [answer](HPFilterDialogRecord& record) {
             EXPECT_EQ(record.trendName, "HPTREND01");
             EXPECT_EQ(record.lambdaText, "1600");
             EXPECT_EQ(record.periodsPerYear, 4);
             record.trendName = "tr";
             return answer;
         });
     },
     "TR", kErrorSilent, 0},
    {"BPF", [](series& y) { return BandPassFilter(y, OptionList(), vstring("")); }, "SERIES_BANDPASS_FILTER",
     [](ScopedDialogs& dialogs, int answer) {
         dialogs.On<BandPassDialogRecord>("SERIES_BANDPASS_FILTER", [answer](BandPassDialogRecord& record) {
             EXPECT_EQ(record.cycleName, "BPFILTER01");
             EXPECT_EQ(record.lowText, "6.0");
             EXPECT_EQ(record.highText, "32.0");
             record.cycleName = "cyc";
             return answer;
         });
     },
     "CYC", 0, 0},
    {"SMOOTH", [](series& y) { return SmoothSeries(y, OptionList(), vstring("")); }, "SERIES_SMOOTH",
     [](ScopedDialogs& dialogs, int answer) {
         dialogs.On<SmoothDialogRecord>("SERIES_SMOOTH", [answer](SmoothDialogRecord& record) {
             EXPECT_EQ(record.outputName, "YSM");
             EXPECT_EQ(record.cycle, "4");
             record.method = kSmoothSingle;
             record.alpha = "0.5";
             record.outputName = "sm";
             return answer;
         });
     },
     "SM", 0, kErrorIncompleteInBatch},
};

TEST_F(FilterDialogsTest, OkGivesTheProcedureTheAnswers) {
    for (const Row& row : kRows) {
        ScopedDialogs dialogs;
        row.answer(dialogs, kDialogOk);
        std::unique_ptr<viewObject> view(row.run(*y_));
        EXPECT_TRUE(view) << row.procedure << " " << ErrorCode();
        EXPECT_EQ(dialogs.Count(row.dialog), 1) << row.procedure;
        EXPECT_NE(page_->FindObject(row.output, 0, false), nullptr) << row.procedure;
        ClearError();
    }
}

TEST_F(FilterDialogsTest, CancelEndsTheProcedureAndStoresNothing) {
    for (const Row& row : kRows) {
        ScopedDialogs dialogs;
        row.answer(dialogs, kDialogCancel);
        std::unique_ptr<viewObject> view(row.run(*y_));
        EXPECT_FALSE(view) << row.procedure;
        EXPECT_EQ(ErrorCode(), row.cancelError) << row.procedure;
        ClearError();
        EXPECT_EQ(page_->FindObject(row.output, 0, false), nullptr) << row.procedure;
        ClearError();
    }
}

TEST_F(FilterDialogsTest, WithoutTheDialogTheDefaultsRunOrTheCommandIsIncomplete) {
    for (const Row& row : kRows) {
        ScopedDialogs dialogs;  // answers nothing
        std::unique_ptr<viewObject> view(row.run(*y_));
        EXPECT_EQ(view != nullptr, row.missingError == 0) << row.procedure;
        EXPECT_EQ(ErrorCode(), row.missingError) << row.procedure;
        EXPECT_EQ(dialogs.Count(row.dialog), 0) << row.procedure << ": asked for a dialog it cannot have";
        ClearError();
    }
}

}  // namespace
