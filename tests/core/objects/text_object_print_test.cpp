// The text class descriptor and the print measures of text objects.
#include <gtest/gtest.h>

#include <cstring>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/text_object.h"

namespace {

class TextPrintTest : public ::testing::Test {};

TEST_F(TextPrintTest, ClassCarriesTheTextViewWordAndExtension) {
    TextObject text;
    const ObjectClassInfo* info = text.GetClassInfo();
    EXPECT_STREQ(info->fileExtension, ".txt");
    int subCode = -5;
    EXPECT_EQ(LookupKeyword(info->keywords, "text", &subCode), 0);
    EXPECT_EQ(subCode, 0);
    EXPECT_EQ(text.GetViewMenuIndex(), 24);
}

// Whatever its lines, a text prints at the measures of a view.
TEST_F(TextPrintTest, MeasuresAreTheViewDefaults) {
    TextObject text;
    const viewObject& view = text;
    text.SetText("abc\r\nabcdefg\r\nab");
    EXPECT_EQ(view.GetPrintWidth(), 300);
    EXPECT_EQ(view.GetPrintHeight(), 300);
    text.SetText("short\r\nthis line is far too wide\r\nx");
    EXPECT_EQ(view.GetPrintWidth(), 300);
}

TEST_F(TextPrintTest, FrozenCopyIsAFreeStandingText) {
    TextObject text;
    text.SetText("kept");
    viewObject* frozen = text.MakeFrozenCopy();
    ASSERT_NE(frozen, nullptr);
    EXPECT_STREQ(static_cast<TextObject*>(frozen)->Text(), "kept");
    delete frozen;
}

}  // namespace
