// Field lists and word lists: split, sort, unique, merge and join.
#include "core/text/word_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lists/array.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

std::string Joined(const char** fields, int n, char delimiter) {
    vstring out;
    JoinToVString(out, fields, n, delimiter);
    return out.c_str();
}

TEST(WordListsTest, SplitSkipsRunsOfDelimitersAndCounts) {
    const char* text = ",,a,,bb,c,";
    EXPECT_EQ(SplitDelimited(nullptr, 0, text, ','), 3);
    const char* fields[2];
    EXPECT_EQ(SplitDelimited(fields, 2, text, ','), 2);
    EXPECT_EQ(CompareDelimitedField(fields[1], "bb", ','), 0);
    EXPECT_EQ(CompareDelimitedField("ab,x", "ab", ','), 0);
    EXPECT_EQ(CompareDelimitedField("a", "ab", ','), -1);
    EXPECT_EQ(CompareDelimitedField("\xE9", "z", ','), 1);  // unsigned bytes
}

TEST(WordListsTest, SortAndUnique) {
    const char* fields[6];
    int n = SplitDelimited(fields, 6, "C A C B A C", ' ');
    SortDelimited(fields, n, ' ');
    EXPECT_EQ(Joined(fields, n, ' '), "A A B C C C");
    const char* copy[6];
    std::copy(fields, fields + n, copy);
    EXPECT_EQ(Joined(copy, UniqueDelimited(copy, n, true, ' '), ' '), "A C");
    EXPECT_EQ(Joined(fields, UniqueDelimited(fields, n, false, ' '), ' '), "A B C");
    // Only blank, tab and comma sort.
    int m = SplitDelimited(fields, 6, "b;a", ';');
    SortDelimited(fields, m, ';');
    EXPECT_EQ(Joined(fields, m, ';'), "b;a");
}

TEST(WordListsTest, MergeCountsPastTheCapacityAndJoinMeasures) {
    const char* a[] = {"A", "C", "E"};
    const char* b[] = {"B", "C", "F"};
    const char* merged[3];
    EXPECT_EQ(MergeDelimited(merged, 3, a, 3, b, 3, ' '), 5);
    EXPECT_EQ(Joined(merged, 3, ' '), "A B C");
    EXPECT_EQ(JoinDelimited(nullptr, 0, merged, 0, ' '), 0);
    char buffer[4];
    EXPECT_EQ(JoinDelimited(buffer, 4, merged, 3, ','), 5);
    EXPECT_EQ(std::string(buffer, 4), "A,B,");
    EXPECT_STREQ(MergeWordLists(vstring("B A B"), vstring("C A"), ' ').c_str(), "A B C");
}

TEST(WordListsTest, SplitIntoArraySizesTheArray) {
    Array<const char*> array;
    vstring shortText("x y z");
    EXPECT_EQ(SplitIntoArray(array, shortText, ' '), 3);
    EXPECT_EQ(array.GetCount(), 3);  // half the length plus one
    std::string longWords;
    for (int index = 0; index < 40; ++index) longWords += "ab ";
    vstring longText(longWords.c_str());
    EXPECT_EQ(SplitIntoArray(array, longText, ' '), 40);
    EXPECT_EQ(array.GetCount(), 40);
}

TEST(WordListsTest, WordListAppliesEachStepOnce) {
    const char* text = "  z y  z x";
    WordList words(text, WordList::kSorted | WordList::kUnique | WordList::kJoined);
    EXPECT_EQ(words.count, 3);
    EXPECT_STREQ(words.joined, "x y z");
    EXPECT_STREQ(words.Text().c_str(), "x y z");
    WordList raw(text, 0);
    EXPECT_STREQ(raw.Text().c_str(), "z y z x");
    raw.MakeUnique(false);  // unsorted: only neighbours are equal runs
    EXPECT_EQ(raw.count, 4);
}

}  // namespace
