// Workbooks of several pages: unique page names, legal names, renaming,
// deleting, and page references across open workfiles.
#include <string>

#include "page_fixture.h"

namespace {

TEST_F(WorkfileTest, NewPagesTakeUniqueNames) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "2000");
    EXPECT_STREQ(book->PageAt(0)->GetNameChars(), "Untitled");
    CreatePage(book, kFrequencyAnnual, "1990", "2000", 1, nullptr, nullptr);
    CreatePage(book, kFrequencyAnnual, "1990", "2000", 1, nullptr, nullptr);
    ASSERT_EQ(book->PageCount(), 3);
    EXPECT_STREQ(book->PageAt(1)->GetNameChars(), "Untitled1");
    EXPECT_STREQ(book->PageAt(2)->GetNameChars(), "Untitled2");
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

TEST_F(WorkfileTest, PageNamesAreCheckedForLetters) {
    struct NameCase {
        const char* name;
        int result;
        const char* subject;
    };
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
        ClearError();
    }
}

TEST_F(WorkfileTest, RenamingAndDeletingPages) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "2000");
    CreatePage(book, kFrequencyQuarterly, "1990Q1", "1990Q4", 1, "QUARTERS", nullptr);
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
    EXPECT_EQ(book->ActivePage(), book->PageAt(0));
    EXPECT_EQ(CurrentPageObservationCount(), 11);
}

TEST_F(WorkfileTest, PageReferencesReachOtherWorkfiles) {
    workbook* wf1 = NewWorkfile(kFrequencyAnnual, "1990", "2000", 1, "WF1");
    CreatePage(wf1, kFrequencyQuarterly, "1990Q1", "1990Q4", 1, "P2", nullptr);
    workfile* p2 = wf1->FindPage("P2");
    wf1->SetActivePage(wf1->PageAt(0));
    workbook* other = NewWorkfile(kFrequencyMonthly, "1990M01", "1990M12", 1, "OTHER");
    CreatePage(other, kFrequencyAnnual, "1990", "1999", 1, "P2", nullptr);
    workfile* ownP2 = other->FindPage("P2");

    std::string workfileName, pageName;
    EXPECT_EQ(SplitPageSpec(" \"WF1\" :: P2 \\", &workfileName, &pageName), 1);
    EXPECT_EQ(workfileName, "WF1");
    EXPECT_EQ(pageName, "P2");
    EXPECT_EQ(SplitPageSpec("WF1", &workfileName, &pageName), 0);
    EXPECT_EQ(FormatPageSpec("WF1", "P2"), "WF1::P2\\");

    EXPECT_EQ(other->ResolvePageSpec("WF1::P2", false), p2);
    EXPECT_EQ(other->ResolvePageSpec("wf1::p2", false), p2);
    EXPECT_EQ(other->ResolvePageSpec("WF1\\P2", false), p2);
    EXPECT_EQ(other->ResolvePageSpec("P2", false), ownP2);
    EXPECT_EQ(other->ResolvePageSpec("::P2", false), ownP2);
    EXPECT_EQ(other->ResolvePageSpec("WF1::", false), wf1->PageAt(0));
    EXPECT_EQ(other->ResolvePageSpec("WF1::P2", true), nullptr);
    EXPECT_EQ(other->ResolvePageSpec("NONE::P2", false), nullptr);
    EXPECT_EQ(other->ResolvePageSpec("", false), nullptr);
}

}  // namespace
