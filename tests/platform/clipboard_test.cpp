// The in-process clipboard: named items found without regard to case, the
// locale item beside the text, and a store held open by another owner.
#include <gtest/gtest.h>

#include "platform/clipboard.h"

namespace {

TEST(ClipboardStore, NamedItemsAndTheLocaleGoWithTheTextTheyWereAddedTo) {
    platform::HoldClipboardOpen("");
    ASSERT_TRUE(platform::SetClipboardText("a\tb\r\n"));
    ASSERT_TRUE(platform::AddClipboardNamedFormat("Rich Text Format", "{\\rtf1 x}"));
    ASSERT_TRUE(platform::AddClipboardNamedFormat("Csv", "a,b\r\n"));
    ASSERT_TRUE(platform::AddClipboardLocale(2048));
    for (const char* name : {"Rich Text Format", "RICH TEXT FORMAT", "rich text format"})
        EXPECT_EQ(platform::GetClipboardNamedFormat(name), "{\\rtf1 x}") << name;
    EXPECT_TRUE(platform::ClipboardHasNamedFormat("CSV"));
    EXPECT_FALSE(platform::ClipboardHasNamedFormat("HTML Format"));
    EXPECT_FALSE(platform::ClipboardHasNamedFormat("Rich Text Forma"));
    EXPECT_EQ(platform::GetClipboardLocale(), 2048u);
    EXPECT_TRUE(platform::ClipboardHasText());
    EXPECT_EQ(platform::GetClipboardText(), "a\tb\r\n");

    // A new content drops the items of the old one.
    ASSERT_TRUE(platform::SetClipboardText("new"));
    EXPECT_FALSE(platform::ClipboardHasNamedFormat("csv"));
    EXPECT_EQ(platform::GetClipboardLocale(), 0u);

    platform::HoldClipboardOpen("another program");
    EXPECT_FALSE(platform::SetClipboardText("refused"));
    EXPECT_FALSE(platform::AddClipboardLocale(2048));
    EXPECT_EQ(platform::GetClipboardText(), "new");
    platform::HoldClipboardOpen("");
    ASSERT_TRUE(platform::EmptyClipboard());
    EXPECT_FALSE(platform::ClipboardHasText());
}

}  // namespace
