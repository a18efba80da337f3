// The pool dialogs driven by the scripted driver: DESCRIBE, MAKESTATS and
// TESTADD asked without a text give what the typed command gives, and
// Cancel gives nothing.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/chosen_view.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_handler.h"
#include "../equation_page_fixture.h"
#include "ui/estimation/pool_dialogs.h"

namespace {

using uitest::EquationPageTest;

// Checks that a pool view or command asked through its dialog gives the same result as one typed
// with text and options. The shared page holds X, Y and Z for the cross-sections US and JP, and
// the pool is estimated with Y? on C and X?, which leaves Z? free for the omitted variables test.
// An empty text is what makes a view ask, so the tests call it once with a queued answer and once
// with the text spelled out, then compare the two renderings.
class PoolDialogsTest : public EquationPageTest {
protected:
    void SetUp() override {
        // This goes to KitTest directly and not through EquationPageTest, because the test opens
        // its own page on the next line.
        KitTest::SetUp();
        OpenAnnualPage("1920");
        std::vector<double> xus(20), xjp(20), yus(20), yjp(20), zus(20), zjp(20);
        for (int t = 0; t < 20; ++t) {
            xus[t] = std::sin(0.4 * t) + 0.1 * t;
            xjp[t] = std::fmod(7.0 * t, 5) / 2;
            zus[t] = std::cos(0.9 * t);
            zjp[t] = std::fmod(11.0 * t, 7) / 3;
            // Z has a part in Y, so leaving it out of the estimated equation matters. The fmod
            // term adds a spread from 0 up to but not including 1 that repeats in every run: at t
            // = 3, 39 mod 9 is 3, which gives 0.333.
            yus[t] = 1 + 0.5 * xus[t] + 0.3 * zus[t] + std::fmod(13.0 * t, 9) / 9;
            yjp[t] = 2 - 0.4 * xjp[t] + 0.2 * zjp[t] + std::fmod(17.0 * t, 11) / 11;
        }
        AddSeries("XUS", xus);
        AddSeries("XJP", xjp);
        AddSeries("YUS", yus);
        AddSeries("YJP", yjp);
        AddSeries("ZUS", zus);
        AddSeries("ZJP", zjp);
        RegisterPoolDialogsWithTheKit();
        pool_ = std::make_unique<Pool>("US JP");
        // The series have to be on the page by now, since the pool finds them by putting US and JP
        // in place of the question mark.
        EstimatePoolCommand(*pool_, false, OptionList(), "Y? C X?");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        // Left to the member's destructor, the pool would go only after the fixture's TearDown had
        // finished.
        pool_.reset();
        EquationPageTest::TearDown();
    }
    static OptionList Options(const std::vector<const char*>& letters) {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        return options;
    }
    // The table without its title line (the dialog's test names no text).
    static std::string WithoutLine(std::string text, const std::string& start) {
        const size_t at = text.find(start);
        // The newline stays, so "A\nOmitted Variables: Z\nB" becomes "A\n\nB". If no newline
        // follows, the count is larger than the text and erase stops at its end. A text without
        // the start comes back unchanged.
        if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
        return text;
    }

    std::unique_ptr<Pool> pool_;
};

TEST_F(PoolDialogsTest, DescribeDialogChoicesGiveTheTypedViews) {
    // Chosen from the pool window's view list: the dialogs may ask.
    ChosenViewScope chosen;
    const struct {
        const char* name;
        std::vector<ControlInput> inputs;
        const char* text;
        std::vector<const char*> letters;
    } cases[] = {
        {"the default list, stacked over the common sample", {}, "Y? X?", {}},
        {"means removed, individual samples",
         {ControlInput::Value(kPoolMeansRemovedRadio, 1), ControlInput::Value(kPoolIndividualRadio, 1)},
         "Y? X?",
         {"M", "I"}},
        {"a typed list by cross-section, balanced",
         {ControlInput::Text(kPoolSeriesEdit, "x? z?"), ControlInput::Value(kPoolCrossSpecificRadio, 1),
          ControlInput::Value(kPoolBalancedRadio, 1)},
         "X? Z?",
         {"C", "B"}},
        {"by period", {ControlInput::Value(kPoolPeriodSpecificRadio, 1)}, "Y? X?", {"T"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool remembers the last list. Without this the "by period" case would open with the
        // list typed in the case before it instead of the default Y? X?.
        pool_->seriesListText.clear();
        driver.Answer("Pool_Stats", kIdOk, c.inputs);
        const std::string shown = Render(pool_->ViewDescriptiveStatistics("", OptionList()));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        // No answer left over shows that the dialog really opened and took it.
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        const std::string typed = Render(pool_->ViewDescriptiveStatistics(c.text, Options(c.letters)));
        // Two empty renderings would also compare equal, so the typed one must hold something.
        EXPECT_FALSE(typed.empty());
        EXPECT_EQ(shown, typed);
    }
    // Cancel: no view, no error, and the remembered list stays.
    pool_->seriesListText = "X?";
    // The script types a different list before Cancel, so an edit that was wrongly kept would show
    // up in seriesListText.
    driver.Answer("Pool_Stats", kIdCancel, {ControlInput::Text(kPoolSeriesEdit, "z?")});
    EXPECT_EQ(pool_->ViewDescriptiveStatistics("", OptionList()), nullptr);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(pool_->seriesListText, "X?");
}

TEST_F(PoolDialogsTest, MakeStatsDialogMakesTheChosenStatistics) {
    // Chosen from the pool window's view list: the dialogs may ask.
    ChosenViewScope chosen;
    // The statistics also open as an untitled group, in a window whose
    // views this executable does not start: none opens here.
    const ObjectWindowAccess withWindows = GetObjectWindowAccess();
    // Changing a copy keeps the other entries of the access as registered.
    ObjectWindowAccess withoutWindows = withWindows;
    withoutWindows.ShowObjectWindow = nullptr;
    RegisterObjectWindowAccess(withoutWindows);
    // The destructor puts the windows back even when an ASSERT leaves the test early. It holds a
    // reference, so withWindows must be declared before it and thus outlive it.
    struct Restore {
        const ObjectWindowAccess& access;
        ~Restore() { RegisterObjectWindowAccess(access); }
    } restore{withWindows};
    // Observations and mean of X over the two cross-sections, balanced.
    driver.Answer("POOL_MAKESTATS", kIdOk,
                  {ControlInput::Text(kPoolSeriesEdit, "x?"), ControlInput::Value(kPoolStatisticChecks[0], 1),
                   ControlInput::Value(kPoolStatisticChecks[1], 1), ControlInput::Value(kPoolBalancedRadio, 1)});
    PoolMakeStatistics(*pool_, "", OptionList());
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* obs = dynamic_cast<series*>(page_->FindObject("XOBS", 0, false));
    auto* mean = dynamic_cast<series*>(page_->FindObject("XMEAN", 0, false));
    ASSERT_NE(obs, nullptr);
    ASSERT_NE(mean, nullptr);
    EXPECT_EQ(page_->FindObject("XMED", 0, false), nullptr);
    auto* xus = dynamic_cast<series*>(page_->FindObject("XUS", 0, false));
    auto* xjp = dynamic_cast<series*>(page_->FindObject("XJP", 0, false));
    for (int t = 0; t < 20; ++t) {
        // Both cross-sections have a value in each period, hence 2.
        EXPECT_EQ(obs->Value(t), 2) << t;
        // At t = 1, XUS is about 0.489 and XJP is 1, so the mean is about 0.745.
        EXPECT_NEAR(mean->Value(t), (xus->Value(t) + xjp->Value(t)) / 2, 1e-15) << t;
    }
    // A text naming the series and statistics asks nothing; the
    // organisation buttons cannot be reached in this dialog.
    PoolMakeStatistics(*pool_, "Y? @ MAX", OptionList());
    // No answer is queued for this call, so YMAX can only come from the typed text.
    EXPECT_NE(page_->FindObject("YMAX", 0, false), nullptr) << ErrorCode();
    driver.Answer("POOL_MAKESTATS", kIdOk, {ControlInput::Value(kPoolMeansRemovedRadio, 1)});
    // The text names a series but no statistic, so the dialog still opens.
    PoolMakeStatistics(*pool_, "Y?", OptionList());
    EXPECT_NE(ErrorCode(), 0) << "a disabled button takes no input";
    ClearError();
    driver.Answer("POOL_MAKESTATS", kIdCancel, {ControlInput::Value(kPoolStatisticChecks[4], 1)});
    // Cancel here leaves no error pending, unlike Cancel in the omitted variables test, which
    // leaves 999.
    PoolMakeStatistics(*pool_, "Z?", OptionList());
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(page_->FindObject("ZSD", 0, false), nullptr);
}

TEST_F(PoolDialogsTest, OmittedDialogGivesTheTypedTest) {
    // Chosen from the pool window's view list: the dialogs may ask.
    ChosenViewScope chosen;
    const struct {
        const char* name;
        std::vector<ControlInput> inputs;
        const char* typed;
    } cases[] = {
        {"common", {ControlInput::Text(kPoolOmitCommonEdit, "z?")}, "Z?"},
        {"cross-section specific", {ControlInput::Text(kPoolOmitCrossEdit, "z?")}, "@CXREG Z?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Answer("POOL_TEST_OMIT", kIdOk, c.inputs);
        const std::string shown = Render(pool_->ViewOmittedVariablesTest(""));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string typed = Render(pool_->ViewOmittedVariablesTest(c.typed));
        ASSERT_FALSE(typed.empty()) << ErrorCode();
        EXPECT_EQ(WithoutLine(shown, "Omitted Variables:"), WithoutLine(typed, "Omitted Variables:"));
    }
    driver.Answer("POOL_TEST_OMIT", kIdCancel);
    EXPECT_EQ(pool_->ViewOmittedVariablesTest(""), nullptr);
    EXPECT_EQ(ErrorCode(), 999) << "Cancel ends the test silently";
    // The code 999 stays pending after Cancel, so it is cleared before the test ends.
    ClearError();
}

}  // namespace
