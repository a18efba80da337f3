// The option-list operations that command implementations read their
// options with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/option_lists.h"

namespace {

// Every list has this many items. A shorter initializer leaves empty strings at the end, which the
// functions have to pass over.
constexpr int kCount = 6;

struct Options {
    vstring items[kCount];
    // Takes at most kCount texts, as the index is not checked against the array.
    explicit Options(std::vector<const char*> texts) {
        for (size_t index = 0; index < texts.size(); ++index) items[index] = texts[index];
    }
};

// An option with a value does not count as present under its bare name: "Q" gives 0 but has the
// value " 10 ", with the quotes gone and the blanks kept. Names match in either case.
TEST(OptionListsTest, FindsOptionsAndValues) {
    Options list({"D", "", "Q=\" 10 \"", "m=5", "-B", "ARMA=CLS"});
    struct Case {
        const char* name;
        int present;
        const char* value;
    } cases[] = {
        {"d", 1, ""}, {"Q", 0, " 10 "}, {"M", 0, "5"}, {"ARMA", 0, "CLS"}, {"X", 0, ""}, {"-b", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.present, IsOptionInList(c.name, list.items, kCount)) << c.name;
        EXPECT_STREQ(c.value, GetOptionValueInList(c.name, list.items, kCount).c_str()) << c.name;
    }
    // A null list holds no options, whatever count comes with it.
    EXPECT_EQ(0, IsOptionInList("D", nullptr, kCount));
}

TEST(OptionListsTest, LetterOptions) {
    Options list({"", "+-B", "Q= 3 ", "m=5", "arma"});
    EXPECT_EQ(1, HasLetterOptionInList('a', list.items, kCount));
    EXPECT_EQ(0, HasLetterOptionInList('Z', list.items, kCount));
    EXPECT_STREQ("3", GetLetterOptionValueInList('Q', list.items, kCount).c_str());
    // The letter is compared as given.
    EXPECT_STREQ("", GetLetterOptionValueInList('M', list.items, kCount).c_str());
    // The signs before the letter are read with it: "+-B" gives -1, an unsigned "Q= 3 " gives 1,
    // and 0 means that the letter is absent.
    EXPECT_EQ(-1, GetSignedLetterOption('B', list.items, kCount));
    EXPECT_EQ(1, GetSignedLetterOption('Q', list.items, kCount));
    EXPECT_EQ(0, GetSignedLetterOption('Z', list.items, kCount));
}

TEST(OptionListsTest, RemoveShiftsTheRestForward) {
    Options list({"A", "B=1", "C", "b=2", "D"});
    // Only the name before "=" decides, in either case, so "B=9" removes both "B=1" and "b=2". The
    // result is still 1, so it is no count.
    EXPECT_EQ(1, RemoveOptionFromList("B=9", list.items, kCount));
    std::vector<std::string> left;
    for (const vstring& item : list.items) left.push_back(item.c_str());
    EXPECT_EQ((std::vector<std::string>{"A", "C", "D", "", "", ""}), left);
    EXPECT_EQ(0, RemoveOptionFromList("Z", list.items, kCount));
}

}  // namespace
