// The text class descriptor and the print measures of text objects.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/text_object.h"
#include "core/objects/text_print_access.h"
#include "support/scoped_hook.h"

namespace {

class TextPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextPrintAccess access;
        access.TableCharWidth = [] { return 7; };
        access.PrintScale = [] { return 2.0; };
        // Ten units a character in the printer font.
        access.PrinterTextWidth = [](const char*, int n) { return 10 * n; };
        access.PrintableWidth = [] { return 100; };
        access.PrinterLineHeight = [] { return 12; };
        printing_.emplace(access);
    }
    void TearDown() override { printing_.reset(); }
    std::optional<ScopedHook<RegisterTextPrintAccess, GetTextPrintAccess>> printing_;
};

TEST_F(TextPrintTest, ClassCarriesTheTextViewWordAndExtension) {
    TextObject text;
    const ObjectClassInfo* info = text.GetClassInfo();
    EXPECT_STREQ(info->fileExtension, ".txt");
    int subCode = -5;
    EXPECT_EQ(LookupKeyword(info->keywords, "text", &subCode), 0);
    EXPECT_EQ(subCode, 0);
    EXPECT_EQ(text.GetViewMenuIndex(), 24);
}

TEST_F(TextPrintTest, MeasuresFollowTheLinesAndThePage) {
    TextObject text;
    text.SetText("abc\r\nabcdefg\r\nab");
    EXPECT_EQ(text.GetPrintWidth(), 70);
    EXPECT_EQ(text.GetPrintHeight(), 36);
    EXPECT_EQ(text.GetLayoutWidth(), 61 * 7 * 2);
    text.SetText("short\r\nthis line is far too wide\r\nx");
    EXPECT_EQ(text.GetPrintWidth(), 100);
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
