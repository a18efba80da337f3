// The model menu's store, delete and fetch of chosen series: the "Select
// Series" dialog picks them, STORE puts them into the default database, D
// takes them out of the page and FETCH brings them back with their values;
// a store of series the page does not hold runs no command.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "database/ox_database.h"
#include "model/model.h"
#include "../typed_session.h"
#include "ui/model/model_series_select_dialog.h"

namespace {

class ModelStoreFetchTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        ASSERT_EQ(Type("dbcreate " + home.Root() + "/solutions"), "");
        ASSERT_EQ(Type("wfcreate a 1990 1999"), "");
        ASSERT_EQ(Type("series x = @trend + 1"), "");
        ASSERT_EQ(Type("series y = 2*x"), "");
        ASSERT_EQ(Type("model m1"), "");
        ASSERT_EQ(Type("m1.append y = 0.5*y(-1) + x"), "");
        ASSERT_EQ(Type("m1.solve"), "");
        frontend.SetCanAsk(true);
    }
    void TearDown() override {
        // The next test starts without this test's default database.
        CloseAllDatabases();
        GetProgramSettings().SetDefaultDatabase(DBRegistryEntry());
        TypedSessionTest::TearDown();
    }
    static Model* M1() { return dynamic_cast<Model*>(FindPageObject("M1", 0)); }
    static std::vector<double> Values(const char* name) {
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        if (!found) return {};
        return std::vector<double>(found->Data(), found->Data() + found->Count());
    }
    // Runs a menu operation of the model with the dialog's answer (and
    // Yes to a question after it, or OK to the fetch dialog, which shows
    // the names chosen where the store put them, or Yes to All in the store
    // dialog, which shows each stored series' target).
    void Run(int code, std::vector<ControlInput> inputs, bool confirm = false, bool fetchDialog = false,
             bool storeDialog = false) {
        frontend.Answer("MOD_SER_SELECT", kIdOk, std::move(inputs));
        if (storeDialog) frontend.Answer("DB_Store", kIdYesToAll);
        if (confirm) frontend.Answer("MSG_QUESTION_YANC", kIdYes);
        if (fetchDialog) frontend.Answer("DB_Fetch", kIdOk);
        ASSERT_NE(M1(), nullptr);
        // These codes make no view: the model's default one comes back in
        // their place, the caller's to delete.
        std::unique_ptr<viewObject> shown(M1()->MakeView(code, 0));
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
        ClearError();
    }
};

TEST_F(ModelStoreFetchTest, TheChosenSolutionGoesToTheDatabaseAndComesBack) {
    const std::vector<double> solved = Values("Y_0");
    ASSERT_EQ(solved.size(), 10u);
    // Endogenous variables of the active scenario: Y_0 alone.
    Run(kModelViewStoreSeries, {ControlInput::Value(kSelectClassCombo, 1)}, false, false, true);
    // The choices are remembered; the delete is confirmed as any delete
    // from a menu.
    Run(kModelViewDeleteSeries, {}, true);
    EXPECT_TRUE(Values("Y_0").empty());
    EXPECT_FALSE(Values("Y").empty()) << "the actual series stays";
    // The page no longer holds Y_0: a store runs no command (it would
    // report Y_0 as not defined).
    Run(kModelViewStoreSeries, {});
    Run(kModelViewFetchSeries, {}, false, true);
    const std::vector<double> fetched = Values("Y_0");
    ASSERT_EQ(fetched.size(), solved.size());
    // The first year has no lag to solve from: missing, and still so.
    EXPECT_TRUE(std::isnan(fetched[0]));
    for (size_t t = 1; t < solved.size(); ++t) EXPECT_EQ(fetched[t], solved[t]) << t;
}

}  // namespace
