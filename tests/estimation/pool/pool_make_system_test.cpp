// MAKESYSTEM of a pool from its window: the "Make System" dialog edits the
// lists until the specification is whole, and Cancel makes nothing.
#include <string>

#include "core/objects/option_list.h"
#include "estimation/system/pool_eq_tran.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dialog_records.h"
#include "pool_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

// What the scripted dialog answers, and what it saw.
struct DialogScript {
    int calls = 0;
    // Compared with the 1-based call count, so 0 can never match.
    int cancelAt = 0;  // the call that cancels (0: none)
    bool firstIncomplete = false;
    std::string seenDependent;
    // Stays -1 if the dialog is never shown, which keeps that case distinct from the pool form's
    // 0.
    int seenGroupMode = -1;
};
// Shared between the dialog function and the test bodies, so it has to be reset before each
// scenario.
DialogScript script;

// Plays the user: 0 is Cancel and 1 is OK. The call is counted first, and the dependent variable
// is recorded before any answer overwrites it. Cancel returns before the fields are edited. With
// firstIncomplete and cancelAt 2, call 1 blanks the dependent variable and returns 1, then call 2
// returns 0.
int ScriptedMakeSystemDialog(PoolEqTran& settings, int groupMode) {
    ++script.calls;
    script.seenGroupMode = groupMode;
    if (script.calls == 1) script.seenDependent = settings.dependent;
    if (script.calls == script.cancelAt) return 0;
    // The first answer may leave the dependent variable out; the dialog is
    // then shown again.
    PoolEqTran::SetField(settings.dependent, script.firstIncomplete && script.calls == 1 ? "" : "Y?");
    PoolEqTran::SetField(settings.equationRegressors, "Z?");
    PoolEqTran::SetField(settings.coefName, "B");
    return 1;
}

class PoolMakeSystemTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        const double y[kRows] = {1, 2, 3, 4, 5, 6};
        const double z[kRows] = {2, 1, 2, 1, 2, 1};
        // Both cross-sections may share values because the tests look only at the names and
        // coefficient numbers in the system's text.
        for (const char* name : {"YUS", "YJP"}) AddSeries(name, y);
        for (const char* name : {"ZUS", "ZJP"}) AddSeries(name, z);
        script = DialogScript();
        dialogs_.On<MakeSystemDialogRecord>("POOL_TOSYS", [](MakeSystemDialogRecord& record) {
            return ScriptedMakeSystemDialog(record.settings, record.groupMode);
        });
    }
    ScopedDialogs dialogs_;
};

TEST_F(PoolMakeSystemTest, DialogEditsTheListsUntilTheSpecificationIsWhole) {
    const struct {
        bool firstIncomplete;
        int cancelAt;
        int calls;
        int error;
    } cases[] = {
        {false, 0, 1, 0},
        {true, 0, 2, 0},
        {false, 1, 1, kErrorSilent},
        {true, 2, 2, kErrorSilent},
    };
    for (const auto& c : cases) {
        // SetUp resets the script once per test, but this loop runs several scenarios, and a
        // leftover call count would shift the cancelling call.
        script = DialogScript();
        script.firstIncomplete = c.firstIncomplete;
        script.cancelAt = c.cancelAt;
        Pool pool("US JP");
        pool.specification = "Y? C X?";
        OptionList options;
        options.Add("NAME=S1");
        pool.MakeSystem("", options);
        EXPECT_EQ(ErrorCode(), c.error) << c.calls;
        // The error is checked first and cleared here, so a cancelled case does not leave
        // kErrorSilent pending for the lookup below or the next case.
        ClearError();
        EXPECT_EQ(script.calls, c.calls);
        EXPECT_EQ(script.seenGroupMode, 0) << "the pool form of the dialog";
        // Holds even where the first answer blanks the field, since the script saw the value that
        // came from the pool's specification.
        EXPECT_EQ(script.seenDependent, "Y?");
        auto* made = dynamic_cast<System*>(Page()->FindObject("S1", 0, false));
        if (c.error != 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        const std::string text = made->Text();
        // C and X? are common, so both equations share B(1) and B(2). Z? comes from the dialog's
        // equation regressors and gets one coefficient per cross-section: B(3) for US, B(4) for
        // JP.
        EXPECT_NE(text.find("YUS = B(1) + B(2)*XUS + B(3)*ZUS"), std::string::npos) << text;
        EXPECT_NE(text.find("YJP = B(1) + B(2)*XJP + B(4)*ZJP"), std::string::npos) << text;
        // Without the removal, a later cancelled case would find this S1 and fail its null check.
        Page()->RemoveObject("S1", 0, true);
        ClearError();
    }
}

TEST_F(PoolMakeSystemTest, WholeTypedSpecificationAsksNothing) {
    Pool pool("US JP");
    OptionList options;
    options.Add("NAME=S2");
    pool.MakeSystem("Y? C @CXREG Z?", options);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(script.calls, 0);
    auto* made = dynamic_cast<System*>(Page()->FindObject("S2", 0, false));
    ASSERT_NE(made, nullptr);
    // C(1) is the shared constant and @CXREG gives Z? its own coefficient in each cross-section,
    // so JP, the second one, reaches C(3). The name C is used as no dialog set another.
    EXPECT_NE(std::string(made->Text()).find("YJP = C(1) + C(3)*ZJP"), std::string::npos) << made->Text();
    // The pool itself keeps its (empty) specification.
    EXPECT_EQ(pool.specification, "");
}

}  // namespace
