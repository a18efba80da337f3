// The message log: cutting long lines, enabling, and a fresh text each run.
#include "core/objects/message_log.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

// Drives MessageLog through Begin, AddMessage and End and compares the collected text exactly, CR
// LF included. Lines count only after Begin, and each Begin starts from an empty text. The pending
// error lives outside the log, so the fixture clears it before and after each test.
class MessageLogTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(MessageLogTest, LongLinesAreCutAtTheMaximum) {
    MessageLog log(nullptr, false, false);
    log.AddMessage(vstring("before Begin"));
    EXPECT_EQ(log.Length(), 0u);
    log.Begin(false);
    log.AddMessage(vstring(std::string(200, 'x').c_str()));
    // The second argument lowers the limit for this line: "abcdef" keeps 3 characters and gets "
    // ..." before its line end, just as 200 characters are cut to 128.
    log.AddMessage(vstring("abcdef"), 3);
    EXPECT_EQ(std::string(log.Text()), std::string(128, 'x') + " ...\r\nabc ...\r\n");
}

TEST_F(MessageLogTest, APendingErrorIsKeptAside) {
    MessageLog log(nullptr, false, false);
    log.Begin(false);
    SetError(kErrorNotDefined);
    log.AddMessage(vstring("still logged"));
    EXPECT_EQ(std::string(log.Text()), "still logged\r\n");
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
}

TEST_F(MessageLogTest, AShownLogCollectsItsLinesForEachRun) {
    int model = 0;
    MessageLog log(&model, true, false);
    log.Begin(true);
    log.AddMessage(vstring("step 1"));
    log.End();
    EXPECT_EQ(std::string(log.Text()), "step 1\r\n");
    EXPECT_EQ(log.Model(), &model);
    log.Begin(true);
    log.AddMessage(vstring("step 2"));
    log.End();
    EXPECT_EQ(std::string(log.Text()), "step 2\r\n");
}

}  // namespace
