// Workbooks of several pages: unique page names, legal names, renaming,
// deleting, and page references across open workfiles.
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/object_filter.h"
#include "data/groups/series_list.h"
#include "data/lists/list_series_access.h"
#include "page_fixture.h"
#include "data/groups/command_line_access.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_hook.h"

namespace {

// The first page takes the bare name "Untitled" and each later unnamed page takes a counter from
// 1, so three pages end as Untitled, Untitled1 and Untitled2.
TEST_F(WorkfileTest, NewPagesTakeUniqueNames) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "2000");
    EXPECT_STREQ(book->PageAt(0)->GetNameChars(), "Untitled");
    CreatePage(book, kFrequencyAnnual, "1990", "2000", 1, nullptr, nullptr);
    CreatePage(book, kFrequencyAnnual, "1990", "2000", 1, nullptr, nullptr);
    ASSERT_EQ(book->PageCount(), 3);
    EXPECT_STREQ(book->PageAt(1)->GetNameChars(), "Untitled1");
    EXPECT_STREQ(book->PageAt(2)->GetNameChars(), "Untitled2");
    // Creating a page also makes it the active one; tests that need another page active must set
    // it themselves.
    EXPECT_EQ(book->ActivePage(), book->PageAt(2));
    // A 24-character name that clashes keeps 23 of them and a counter.
    const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWX";
    CreatePage(book, kFrequencyAnnual, "1990", "2000", 1, longName, nullptr);
    CreatePage(book, kFrequencyAnnual, "1990", "2000", 1, longName, nullptr);
    EXPECT_STREQ(book->PageAt(3)->GetNameChars(), longName);
    EXPECT_STREQ(book->PageAt(4)->GetNameChars(), "ABCDEFGHIJKLMNOPQRSTUVW1");
    // Pages are found without regard to case.
    EXPECT_EQ(book->FindPage("untitled1"), book->PageAt(1));
}

// CheckPageName returns 1 for a name it refuses and 0 for one it accepts, the reverse of
// RenamePage and DeletePage, where 1 is success.
TEST_F(WorkfileTest, PageNamesAreCheckedForLetters) {
    struct NameCase {
        const char* name;
        int result;
        const char* subject;
    };
    // A leading digit, $ or underscore is accepted and a hyphen is not. The last name has 25
    // letters, one more than the 24 a page name can hold. A name of blanks is reported with the
    // same subject as an empty one.
    const NameCase kNames[] = {
        {"P1", 0, ""},      {"$_A", 0, ""}, {"9LIVES", 0, ""},  {"A-B", 1, "A-B"},
        {"", 1, "An empty string"},         {"  ", 1, "An empty string"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckPageName(c.name, true), c.result);
        EXPECT_EQ(ErrorCode(), c.result ? kErrorIllegalPageName : 0);
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        // The error must be cleared on each pass, since an accepted name after a refused one
        // expects code 0 and an empty subject.
        ClearError();
    }
}

TEST_F(WorkfileTest, RenamingAndDeletingPages) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "2000");
    CreatePage(book, kFrequencyQuarterly, "1990Q1", "1990Q4", 1, "QUARTERS", nullptr);
    // "Untitled" belongs to the first page, so the rename is refused and the page must still be
    // found under its old name.
    EXPECT_EQ(book->RenamePage("QUARTERS", "Untitled"), 0);
    EXPECT_EQ(ErrorCode(), kErrorExists);
    ClearError();
    EXPECT_NE(book->FindPage("QUARTERS"), nullptr);
    EXPECT_EQ(book->RenamePage("NOPAGE", "X"), 0);
    EXPECT_EQ(ErrorCode(), kErrorPageNotFound);
    ClearError();
    EXPECT_EQ(book->RenamePage("QUARTERS", "Q"), 1);
    EXPECT_NE(book->FindPage("Q"), nullptr);
    EXPECT_EQ(book->DeletePage("Q"), 1);
    EXPECT_EQ(book->PageCount(), 1);
    // The deleted page was created last and so was active; the remaining page has to take over.
    EXPECT_EQ(book->ActivePage(), book->PageAt(0));
    // 1990 to 2000 counts both ends, giving 11 observations; the deleted quarterly page had 4.
    EXPECT_EQ(CurrentPageObservationCount(), 11);
}

// Both workfiles hold a page P2, so comparing pointers shows which workfile a reference reached.
TEST_F(WorkfileTest, PageReferencesReachOtherWorkfiles) {
    workbook* wf1 = NewWorkfile(kFrequencyAnnual, "1990", "2000", 1, "WF1");
    CreatePage(wf1, kFrequencyQuarterly, "1990Q1", "1990Q4", 1, "P2", nullptr);
    workfile* p2 = wf1->FindPage("P2");
    // Creating P2 made it active. Page 0 is put back so that "WF1::", which names no page, can be
    // told apart from a reference to P2.
    wf1->SetActivePage(wf1->PageAt(0));
    workbook* other = NewWorkfile(kFrequencyMonthly, "1990M01", "1990M12", 1, "OTHER");
    CreatePage(other, kFrequencyAnnual, "1990", "1999", 1, "P2", nullptr);
    workfile* ownP2 = other->FindPage("P2");

    std::string workfileName, pageName;
    // Blanks, the quotes and the closing backslash are stripped from the two parts.
    EXPECT_EQ(SplitPageSpec(" \"WF1\" :: P2 \\", &workfileName, &pageName), 1);
    EXPECT_EQ(workfileName, "WF1");
    EXPECT_EQ(pageName, "P2");
    // Without a separator there is nothing to split and the result is 0, yet ResolvePageSpec below
    // takes a bare "P2" as a page of its own workbook.
    EXPECT_EQ(SplitPageSpec("WF1", &workfileName, &pageName), 0);
    EXPECT_EQ(FormatPageSpec("WF1", "P2"), "WF1::P2\\");

    EXPECT_EQ(other->ResolvePageSpec("WF1::P2", false), p2);
    EXPECT_EQ(other->ResolvePageSpec("wf1::p2", false), p2);
    EXPECT_EQ(other->ResolvePageSpec("WF1\\P2", false), p2);
    EXPECT_EQ(other->ResolvePageSpec("P2", false), ownP2);
    EXPECT_EQ(other->ResolvePageSpec("::P2", false), ownP2);
    EXPECT_EQ(other->ResolvePageSpec("WF1::", false), wf1->PageAt(0));
    // The reference that gave p2 with false gives null when the second argument is true.
    EXPECT_EQ(other->ResolvePageSpec("WF1::P2", true), nullptr);
    EXPECT_EQ(other->ResolvePageSpec("NONE::P2", false), nullptr);
    EXPECT_EQ(other->ResolvePageSpec("", false), nullptr);
}

// The filter dialog answers OK with a name pattern (Cancel when empty).
struct FilterDialog {
    // Run is handed over as a plain function, so the answer has to sit in a static that the test
    // sets before each selection.
    static inline const char* pattern = "";
    static int Run(ObjectFilterRecord& record) {
        if (!*pattern) return kDialogCancel;
        std::strcpy(record.data.nameText, pattern);
        return kDialogOk;
    }
};

TEST_F(WorkfileTest, SelectingByFilterTakesWhatPassesTheUsersFilter) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    new series("GDP", 1, 1, kSeriesStored);
    new series("GNP", 1, 1, kSeriesStored);
    new series("CPI", 1, 1, kSeriesStored);
    ScopedDialogs dialogs;
    dialogs.On<ObjectFilterRecord>("OBJ_FILTER", FilterDialog::Run);
    objectList chosen(4, false);
    FilterDialog::pattern = "G*";
    ASSERT_EQ(Active()->SelectByFilter(chosen), 1);
    std::vector<std::string> names;
    for (int i = 0; i < chosen.Count(); ++i) names.push_back(chosen.At(i)->GetNameChars());
    EXPECT_EQ(names, (std::vector<std::string>{"GDP", "GNP"}));
    // Cancel leaves the list as it was.
    FilterDialog::pattern = "";
    EXPECT_EQ(Active()->SelectByFilter(chosen), 0);
    // The list still holds GDP and GNP from the first selection, so a Cancel that emptied it would
    // show here.
    EXPECT_EQ(chosen.Count(), 2);
}

TEST_F(WorkfileTest, PageCommandsAreIssuedAsCommandText) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "2000");
    // A lambda without captures can still reach a static, which a local vector would not allow.
    // Because it outlives the test body, it is cleared before use.
    static std::vector<std::string> issued;
    issued.clear();
    ScopedHook<RegisterCommandLineAccess, GetCommandLineAccess> scopedCommands(CommandLineAccess{});
    // Without the command processor a page command is refused, not dropped.
    EXPECT_EQ(book->RunPageCommand(14, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
    CommandLineAccess access;
    // The lambda only records the text, so PAGEDELETE is noted without a page being deleted.
    access.ExecuteCommandText = [](const char* line) { issued.push_back(line); };
    RegisterCommandLineAccess(access);
    for (int code : {14, 25, 26}) book->RunPageCommand(code, 0);
    // A page's view goes to its workbook.
    Active()->MakeView(21, 0);
    // Codes 14, 25 and 26 give the first three texts in that order, and the view code 21 gives
    // PAGEDELETE.
    EXPECT_EQ(issued, (std::vector<std::string>{"SORT", "PAGECREATE(I)", "PAGECOPY(BYLINK)", "PAGEDELETE"}));
    // Code 15 is refused even with a command processor registered, with the same error as when
    // there was none.
    EXPECT_EQ(book->RunPageCommand(15, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
}

TEST_F(WorkfileTest, ThePlaceholderGroupHoldsThePlaceholderSeries) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    // With false the call only looks the group up, so it gives null until a call with true has
    // created it; later lookups return that same group.
    EXPECT_EQ(page->GetPlaceholderGroup(false), nullptr);
    series_list* group = page->GetPlaceholderGroup(true);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, page->GetPlaceholderGroup(false));
    ASSERT_EQ(group->Count(), 1);
    EXPECT_EQ(group->GetMember(0), page->GetPlaceholderSeries(false));
    EXPECT_EQ(ListPlaceholderGroup(), group);
}

}  // namespace
