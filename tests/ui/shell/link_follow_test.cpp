// A change of a link's source on its own page reaches the link and the
// formula series over it at once, before anything reads them: their stored
// values are already the new ones.
// Expected values:
//   python3 -c "x=list(range(1,9)); print(2*sum(x[0:4]), 2*sum(x[4:8]))"
//   python3 -c "x=[100]+list(range(2,9)); print(2*sum(x[0:4]))"
//   python3 -c "x=[101]+list(range(3,10)); print(2*sum(x[0:4]), 2*sum(x[4:8]))"
//   python3 -c "print(2*sum([1]*4), 2*sum([2]*4))"
#include <gtest/gtest.h>

#include <optional>

#include <string>

#include "command/program/program_executor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "support/scoped_home.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"

namespace {

class LinkFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
    }
    void TearDown() override { runtime.reset(); }
    static void Type(const char* line) {
        ExecuteCommandWindowLine(vstring(line));
        ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
    }
    // The value stored in a series of the current page, as it stands: no
    // read brings it up to date first.
    static double Stored(const char* name, int observation) {
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        return found ? found->Value(observation) : -1;
    }
    ScopedHome home;
    std::optional<FreshRuntime> runtime;
};

TEST_F(LinkFollowTest, AFormulaOverALinkFollowsTheSourceAtOnce) {
    for (const char* line : {"wfcreate(wf=w1, page=q) q 2000q1 2001q4", "series x = @trend + 1",
                             "pagecreate(page=a) a 2000 2001", "link y.linkto(c=s) q::x", "frml f = y * 2"}) {
        Type(line);
    }
    EXPECT_EQ(Stored("F", 0), 20);
    EXPECT_EQ(Stored("F", 1), 52);
    // One element of the source, then the whole of it.
    for (const char* line : {"pageselect q", "x(1) = 100", "pageselect a"}) Type(line);
    EXPECT_EQ(Stored("F", 0), 218);
    EXPECT_EQ(Stored("F", 1), 52);
    for (const char* line : {"pageselect q", "x = x + 1", "pageselect a"}) Type(line);
    EXPECT_EQ(Stored("F", 0), 226);
    EXPECT_EQ(Stored("F", 1), 60);
    // A deleted source leaves the formula NA at its next read, and a new
    // source of the name is found at the read after it is made; from then
    // on its changes reach the formula at once again.
    // Typed, DELETE asks first.
    dynamic_cast<ScriptedFrontend&>(CurrentFrontend()).Answer("MSG_QUESTION_YANC", kIdYes);
    for (const char* line : {"pageselect q", "delete x", "pageselect a", "series g = f"}) Type(line);
    EXPECT_TRUE(IsMissing(Stored("G", 0)));
    for (const char* line : {"pageselect q", "series x = 1", "pageselect a", "g = f", "pageselect q", "x = 2",
                             "pageselect a"}) {
        Type(line);
    }
    EXPECT_EQ(Stored("G", 0), 8);
    EXPECT_EQ(Stored("F", 0), 16);
}

}  // namespace
