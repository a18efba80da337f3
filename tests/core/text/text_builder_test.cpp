// The text builder's block sizes, growth and appends.
#include "core/text/text_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

TEST(TextBuilderTest, SmallRequestsGetSixtyFourBytes) {
    TextBuilder builder(10);
    EXPECT_EQ(builder.Capacity(), 64);
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_STREQ(builder.Terminate(), "");
}

TEST(TextBuilderTest, GrowthDoublesThenStepsBySixteenThousand) {
    struct Case {
        int used;
        int more;
        int capacity;
    };
    // need = used + more + 1; the block becomes min(need + 16000, 2 * need).
    const Case cases[] = {{60, 100, 322}, {0, 19999, 36000}, {10, 20, 64}};
    for (const Case& c : cases) {
        TextBuilder builder(64);
        for (int index = 0; index < c.used; ++index) builder.AppendChar('x');
        ASSERT_EQ(builder.Capacity(), 64);
        ASSERT_EQ(builder.Reserve(c.more), 1);
        EXPECT_EQ(builder.Capacity(), c.capacity) << c.used << " used, " << c.more << " more";
        EXPECT_EQ(builder.Length(), c.used);
        EXPECT_EQ(std::string(builder.Terminate()), std::string(c.used, 'x'));
    }
}

TEST(TextBuilderTest, LongTextsKeepEveryCharacter) {
    TextBuilder builder;
    std::string expected;
    for (int line = 0; line < 5000; ++line) {
        builder.AppendChars("row ");
        builder.AppendInt(line);
        builder.AppendChar(';');
        expected += "row " + std::to_string(line) + ";";
    }
    EXPECT_EQ(builder.Length(), static_cast<int>(expected.size()));
    vstring text;
    text.AssignFromBuilder(builder);
    EXPECT_EQ(std::string(text.c_str()), expected);
}

TEST(TextBuilderTest, NumbersInDecimalAndFifteenDigits) {
    TextBuilder builder;
    builder.AppendInt(-9223372036854775807LL - 1);
    builder.AppendChar(' ');
    builder.AppendNumber(0.1 + 0.2);
    builder.AppendChar(' ');
    builder.AppendNumber(1e21);
    builder.AppendChar(' ');
    builder.AppendNumber(NA);
    builder.Append(vstring("!"));
    EXPECT_STREQ(builder.Terminate(), "-9223372036854775808 0.3 1e+21 NA!");
}

}  // namespace
