// The pool's window as a user works in it: its width, the identifier
// screen shown in an editable pane, typing in it taken before the pool's
// next command and when the window closes, and the estimate button that
// answers "not available yet" and goes back to what the pool holds.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_def_screen.h"
#include "output/table/table.h"
#include "typed_session.h"
#include "ui/pool_window.h"
#include "ui/text/text_pane.h"

namespace {

class PoolWindowTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        ASSERT_EQ(Type("wfcreate a 1990 1999"), "");
        ASSERT_EQ(Type("series xus = @trend + 1"), "");
        ASSERT_EQ(Type("series xjp = (@trend - 4)^2"), "");
        ASSERT_EQ(Type("series yus = 2*xus + @mod(@trend, 3)"), "");
        ASSERT_EQ(Type("series yjp = 1 - xjp + @mod(@trend, 4)"), "");
        ASSERT_EQ(Type("pool p us jp"), "");
        ASSERT_EQ(Type("p.add @GROUP G1 us"), "");
    }
    static Pool* P() { return dynamic_cast<Pool*>(FindPageObject("P", 0)); }
    TPoolWindow* Open() {
        EXPECT_EQ(Type("show p"), "");
        auto* window = P() ? dynamic_cast<TPoolWindow*>(ObjectWindowOf(P())) : nullptr;
        EXPECT_NE(window, nullptr) << "a pool opens in a pool window";
        return window;
    }
    // Shows the identifier screen and types the text into its pane.
    static TTextSubWindow* Edit(TPoolWindow& window, const std::string& typed) {
        window.ShowViewCode(0, 0);
        TTextSubWindow* pane = window.ScreenPane();
        EXPECT_NE(pane, nullptr) << "the identifier screen is shown in an editable pane";
        if (!pane) return nullptr;
        pane->Client().SetText(typed);
        pane->Client().SetModified(true);
        return pane;
    }
    static std::string Groups(const Pool& pool) {
        std::string text;
        for (const PoolGroupDef& group : pool.Groups()) text += group.name + ":" + group.members + "|";
        return text;
    }
};

constexpr const char* kHeader = "Cross Section Identifiers:  (Enter identifiers below this line)";

TEST_F(PoolWindowTest, OpensOnTheIdentifierScreenSixtyThreeCharactersWide) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The runtime's device: a 17-pixel scroll bar and a 7-pixel average
    // character of the table font.
    EXPECT_EQ(window->Placement().Width(), 17 + 63 * 7);
    window->ShowViewCode(0, 0);
    TTextSubWindow* pane = window->ScreenPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(P()->openScreen, pane->GetTextObject());
    const std::string shown = pane->GetTextObject()->Text();
    // ADD keeps the case typed for the member; the screen upper-cases only
    // what is committed from it.
    const std::string expected = std::string(kHeader) + "\nUS\nJP\n\n@GROUP G1\nus\n";
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << shown;
}

TEST_F(PoolWindowTest, TypingInTheScreenCountsBeforeTheNextCommand) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // Several identifiers on one line, lower case, and a group without
    // members, which is dropped.
    ASSERT_NE(Edit(*window, std::string(kHeader) + "\r\nus jp\r\nkr\r\n\r\n@GROUP g1\r\nkr us\r\n@GROUP g2\r\n"),
              nullptr);
    // The typed command reads the pool after the screen's edits.
    EXPECT_EQ(Type("scalar n = p.@ncross"), "");
    auto* count = FindPageObject("N", 0);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(P()->Identifiers(), "US JP KR");
    EXPECT_EQ(Groups(*P()), "G1:KR US|");
}

TEST_F(PoolWindowTest, AnIdentifierCommandShowsTheScreenAnew) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->ShowViewCode(0, 0);
    ASSERT_NE(window->ScreenPane(), nullptr);
    // ADD lets the old screen go; the window shows a new one holding KR.
    ASSERT_EQ(Type("p.add kr"), "");
    TTextSubWindow* pane = window->ScreenPane();
    ASSERT_NE(pane, nullptr) << "the window shows the pool's open screen again";
    EXPECT_NE(std::string(pane->GetTextObject()->Text()).find("\nkr\n"), std::string::npos)
        << pane->GetTextObject()->Text();
}

TEST_F(PoolWindowTest, ClosingTheWindowCommitsTheScreen) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Edit(*window, std::string(kHeader) + "\r\nde\r\nfr\r\n"), nullptr);
    window->Close();
    ASSERT_EQ(ObjectWindowOf(P()), nullptr);
    EXPECT_EQ(P()->openScreen, nullptr);
    EXPECT_EQ(P()->Identifiers(), "DE FR");
    EXPECT_TRUE(P()->Groups().empty());
}

TEST_F(PoolWindowTest, EstimateTakesTheEditsAndShowsWhatThePoolHolds) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Edit(*window, std::string(kHeader) + "\r\nus\r\n"), nullptr);
    window->Estimate();
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "The pool estimation sheet is not available yet");
    EXPECT_EQ(P()->Identifiers(), "US");
    EXPECT_NE(window->ScreenPane(), nullptr) << "an unestimated pool shows its screen";
    // An estimated pool goes to its estimation output.
    ASSERT_EQ(Type("p.add jp"), "");
    ASSERT_EQ(Type("p.ls y? c x?"), "");
    ASSERT_TRUE(P()->estimated);
    Shown().clear();
    window->Estimate();
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(Shown().size(), 1u);
    ASSERT_NE(window->Pane(), nullptr);
    EXPECT_NE(dynamic_cast<Table*>(window->Pane()->View()), nullptr) << "the output is a table";
}

}  // namespace
