// Object names, renaming and storing in the page, and labels with their
// text form, lines and automatic history.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/objects/object_label.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "object_fixtures.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "support/scoped_settings_folder.h"

namespace {

using fixtures::PageTest;
using fixtures::Valued;

// These tests call the objects and labels directly, then read the outcome from the return value,
// the shared error state and the page or label itself. The error state outlives a call, so loops
// over cases clear it before the next one. Tests built on PageTest run with a page already
// current, and objects made through Named belong to that page and go when it is deleted. Objects
// declared locally stay outside the page unless a store succeeds. The storing tests also swap in
// their own replace question and program-running check, both steered by file-level variables.
TEST(ObjectNamesTest, NameRule) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The last two names mark the length limit: A to X is 24 characters and passes, A to Y is 25
    // and fails. A digit or a dollar sign may appear inside a name but not at its start, whereas
    // an underscore may start one. C and RESID are valid here, although other calls treat RESID
    // specially.
    const Case cases[] = {
        {"_X$1", true},  {"GDP", true},       {"A", true},  {"C", true},      {"RESID", true},
        {"1X", false},   {"x", false},        {"ab", false}, {"NA", false},   {"UNTITLED", false},
        {"COM1", false}, {"A-B", false},      {"", false},   {"$A", false},   {"ABCDEFGHIJKLMNOPQRSTUVWX", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", false},
    };
    for (const Case& c : cases) {
        // Without this, the error of a refused name would still be pending when a valid name
        // expects code 0.
        ClearError();
        EXPECT_EQ(CheckObjectName(c.name, true) == 0, c.valid) << c.name;
        EXPECT_EQ(ErrorCode(), c.valid ? 0 : 17) << c.name;
    }
    ClearError();
    // A name of blanks leaves nothing to quote, so the error subject is a fixed phrase instead of
    // the name.
    CheckObjectName("  ", true);
    EXPECT_STREQ(CurrentError().subject.c_str(), "An empty string");
    ClearError();
    // A result of 1 means unusable. The folder part is ignored and the last part is judged, so
    // RESID fails behind a path where GDP passes.
    EXPECT_EQ(IsUnusableSeriesName("C:\\data\\RESID"), 1);
    EXPECT_EQ(IsUnusableSeriesName("C:\\data\\GDP"), 0);
    EXPECT_EQ(IsUnusableSeriesName("2GDP"), 1);
}

class NamingTest : public PageTest {};

TEST_F(NamingTest, CheckedNamesAreRefusedWithoutChange) {
    Valued object(kTypeSeries, "OLD");
    // LOG consists of capital letters and is still refused, so the check covers more than
    // spelling. The old name has to survive the refusal.
    object.SetName("LOG", 1);
    EXPECT_EQ(ErrorCode(), kErrorIllegalName);
    EXPECT_STREQ(object.GetNameChars(), "OLD");
}

TEST_F(NamingTest, RenamingMovesTheEntryAndAFailedRenameRestoresIt) {
    Valued* x = Named(kTypeSeries, "X");
    Named(kTypeSeries, "Y");
    EXPECT_EQ(x->Rename("Z", 1, 1), 1);
    EXPECT_EQ(Find("Z"), x);
    EXPECT_EQ(Find("X"), nullptr);
    // Y belongs to another object, so the rename must fail and leave x listed under Z, its name
    // since the first rename. Checking both the object's own name and the page lookup shows that
    // the two still agree.
    EXPECT_EQ(x->Rename("Y", 1, 1), 0);  // taken
    EXPECT_EQ(ErrorCode(), kErrorExists);
    EXPECT_STREQ(x->GetNameChars(), "Z");
    EXPECT_EQ(Find("Z"), x);
    ClearError();
    // The page's RESID is one of its protected objects.
    nobject* resid = Find("RESID");
    ASSERT_NE(resid, nullptr);
    EXPECT_EQ(resid->Rename("W", 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorProtected);
    EXPECT_EQ(Find("RESID"), resid);
}

// What the replace question showed, and the answer given.
std::string asked;
// The tests below show the effect of the values: 6 lets the replacement go ahead, 7 turns it down.
int answer = 6;
// Keeps the text of the latest question, so a test must compare it before triggering another one.
int Ask(const char*, const char* text) {
    asked = text;
    return answer;
}
bool programRunning = false;
bool ProgramRuns() { return programRunning; }

// Storing under a name can ask the user and can depend on a running program. This fixture answers
// both from the variables above, so no window or program is needed. The hooks sit in optionals
// because they are installed in SetUp, after the page exists, and removed in TearDown.
class StoreUnderNameTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The variables are file-level and keep what an earlier test left in them, so they return
        // to their starting values here.
        asked.clear();
        answer = 6;
        programRunning = false;
        ObjectWindowAccess windows;
        windows.AskQuestion = Ask;
        windows_.emplace(windows);
        ProgramExecutorAccess program;
        program.IsProgramRunning = ProgramRuns;
        program_.emplace(program);
    }
    void TearDown() override {
        // The hooks come off in the reverse order of their installation, before the base class
        // deletes the page.
        program_.reset();
        windows_.reset();
        PageTest::TearDown();
    }
    std::optional<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>> windows_;
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> program_;
};

TEST_F(StoreUnderNameTest, ReplacingAsksAndTheAnswerDecides) {
    Named(kTypeSeries, "X", 1);
    // Allocated with new because a successful store leaves the object in the page, which then owns
    // it. A local object here would be destroyed twice.
    auto* series = new Valued(kTypeSeries);
    series->value() = 2;
    series->StoreUnderName("X", false, true, nullptr);
    EXPECT_EQ(asked, "Series X already exists.\r\n\r\nReplace it in the workfile?");
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(Find("X"), series);

    answer = 7;
    // This one can be local: the answer 7 refuses the store, so the matrix stays with the test. As
    // its type differs from that of the existing object, the question also names the newcomer.
    Valued matrix(kTypeMatrix);
    matrix.StoreUnderName("X", false, true, nullptr);
    EXPECT_EQ(asked, "Series X already exists.\r\n\r\nReplace it in the workfile with the Matrix X?");
    // Declining counts as a failed store, reported by an error code of its own, and X remains the
    // series stored above.
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    EXPECT_EQ(Find("X"), series);
}

TEST_F(StoreUnderNameTest, ClashesThatAreRefused) {
    Valued* x = Named(kTypeSeries, "X");  // the page has its own C
    struct Case {
        const char* what;
        int type;
        const char* name;
        bool running;
        nobject* target;
        int error;
        const char* subject;
    };
    // The first case passes x itself as the target and is refused although the types match. In the
    // second, the running program is announced through the argument, not the hook, and the type
    // clash becomes an error instead of a question.
    const Case cases[] = {
        {"the replacement target", kTypeSeries, "X", false, x, kErrorExists, "X"},
        {"another type while a program runs", kTypeMatrix, "X", true, nullptr, kErrorDifferentType, "X"},
        {"the coefficient vector C", kTypeCoef, "C", false, nullptr, kErrorProtected, "C already exists and"},
    };
    for (const Case& c : cases) {
        ClearError();
        // A refused candidate stays with the caller, so a local object per case is enough.
        Valued candidate(c.type);
        candidate.StoreUnderName(c.name, c.running, true, c.target);
        EXPECT_EQ(ErrorCode(), c.error) << c.what;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.what;
    }
    EXPECT_EQ(Find("X"), x);
}

TEST_F(StoreUnderNameTest, FinishNewObjectStoresOrDrops) {
    // The returned pointer is the stored object, now owned by the page. The history text given
    // here is found at position 0 because the object has no remarks before it.
    auto* stored = FinishNewObject(new Valued(kTypeSeries), "NEW", false, true, "made by test", nullptr, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Find("NEW"), stored);
    EXPECT_STREQ(stored->GetRemarkOrHistory(0).c_str(), "made by test");
    // From here the hook reports a running program. An empty name and an illegal name both give
    // null, so the caller must test the result before using it.
    programRunning = true;
    EXPECT_EQ(FinishNewObject(new Valued(kTypeSeries), "", false, true, "", nullptr, false), nullptr);
    EXPECT_EQ(FinishNewObject(new Valued(kTypeSeries), "BAD NAME!", false, true, "", nullptr, false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorIllegalName);  // not shown, so left for the caller
}

class LabelTest : public PageTest {};

TEST_F(LabelTest, TextFormWithAndWithoutTags) {
    Valued object(kTypeSeries, "X");
    object.SetDescription("abc");
    EXPECT_STREQ(object.GetLabel(0)->ToText(true).c_str(), "[Description] abc");
    EXPECT_STREQ(object.GetLabel(0)->ToText(false).c_str(), "abc");
    object.SetDisplayName("Gross");
    object.SetUnits("bn");
    object.AddRemark("r1");
    object.AddHistoryLine("h1");
    // GetDescription returns the whole label as tagged parts joined by tabs, not just the
    // description. The order is fixed: the display name comes first although it was set after the
    // description.
    EXPECT_STREQ(object.GetDescription().c_str(),
                 "[Display Name] Gross\t[Description] abc\t[Units] bn\t[Remarks] r1\t[History] h1");

    // The tagged text reads back into the same label.
    Valued copy(kTypeSeries, "Y");
    copy.ParseLabelText(object.GetDescription().c_str());
    EXPECT_STREQ(copy.GetDescription().c_str(), object.GetDescription().c_str());
}

TEST_F(LabelTest, UntaggedTextBecomesRemarks) {
    Valued object(kTypeSeries, "X");
    // Three untagged parts become three remarks and leave the description empty. In the next text
    // a single untagged part, "plain", becomes the description instead.
    object.ParseLabelText("first\tsecond\tthird");
    ObjectLabel* label = object.GetLabel(0);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->description.IsEmpty());
    EXPECT_EQ(label->remarks.Count(), 3);
    EXPECT_STREQ(label->remarks.Get(2).c_str(), "third");
    // The part ending in " =>" announces a continuation, so "X = Y" joins the history as its
    // second line and is not taken for untagged text.
    object.ParseLabelText("[Source] FRED\tModified: 1990 2000 =>\tX = Y\tplain");
    // The label is fetched again because parsing can take the label away, as the empty text below
    // does.
    label = object.GetLabel(0);
    EXPECT_STREQ(label->source.c_str(), "FRED");
    EXPECT_EQ(label->history.Count(), 2);
    EXPECT_STREQ(label->description.c_str(), "plain");
    object.ParseLabelText("");
    EXPECT_EQ(object.GetLabel(0), nullptr);
}

TEST_F(LabelTest, EmptyFieldDoesNotMakeALabel) {
    Valued object(kTypeSeries, "X");
    object.SetLabelField(0, "");
    EXPECT_EQ(object.GetLabel(0), nullptr);
    object.SetLabelField(2, "source");
    EXPECT_STREQ(object.GetLabelField(2).c_str(), "source");
    EXPECT_STREQ(object.GetLabelField(7).c_str(), "");
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(std::string(object.GetLabelField(50).c_str()).rfind("Last updated: ", 0), 0u);
}

TEST_F(LabelTest, AutomaticHistoryKeepsSixLinesAndSplitsLongOnes) {
    ObjectLabel label;
    label.AddHistory("1990 2000", "X = 1");
    EXPECT_STREQ(label.history.Get(0).c_str(), "Modified: 1990 2000 // X = 1");
    label.AddHistory("", "X = 2");
    EXPECT_STREQ(label.history.Get(1).c_str(), "Modified: X = 2");
    // On one line this would be 10 + 30 + 4 + 25 = 69 characters, too long, so the range line ends
    // in " =>" and the command follows on its own line. The count goes from 2 to 4.
    label.AddHistory(std::string(30, 's').c_str(), std::string(25, 'c').c_str());
    ASSERT_EQ(label.history.Count(), 4);
    EXPECT_STREQ(label.history.Get(2).c_str(), ("Modified: " + std::string(30, 's') + " =>").c_str());
    EXPECT_STREQ(label.history.Get(3).c_str(), std::string(25, 'c').c_str());
    label.AddHistory("", "");  // no command: nothing
    EXPECT_EQ(label.history.Count(), 4);

    ObjectLabel pushed;
    pushed.AddHistory(std::string(30, 'a').c_str(), std::string(25, 'b').c_str());  // two lines, " =>" first
    // The pair plus four steps fills the six lines. The seventh entry drops both lines of the
    // pair, leaving 4 + 1 = 5, since a command without its range line would make no sense.
    // "eighth" brings the count back to 6, and "ninth" pushes out "step 0" alone.
    for (int step = 0; step < 4; ++step) pushed.AddHistory("", ("step " + std::to_string(step)).c_str());
    EXPECT_EQ(pushed.history.Count(), 6);
    pushed.AddHistory("", "seventh");  // the " =>" pair goes together
    ASSERT_EQ(pushed.history.Count(), 5);
    EXPECT_STREQ(pushed.history.Get(0).c_str(), "Modified: step 0");
    EXPECT_STREQ(pushed.history.Get(4).c_str(), "Modified: seventh");
    pushed.AddHistory("", "eighth");
    pushed.AddHistory("", "ninth");
    EXPECT_EQ(pushed.history.Count(), 6);
    EXPECT_STREQ(pushed.history.Get(0).c_str(), "Modified: step 1");
}

TEST_F(LabelTest, AutoLabelSettingOffAddsNoHistory) {
    ScopedHome home;
    Valued object(kTypeSeries, "X");
    {
        // The settings folder lasts for this block, so the switched-off option does not reach the
        // second RecordModification below.
        ScopedSettingsFolder settings(home.Settings());
        GetProgramSettings().WriteInt(kSectionOptions, kKeyAutoLabel, 0);
        object.RecordModification("X = 1", "");
    }
    EXPECT_STREQ(object.LastHistoryLine().c_str(), "");
    // The null passed next makes the history line take its range from the page's sample, so the
    // sample is set first.
    store_->pageSample->SetFromText("1990 2000", 0, true);
    object.RecordModification("X = 2", nullptr);
    EXPECT_STREQ(object.LastHistoryLine().c_str(), "Modified: 1990 2000 // X = 2");
}

TEST_F(LabelTest, LabelLinesAndRemarkPositions) {
    Valued object(kTypeSeries, "X");
    object.SetDescription("desc");
    object.AddRemark("r0");
    object.AddRemark("r1");
    object.AddHistoryLine("h0");
    struct Line {
        int line;
        const char* text;
    };
    const Line lines[] = {{1, "desc"}, {2, "r0"}, {3, "r1"}, {4, "h0"}, {5, ""}, {-1, ""}};
    for (const Line& l : lines) EXPECT_STREQ(object.GetLabelLine(l.line).c_str(), l.text) << l.line;
    // Positions start at 0 and leave one empty place between remarks and history. With two
    // remarks, the first history line is at 2 + 1 + 0 = 3, and position 2 reads as empty. Label
    // lines above start at 1 and have no such gap.
    const Line positions[] = {{0, "r0"}, {1, "r1"}, {2, ""}, {3, "h0"}, {4, ""}};
    for (const Line& p : positions) EXPECT_STREQ(object.GetRemarkOrHistory(p.line).c_str(), p.text) << p.line;

    object.SetLabelLine(2, "");        // deletes r0
    object.SetLabelLine(3, "H0");      // now the history line
    object.SetLabelLine(9, "added");   // beyond the end: a new remark
    EXPECT_STREQ(object.GetLabelLine(2).c_str(), "r1");
    EXPECT_STREQ(object.GetLabelLine(3).c_str(), "added");
    EXPECT_STREQ(object.GetLabelLine(4).c_str(), "H0");
    object.SetRemarkOrHistory(3, "");  // r1 added | h: H0 -> position 3 is H0
    EXPECT_STREQ(object.LastHistoryLine().c_str(), "");
}

TEST_F(LabelTest, InfoTexts) {
    Valued object(kTypeSeries, "GDP");
    object.SetDisplayName("Gross product");
    object.AddHistoryLine("last");
    struct Case {
        int code;
        const char* text;
    };
    // Code 0 gives the name in lower case, and an unknown code such as 99 gives an empty text.
    const Case cases[] = {{0, "gdp"}, {1, "series"}, {3, "last"}, {4, "Gross product"}, {10, "series"}, {99, ""}};
    for (const Case& c : cases) EXPECT_STREQ(object.GetInfoText(c.code).c_str(), c.text) << c.code;
}

}  // namespace
