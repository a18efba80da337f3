// The string list handle: adding, removing, resizing and loading lines.
#include "core/lists/string_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

// Exercises a string list handle together with the pending error state that its calls consult.
// Tests change the one list, then compare its whole content through Joined. Where a test sets an
// error on purpose, the calls that follow must leave the list as it was, and the error is cleared
// before the next step. Setup and teardown clear the error too, so none leaks into another test.
class StringListTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override {
        list_.Delete();
        ClearError();
        if (!path_.empty()) std::remove(path_.c_str());
    }
    // mkstemp writes the final name over the X's, so the template has to be a writable array. Call
    // this once per test: path_ keeps one name, and teardown removes only that file.
    std::string WriteFile(const char* contents) {
        char name[] = "/tmp/ostrel_lines_XXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        ssize_t written = write(fd, contents, std::char_traits<char>::length(contents));
        EXPECT_GE(written, 0);
        close(fd);
        path_ = name;
        return path_;
    }
    // The bar after every line makes empty lines countable: A, C and two empty lines give
    // "A|C|||", while an empty list gives "".
    std::string Joined() const {
        std::string text;
        for (int index = 0; index < list_.Count(); ++index) text += std::string(list_.Get(index).c_str()) + "|";
        return text;
    }

    StringList list_;
    std::string path_;
};

TEST_F(StringListTest, AddRemoveAndResize) {
    EXPECT_TRUE(list_.IsNull());
    EXPECT_EQ(list_.Add("A"), 0);
    EXPECT_EQ(list_.Add("B"), 1);
    EXPECT_EQ(list_.Add("C"), 2);
    list_.RemoveAt(1);
    list_.RemoveAt(5);  // out of range: nothing
    EXPECT_EQ(Joined(), "A|C|");
    list_.Resize(4);
    EXPECT_EQ(Joined(), "A|C|||");
    list_.Resize(1);
    EXPECT_EQ(Joined(), "A|");
    SetError(kErrorSyntax);
    EXPECT_EQ(list_.Add("D"), -1);
    list_.RemoveAt(0);  // nothing while an error is pending
    ClearError();
    EXPECT_EQ(Joined(), "A|");
    list_.Delete();
    EXPECT_TRUE(list_.IsNull());
}

TEST_F(StringListTest, NoListIsMadeWhileAnErrorIsPending) {
    SetError(kErrorSyntax);
    list_.MakeSized(3);
    EXPECT_TRUE(list_.IsNull());
    ClearError();
    list_.MakeSized(3);
    EXPECT_EQ(Joined(), "|||");
}

TEST_F(StringListTest, LoadingKeepsTrimmedNonEmptyLines) {
    std::string path = WriteFile("A\r\n\r\n  B  \nC");
    // The result 1 means success and is not a line count, since three lines are kept.
    EXPECT_EQ(list_.LoadFromFile(path.c_str(), false), 1);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(Joined(), "A|B|C|");
}

TEST_F(StringListTest, MissingFileGivesAnEmptyListAndAnErrorOnlyWhenAsked) {
    EXPECT_EQ(list_.LoadFromFile("/nonexistent/lines.txt", false), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(list_.Count(), 0);
    EXPECT_EQ(list_.LoadFromFile("/nonexistent/lines.txt", true), 0);
    EXPECT_EQ(ErrorCode(), kErrorFileNotFound);
}

TEST_F(StringListTest, ReadFailureIsReportedAndLeavesNoPartialList) {
    list_.Add("before");
    // A directory opens for reading but every read of it fails.
    EXPECT_EQ(list_.LoadFromFile("/tmp", false), 0);
    // Passing false silences a missing file only; a failed read still sets the error.
    EXPECT_EQ(ErrorCode(), kErrorFileRead);
    EXPECT_STREQ(CurrentError().detail.c_str(), "/tmp");
    EXPECT_EQ(Joined(), "before|");
}

}  // namespace
