// The named-object interface: view and procedure words, the common
// procedures, members, view completion, the list line, estimation defaults,
// models and output redirection.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/view_services.h"
#include "core/text/command.h"
#include "core/text/program_executor_access.h"
#include "object_fixtures.h"
#include "support/scoped_hook.h"

namespace {

using fixtures::PageTest;
using fixtures::Valued;

// Each word is paired with the view code that MakeView receives; the last entry marks the end of
// the table and has to stay last.
constexpr KeywordEntry kSheetWords[] = {{"SHEET", 1}, {"STATS", 2}, kEndOfKeywords};

// A class with a keyword table and views of its own.
class WithViews : public Valued {
public:
    WithViews() : Valued(kTypeSeries) {
        info_.keywords = kSheetWords;
    }
    const ObjectClassInfo* GetClassInfo() const override { return &info_; }
    // Calls are counted by code, so only codes 0 to 2 may come here: made has three entries. Code
    // 2 always fails with an error and null, which lets the tests follow the fallback to another
    // view.
    viewObject* MakeView(int code, int) override {
        ++made[code];
        if (code == 2) {
            SetError(kErrorSizeMismatch);  // this view fails
            return nullptr;
        }
        // Reached only when the view succeeds, so a failed view does not become the last one. An
        // object without a header has no place to record it.
        if (ObjectHeader* header = Header()) header->lastViewCode = static_cast<uint8_t>(code);
        return new viewObject;
    }
    int made[3] = {0, 0, 0};

private:
    ObjectClassInfo info_;
};

// A view that freezes into a copy of itself.
class Freezable : public viewObject {
public:
    // Reporting the table type lets this view be stored in the page as a named object. Its frozen
    // copy is a fresh object without name or label, so whatever a stored copy carries was put
    // there afterwards.
    int GetTypeCode() const override { return kTypeTable; }
    viewObject* MakeFrozenCopy() override { return new Freezable; }
};

// The hook functions below take no test object, so the tests talk to them through these variables:
// they set what a hook returns and read back what it was given or made.
viewObject* labelViewMade = nullptr;
viewObject* MakeLabelView(nobject*) { return labelViewMade = new viewObject; }
const char* typedLine = nullptr;
const char* TypedLine() { return typedLine; }
PrintOutputSettings printSettings;
void GetPrintSettings(PrintOutputSettings& settings) { settings = printSettings; }
std::string status;
void SetStatus(const char* text) { status = text; }

class NamedObjectTest : public PageTest {
protected:
    // The variables outlive a single test, so most are reset here. typedLine is not, and a test
    // that sets it must put null back before it ends.
    void SetUp() override {
        PageTest::SetUp();
        ViewServicesAccess services;
        services.MakeLabelView = MakeLabelView;
        services.GetPrintOutputSettings = GetPrintSettings;
        services_.emplace(services);
        ProgramExecutorAccess program;
        program.TypedCommandLine = TypedLine;
        program_.emplace(program);
        ObjectWindowAccess windows;
        windows.SetStatusMessage = SetStatus;
        windows_.emplace(windows);
        printSettings = PrintOutputSettings{};
        status.clear();
        labelViewMade = nullptr;
    }
    // Hooks are released in the reverse order of their registration and before the page is taken
    // down, so each one gives back what it found.
    void TearDown() override {
        windows_.reset();
        program_.reset();
        services_.reset();
        PageTest::TearDown();
    }
    // Held as optionals because the hooks are registered in SetUp, after the page exists, and not
    // when the fixture is constructed.
    std::optional<ScopedHook<RegisterViewServicesAccess, GetViewServicesAccess>> services_;
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> program_;
    std::optional<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>> windows_;
};

TEST_F(NamedObjectTest, CommonWordsGiveTheirCodes) {
    Valued object(kTypeSeries, "X");
    // Gives the word "last" something to find; it answers with the code of the view shown last,
    // here 7. Case is ignored for all words, and an empty word means the default view, code 0.
    object.Header()->lastViewCode = 7;
    struct Case {
        const char* word;
        int code;
    };
    const Case cases[] = {{"copy", 281}, {"LABEL", 1000}, {"last", 7}, {"", 0},
                          {"Default", 0}, {"dname", 282}, {"DisplayName", 282}};
    for (const Case& c : cases) EXPECT_EQ(object.ViewCodeFromWord(c.word), c.code) << c.word;
    EXPECT_FALSE(ErrorPending());
    // An unknown word gives -1, which cannot be mistaken for the default view's 0, and the error
    // names both the word and the object.
    EXPECT_EQ(object.ViewCodeFromWord("spin"), -1);
    EXPECT_EQ(ErrorCode(), kErrorNotAView);
    EXPECT_STREQ(CurrentError().subject.c_str(), "spin");
    EXPECT_STREQ(CurrentError().detail.c_str(), "X");
    ClearError();

    nobject blockless;
    OstrelObjectAllocator::AllocateBuffer(0, &blockless);
    // With no view recorded, LAST falls back to the default view's code.
    EXPECT_EQ(blockless.ViewCodeFromWord("LAST"), 0);
}

TEST_F(NamedObjectTest, ClassWordsComeFirstAndTheCommonOnesStillWork) {
    WithViews object;
    EXPECT_EQ(object.ViewCodeFromWord("stats"), 2);
    EXPECT_EQ(object.ViewCodeFromWord("COPY"), 281);
    // Here the answer is 0, the code of the default view, and not the -1 that the plain object
    // gave for an unknown word.
    EXPECT_EQ(object.ViewCodeFromWord("a_word_longer_than_sixteen"), 0);
}

// OpenView(2) returns null with an error pending, and FinishView then makes view 0 in its place.
// The counters show one attempt at each, so the failed view is not tried again.
TEST_F(NamedObjectTest, FailedViewFallsBackToTheDefaultView) {
    WithViews object;
    viewObject* view = object.FinishView(2, object.OpenView(2, 0), nullptr, false);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(ErrorPending());  // cleared, as the caller asked
    EXPECT_EQ(object.made[2], 1);
    EXPECT_EQ(object.made[0], 1);
    delete view;
    view = object.FinishView(1, object.OpenView(1, 0), nullptr, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewCode(), 1);
    delete view;
    // A null view without a pending error is no failure, so no default view is made for it.
    EXPECT_EQ(object.FinishView(5, nullptr, nullptr, false), nullptr);  // no such view, no error
}

TEST_F(NamedObjectTest, OneCommandOperationTakesViewsAndProcedures) {
    auto* object = new WithViews;  // the page owns it once named
    object->Rename("S", 1, 1);
    // The word is looked up in the class's own table, where SHEET has code 1. The view comes back
    // to the caller, who deletes it, and the object remembers the code as its current view.
    viewObject* view = object->RunCommand("sheet", OptionList{}, vstring());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewCode(), 1);
    EXPECT_EQ(object->GetCurrentViewCode(), 1);
    delete view;
    // Procedures act on the object and return null, just as a refused command does. A caller has
    // to look at the error to tell the two apart, as the freeze command below shows.
    EXPECT_EQ(object->RunCommand("dname", OptionList{}, vstring("SALES")), nullptr);
    EXPECT_STREQ(object->GetDisplayName().c_str(), "SALES");
    EXPECT_EQ(object->RunCommand("freeze", OptionList{}, vstring()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAView);
}

// The argument arrives in upper case, so the procedure takes the text from the typed line, where
// the user's spelling is still intact.
TEST_F(NamedObjectTest, DisplayNameKeepsTheTypedCase) {
    Valued* object = Named(kTypeSeries, "GDP");
    typedLine = "gdp.displayname Gross Domestic Product";
    int code = kProcDisplayName;
    object->RunCommonProc(&code, OptionList{}, vstring("GROSS DOMESTIC PRODUCT"));
    EXPECT_STREQ(object->GetDisplayName().c_str(), "Gross Domestic Product");
    typedLine = nullptr;
}

// The same procedure has four uses: text alone sets the description, text with the option s sets
// the source, neither text nor option opens the label view, and the option C clears the label.
TEST_F(NamedObjectTest, LabelProcedure) {
    Valued* object = Named(kTypeSeries, "GDP");
    typedLine = "gdp.label Real output";
    int code = kProcLabel;
    EXPECT_EQ(object->RunCommonProc(&code, OptionList{}, vstring("REAL OUTPUT")), nullptr);
    EXPECT_STREQ(object->GetDescriptionText().c_str(), "Real output");
    typedLine = "gdp.label(s) fred";
    OptionList source;
    source.Add("s");
    object->RunCommonProc(&code, source, vstring("FRED"));
    EXPECT_STREQ(object->GetSource().c_str(), "fred");

    // No text and no option: the label view.
    viewObject* view = object->RunCommonProc(&code, OptionList{}, vstring());
    EXPECT_EQ(code, kViewLabel);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, labelViewMade);
    EXPECT_EQ(view->GetViewCode(), kViewLabel);
    delete view;

    OptionList clear;
    clear.Add("C");
    code = kProcLabel;
    EXPECT_EQ(object->RunCommonProc(&code, clear, vstring()), nullptr);
    // Clearing removes the label itself, not just its texts.
    EXPECT_EQ(object->GetLabel(0), nullptr);
    typedLine = nullptr;
}

TEST_F(NamedObjectTest, NameIsTheOnlyMemberOfThePlainObject) {
    Valued object(kTypeSeries, "GDP");
    EXPECT_STREQ(object.EvaluateMember(vstring("@name")).c_str(), "GDP");
    EXPECT_EQ(object.MemberToken("@NAME"), 264);
    // Recognising a member and having it are separate steps: @OBS has a token although this object
    // cannot evaluate it, and the refusal comes only from EvaluateMember, with the word in the
    // case it was written.
    EXPECT_EQ(object.MemberToken("@OBS"), 1401);
    object.EvaluateMember(vstring("@obs"));
    EXPECT_EQ(ErrorCode(), kErrorNotAMember);
    EXPECT_STREQ(CurrentError().subject.c_str(), "@obs");
    EXPECT_STREQ(CurrentError().detail.c_str(), "GDP");
}

TEST_F(NamedObjectTest, ObjectsThatAreNotEstimatedSayNo) {
    Valued object(kTypeSeries, "X");
    struct Call {
        const char* what;
        int (*run)(nobject&);
    };
    // Each call is brought to 0 so that one loop can check them all. IsLikelihoodBased answers 1
    // for an object that is not estimated, hence the subtraction, and the results pointer is
    // turned into 0 or 1.
    const Call calls[] = {
        {"method", [](nobject& o) { return o.GetEstimationMethod(); }},
        {"observations", [](nobject& o) { return o.GetObservationCount(); }},
        {"parameters", [](nobject& o) { return o.GetParameterCount(); }},
        {"likelihood", [](nobject& o) { return o.IsLikelihoodBased() - 1; }},
        {"results", [](nobject& o) { return o.GetResultsRecord() ? 1 : 0; }},
    };
    for (const Call& c : calls) {
        // Without this an error left by the previous call would satisfy the check for the current
        // one.
        ClearError();
        EXPECT_EQ(c.run(object), 0) << c.what;
        EXPECT_EQ(ErrorCode(), kErrorInternal) << c.what;
    }
    ClearError();
    // The refusal to copy is null plus a message on the status line.
    EXPECT_EQ(object.Copy(vstring("Y")), nullptr);
    EXPECT_EQ(status, "This object can not be copied");
}

TEST_F(NamedObjectTest, ListLineTurnsTabsIntoSeparators) {
    Valued object(kTypeSeries, "GDP");
    object.SetDescription("Output");
    object.AddRemark("note");
    char name[32];
    char text[200];
    // Starts at a value the object does not have, which shows that the call fills in the type. The
    // limit of 120 stays well below the 200 characters of the buffer.
    int type = -1;
    object.FormatListEntry(name, &type, text, 120);
    EXPECT_STREQ(name, "GDP");
    EXPECT_EQ(type, kTypeSeries);
    std::string line(text);
    // Date and time, then the tagged label with three blanks before the tag.
    EXPECT_EQ(line.size() > 20 ? line.substr(line.find('[')) : line, "[Description] Output   [Remarks] note");
    // The parsed text replaces the earlier remark "note". Its tab appears in the line as two
    // blanks, two dashes and a blank, so a remark of several parts still fits on one line.
    object.ParseLabelText("first\tsecond");
    object.FormatListEntry(name, &type, text, 120);
    line = text;
    EXPECT_EQ(line.substr(line.find("[Remarks]")), "[Remarks] first  -- second");
}

TEST_F(NamedObjectTest, CopyOfAViewIsStoredUnderTheNewName) {
    auto* table = new Freezable;
    table->Rename("T1", 1, 1);
    table->SetDescription("kept");
    // Only the first word of the argument names the copy, and it is stored in upper case: "t2
    // extra" gives T2.
    EXPECT_EQ(table->RunCommand("copy", OptionList{}, vstring("t2 extra")), nullptr);
    nobject* copy = Find("T2");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, table);
    // MakeFrozenCopy returns an object without a label, so the description was carried over by the
    // copy command.
    EXPECT_STREQ(copy->GetDescriptionText().c_str(), "kept");
}

TEST_F(NamedObjectTest, FreezingTwiceNamesTheCopiesInTurn) {
    printSettings.toPrinter = false;
    // Destination 2 freezes the output into the page. The view itself has no name, so the copies
    // are numbered from OUTPUT, and the second call moves on to 02 because 01 is taken.
    printSettings.destination = 2;
    Freezable view;
    EXPECT_EQ(view.OutputView(0, 0, 0, 0), 1);
    EXPECT_EQ(view.OutputView(0, 0, 0, 0), 1);
    EXPECT_NE(Find("OUTPUT01"), nullptr);
    EXPECT_NE(Find("OUTPUT02"), nullptr);
    EXPECT_EQ(status, "Output frozen as OUTPUT02");
}

TEST_F(NamedObjectTest, RedirectionErrors) {
    Freezable view;
    // The result 0 means the output was not redirected. All the redirected calls below return 1
    // even when they raise an error, so 1 says that the output was dealt with, not that it
    // succeeded.
    EXPECT_EQ(view.OutputView(0, 0, 0, 0), 0);  // to the printer
    printSettings.toPrinter = false;
    struct Case {
        int destination;
        const char* spool;
        int error;
        const char* subject;
    };
    // A series under the requested name separates two errors: a name held by an object of another
    // type, and a name that does not exist yet.
    Named(kTypeSeries, "NOTSPOOL");
    const Case cases[] = {
        {3, "", kErrorNoSpoolName, ""},
        {3, "notspool", kErrorNotASpool, ""},
        {3, "newspool", kErrorNotAvailableYet, "Printing to a spool object"},
        {1, "", kErrorMessageInSubject, "Must specify a text spool file from the print dialog."},
        {0, "", kErrorMessageInSubject, "Must specify a RTF spool file from the print dialog."},
    };
    for (const Case& c : cases) {
        ClearError();
        printSettings.destination = c.destination;
        printSettings.spoolName = c.spool;
        EXPECT_EQ(view.OutputView(0, 0, 0, 0), 1) << c.destination;
        EXPECT_EQ(ErrorCode(), c.error) << c.destination;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.destination;
    }
    ClearError();
    // The spool name is still empty from the last case, which gave the missing-name error while a
    // workfile was open. Now the missing workfile is reported, so that check comes first. The
    // workbook is put back before the fixture is taken down.
    SetCurrentWorkfile(nullptr);
    printSettings.destination = 3;
    EXPECT_EQ(view.OutputView(0, 0, 0, 0), 1);
    EXPECT_EQ(ErrorCode(), kErrorNoWorkfile);
    SetCurrentWorkfile(book_);
}

// Records the sort keys it is given.
class Sortable : public Valued {
public:
    Sortable() : Valued(kTypeGroup) {}
    // Each key ends with a bar, so the string shows their number and order. It is rebuilt on each
    // call, and an unchanged string therefore means that no new keys arrived.
    void SetSortKeys(const vstring* arguments, int count) override {
        keys.clear();
        for (int index = 0; index < count; ++index) keys += std::string(arguments[index].c_str()) + "|";
    }
    std::string keys;
};

TEST_F(NamedObjectTest, SortWordsPassTheirKeys) {
    Sortable group;
    // The sort word is found among the other words of the argument, with or without a plus before
    // it. A minus belongs to its key and is passed on: SORT(X,-Y) gives X and -Y.
    group.ApplySortArgument(vstring("WIDE +SORT(X,-Y) T"));
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(group.keys, "X|-Y|");
    // The word as a user types it at the command line.
    group.ApplySortArgument(vstring("sort(y, -x)"));
    EXPECT_EQ(group.keys, "y|-x|");
    // Four keys are too many. The error comes before SetSortKeys is called, so the earlier sort
    // order stays instead of being replaced by the first few keys.
    group.ApplySortArgument(vstring("SORT(A,B,C,D)"));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
    EXPECT_EQ(group.keys, "y|-x|");
}

// Claims to be able to make a model and supplies a specification text, so MakeModel gets past the
// point where a plain object stops.
class Estimated : public Valued {
public:
    Estimated() : Valued(kTypeEquation) {}
    int CanMakeModel() const override { return 1; }
    vstring* GetSpecificationText() override { return new vstring("Y = C(1) + C(2)*X"); }
};

TEST_F(NamedObjectTest, ModelsAreNotAvailableYet) {
    // An object that could make a model says models are not available yet
    // and stores nothing; one that cannot gives null without an error.
    Estimated unnamed;
    EXPECT_EQ(unnamed.MakeModel(""), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Models");
    ClearError();
    // Allocated on the heap because the page owns the object once it is named, unlike the unnamed
    // one above.
    Estimated* named = new Estimated;
    named->Rename("EQ1", 1, 1);
    EXPECT_EQ(named->MakeModel("MOD1"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    EXPECT_EQ(Find("MOD1"), nullptr);
    ClearError();
    Valued plain(kTypeSeries);
    // Null comes back in both situations; only the pending error separates an object that could
    // make a model from one that cannot.
    EXPECT_EQ(plain.MakeModel("M2"), nullptr);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
