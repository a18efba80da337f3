// The covariance analysis and principal components of groups and
// matrices chosen by view code, as a window's view list asks for them: they
// ask in their dialogs (the covariance dialog, the principal-components
// sheet) as the same views typed without options do, and Cancel gives no
// view and no message.
#include <gtest/gtest.h>

#include <memory>

#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "data/groups/series_list.h"
#include "matrix/objects/matrix_objects.h"
#include "../typed_session.h"

namespace {

constexpr int kCovarianceAnalysisOfGroups = 12, kPrincipalComponentsOfGroups = 17;
constexpr int kCovarianceAnalysisOfMatrices = 5, kPrincipalComponentsOfMatrices = 6;

class CovarianceChosenViewsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        for (const char* line : {"wfcreate u 40", "rndseed 3", "series x = nrnd", "series y = x + nrnd",
                                 "series z = nrnd", "group g x y z", "stom(g, m)"})
            ASSERT_EQ(Type(line), "") << line;
        frontend.ClearWindowsAndStatus();
    }
};

TEST_F(CovarianceChosenViewsTest, ChosenViewsAskInTheirDialogs) {
    auto* g = dynamic_cast<series_list*>(FindPageObject("G", kTypeGroup));
    auto* m = dynamic_cast<Matrix*>(FindPageObject("M", kTypeMatrix));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(m, nullptr);
    const struct {
        nobject* object;
        int code;
        const char* templateName;
    } cases[] = {
        {g, kCovarianceAnalysisOfGroups, "STAT_COV_GROUP"},
        {m, kCovarianceAnalysisOfMatrices, "STAT_COV_MATRIX"},
        {g, kPrincipalComponentsOfGroups, "Principal Components"},
        {m, kPrincipalComponentsOfMatrices, "Principal Components"},
    };
    for (const auto& c : cases) {
        frontend.Answer({c.templateName, {}, kIdOk});
        std::unique_ptr<viewObject> view(c.object->MakeView(c.code, 1));
        EXPECT_TRUE(view) << c.code << " error " << ErrorCode();
        EXPECT_EQ(frontend.PendingAnswers(), 0u) << c.code << ": no dialog asked";
        ClearError();
        frontend.Answer({c.templateName, {}, kIdCancel});
        std::unique_ptr<viewObject> none(c.object->MakeView(c.code, 1));
        EXPECT_FALSE(none) << c.code;
        EXPECT_FALSE(ErrorPending()) << c.code << " error " << ErrorCode();
        EXPECT_EQ(frontend.PendingAnswers(), 0u) << c.code;
        ClearError();
    }
}

}  // namespace
