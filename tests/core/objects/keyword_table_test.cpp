// Keyword lookup, the type keyword table and the member defaults of plain
// objects.
#include "core/objects/keyword_table.h"

#include <gtest/gtest.h>

#include "core/objects/object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

TEST(KeywordTableTest, TypeWordsAreFoundWithoutRegardToCase) {
    struct Case {
        const char* word;
        int token;
    };
    // Words are matched whole: "coef" and "Coefficient" both give 1401, but "COEFS" is not found.
    const Case cases[] = {
        {"coef", 1401}, {"Coefficient", 1401}, {"VECTOR", 1402}, {"rowvector", 1413},
        {"SymmetricMatrix", 1418}, {"sym", 1418}, {"string", 1417}, {"factor", 1427},
        {"series", 1415}, {"COEFS", -1}, {"", -1}, {"frml", -1},
    };
    for (const Case& c : cases) {
        // The odd starting value proves that the lookup writes the sub-code even when the word is
        // missing.
        int subCode = 12345;
        EXPECT_EQ(LookupKeyword(kTypeKeywordTable, c.word, &subCode), c.token) << c.word;
        EXPECT_EQ(subCode, c.token) << c.word;  // sub-code equals token here, -1 from the ending row
    }
}

TEST(KeywordTableTest, WordsLongerThanSixteenCharactersAreNeverLookedUp) {
    // The row with the null word ends the search, and its token and sub-code are the answer for a
    // missing word.
    const KeywordEntry table[] = {
        {"ABCDEFGHIJKLMNOP", 7, 70},
        {"ABCDEFGHIJKLMNOPQ", 8, 80},  // can never be found
        {nullptr, -1, -9},
    };
    int subCode = 0;
    EXPECT_EQ(LookupKeyword(table, "abcdefghijklmnop", &subCode), 7);
    EXPECT_EQ(subCode, 70);
    subCode = 555;
    // Seventeen letters give 0, not the ending row's -1, and leave the sub-code alone. Callers
    // must allow for both results and set the sub-code beforehand.
    EXPECT_EQ(LookupKeyword(table, "abcdefghijklmnopq", &subCode), 0);
    EXPECT_EQ(subCode, 555);  // untouched
    EXPECT_EQ(LookupKeyword(table, "ABC", &subCode), -1);
    EXPECT_EQ(subCode, -9);  // the ending row's sub-code
    EXPECT_EQ(LookupKeyword(table, "abcdefghijklmnop"), 7);  // no sub-code wanted
}

TEST(KeywordTableTest, PlainObjectHasNoMembersAndDoesNotWriteItself) {
    ClearError();
    object plain;
    // The lookup falls through to the ending row, so even an object without members must supply a
    // table.
    EXPECT_EQ(LookupKeyword(plain.GetMemberTable(), "@NAME"), -1);
    EXPECT_STREQ(plain.EvaluateMember(vstring("@NAME")).c_str(), "");
    EXPECT_EQ(ErrorCode(), kErrorNoMethods);
    ClearError();
    // The default Write reports failure by 0 and an error code.
    EXPECT_EQ(plain.Write(nullptr, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kErrorNoRecordHook);
    ClearError();
}

}  // namespace
