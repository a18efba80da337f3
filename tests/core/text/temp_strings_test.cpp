// The ring of temporaries, the scratch buffer and the text formatting helpers.
#include "core/text/temp_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "core/settings/program_settings.h"

namespace {

TEST(TempStrings, The97thTemporaryIsTheFirstAgain) {
    vstring* first = &NextTempString();
    for (int i = 0; i < 95; ++i) NextTempString();
    EXPECT_EQ(&NextTempString(), first);
}

TEST(TempStrings, EachThreadHasItsOwnRingAndScratchBuffer) {
    vstring* mainFirst = &NextTempString();
    char* mainScratch = GetThreadTextBuffer();
    vstring* otherFirst = nullptr;
    char* otherScratch = nullptr;
    int otherScratchSize = 0;
    std::thread other([&] {
        otherFirst = &NextTempString();
        otherFirst->AssignFromChars("other thread");
        otherScratch = GetThreadTextBuffer();
        otherScratchSize = ScratchBufferSize();
    });
    other.join();
    EXPECT_NE(otherFirst, mainFirst);
    EXPECT_NE(otherScratch, mainScratch);
    EXPECT_EQ(otherScratchSize, kScratchInitialSize);
}

TEST(TempStrings, ScratchBufferGrowsOnlyWhenAskedAndWithinItsLimit) {
    std::thread fresh([] {
        EXPECT_EQ(EnsureScratchBuffer(70000, 0), 0);
        EXPECT_EQ(ScratchBufferSize(), 65520);
        std::strcpy(GetThreadTextBuffer(), "kept");
        EXPECT_EQ(EnsureScratchBuffer(70000, 8192), 1);
        EXPECT_EQ(ScratchBufferSize(), 78192);
        EXPECT_STREQ(GetThreadTextBuffer(), "kept");
        EXPECT_EQ(EnsureScratchBuffer(800000, 1000), 0);
    });
    fresh.join();
}

TEST(TempStrings, Slices) {
    vstring text("abcdef");
    struct Case {
        int pos, n;
        const char* expected;
    };
    const Case mids[] = {{0, 3, "abc"}, {5, 10, "ef"}, {7, 1, ""}, {2, 0, ""}};
    for (const Case& c : mids) EXPECT_STREQ(text.Mid(c.pos, c.n).c_str(), c.expected) << c.pos << "," << c.n;
    EXPECT_STREQ(text.Left(2).c_str(), "ab");
    EXPECT_STREQ(text.Left(-1).c_str(), "");
    EXPECT_STREQ(text.Right(2).c_str(), "ef");
    EXPECT_STREQ(text.Right(10).c_str(), "abcdef");
}

TEST(TempStrings, TrimmedKeepsHighBytes) {
    vstring text("\xe9x   ");
    EXPECT_STREQ(text.Trimmed().c_str(), "\xe9x");
    EXPECT_STREQ(vstring("   ").Trimmed().c_str(), "");
    EXPECT_STREQ(vstring(" a = b ").RightOfEquals().c_str(), "b");
    EXPECT_STREQ(vstring(" a = b ").LeftOfEquals().c_str(), "a");
    EXPECT_STREQ(vstring("ab").RightOfEquals().c_str(), "");
}

TEST(TempStrings, ConcatenationAndRepetition) {
    vstring a("ab");
    EXPECT_STREQ(a.Concat(vstring("cd")).c_str(), "abcd");
    EXPECT_STREQ(a.ConcatChar('x').c_str(), "abx");
    EXPECT_STREQ(a.ConcatChar(0).c_str(), "ab");
    EXPECT_STREQ(ConcatCharsString("x", a).c_str(), "xab");
    EXPECT_STREQ(RepeatChar('-', 3).c_str(), "---");
    EXPECT_STREQ(Blanks(0).c_str(), "");
    EXPECT_STREQ(vstring("a&b").EscapeAmpersands().c_str(), "a&&b");
}

TEST(TempStrings, ZeroPadding) {
    struct Case {
        long long n;
        int width;
        const char* expected;
    };
    const Case cases[] = {{7, 3, "007"}, {1234, 3, "1234"}, {0, 2, "00"}, {0, 3, "000"}, {-5, 4, "-5"}};
    for (const Case& c : cases) EXPECT_STREQ(FormatZeroPadded(c.n, c.width).c_str(), c.expected);
}

TEST(TempStrings, TakeLeadingNumberWalksThroughADate) {
    vstring text("12/05/2003");
    EXPECT_EQ(TakeLeadingNumber(text), 12);
    EXPECT_EQ(TakeLeadingNumber(text), 5);
    EXPECT_EQ(TakeLeadingNumber(text), 2003);
    vstring letters("abc");
    EXPECT_EQ(TakeLeadingNumber(letters), 0);
    EXPECT_TRUE(letters.IsEmpty());
}

TEST(TempStrings, DateStampFollowsTheEuropeanOption) {
    // 3 February 2004, noon UTC: the same calendar day in every time zone
    // within twelve hours of UTC.
    time_t stamp = 1075809600;
    ProgramSettings& settings = GetProgramSettings();
    const int saved = settings.Option(kKeyDateFormat);
    settings.SetOption(kKeyDateFormat, 1);
    EXPECT_STREQ(FormatDateStamp(stamp).c_str(), "03/02/04");
    settings.SetOption(kKeyDateFormat, 0);
    EXPECT_STREQ(FormatDateStamp(stamp).c_str(), "02/03/04");
    EXPECT_STREQ(FormatLastUpdatedStamp(-5).c_str(), "Last updated: unknown");
    settings.SetOption(kKeyDateFormat, saved);
}

TEST(TempStrings, ParseDateTimeStampReadsMonthFirst) {
    time_t t = ParseDateTimeStamp(vstring("02/03/2004 10:30"));
    std::tm broken{};
    localtime_r(&t, &broken);
    EXPECT_EQ(broken.tm_mon, 1);
    EXPECT_EQ(broken.tm_mday, 3);
    EXPECT_EQ(broken.tm_year, 104);
    EXPECT_EQ(broken.tm_hour, 10);
    EXPECT_EQ(broken.tm_min, 30);
    EXPECT_EQ(broken.tm_sec, 1);
}

}  // namespace
