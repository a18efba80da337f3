// Running out of heap memory, with the whole runtime started: the "Out of
// memory" message is shown without taking heap memory, and a command or a
// statement that runs out fails with error 4 while the session goes on.
// The executable replaces the global allocation functions (see
// failing_heap_fixture.cpp) so that the heap can be made to fail.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "command/program/program_executor.h"
#include "command/program_runner.h"
#include "core/text/current_error.h"
#include "failing_heap.h"
#include "support/scoped_home.h"
#include "ui/shell/ostrel_startup.h"

namespace {

class OutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartOstrel(OstrelStartOptions{});
        ClearError();
    }
    void TearDown() override {
        FailingHeap::Stop();
        ExecuteCommandWindowLine(vstring("wfclose"));
        ClearError();
    }

    ScopedHome home_;
};

TEST_F(OutOfMemoryTest, TheMessageIsShownWithoutHeapMemory) {
    testing::internal::CaptureStderr();
    SetErrorWithChars(kErrorOutOfMemory, "M", "- Alloc failure");
    FailingHeap::Start();
    EXPECT_NO_THROW(ShowError());
    const int requests = FailingHeap::Requests();
    FailingHeap::Stop();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(shown, "M Out of memory - Alloc failure\n");
    EXPECT_FALSE(ErrorPending());
}

// A handler that finds the heap spent: from here until the test stops it,
// every request of the heap fails.
void RunOutOfMemory(CommandProcessor&) {
    FailingHeap::Start();
    throw std::bad_alloc();
}

FunctionValue RunOutOfMemoryInFunction(int, FunctionArguments&) {
    FailingHeap::Start();
    throw std::bad_alloc();
}

TEST_F(OutOfMemoryTest, ACommandOrStatementThatRunsOutFailsAndTheSessionGoesOn) {
    ExecuteCommandWindowLine(vstring("wfcreate u 10"));
    ASSERT_FALSE(ErrorPending());
    const CommandHandler sort = RegisterCommandHandler(kHandlerSort, RunOutOfMemory);
    // @RUNPATH stands for any function of a statement that runs out.
    RegisterFunctionBody(kFunctionRunpath, 0, 0, RunOutOfMemoryInFunction);
    const char* lines[] = {"sort x", "%p = @runpath"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(ExecuteCommandWindowLine(vstring(line)));
        FailingHeap::Stop();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of memory\n");
        EXPECT_FALSE(ErrorPending());
    }
    RegisterCommandHandler(kHandlerSort, sort);
    StartCommand();  // puts @RUNPATH back
    // The next line runs as usual.
    ExecuteCommandWindowLine(vstring("scalar after = 2"));
    EXPECT_FALSE(ErrorPending());
    ExecuteCommandWindowLine(vstring("scalar check = after * 2"));
    EXPECT_FALSE(ErrorPending());
}

// Runs the program, the heap limited by the budget (or failing from where
// the program makes it fail, without one); the heap serves again before a
// failure is reported. The run's status, or -1 when an exception left it.
int RunProgramWithin(const std::string& program, std::size_t budget = 0) {
    if (budget) FailingHeap::StartBudget(budget);
    int status = -1;
    try {
        status = RunProgramText("test.prg", program);
    } catch (...) {
        FailingHeap::Stop();
        ADD_FAILURE() << "an exception left the program run";
        return -1;
    }
    FailingHeap::Stop();
    return status;
}

// A statement that fails and leaves no heap memory behind it: the
// description of the failed line, which takes memory, cannot be built.
FunctionValue FailWithoutMemoryInFunction(int, FunctionArguments&) {
    SetError(kErrorSyntax);
    FailingHeap::Start();
    return {};
}

TEST_F(OutOfMemoryTest, AFailedLineThatLeftNoMemoryShowsOutOfMemory) {
    ExecuteCommandWindowLine(vstring("wfcreate u 10"));
    ASSERT_FALSE(ErrorPending());
    RegisterFunctionBody(kFunctionRunpath, 0, 0, FailWithoutMemoryInFunction);
    testing::internal::CaptureStderr();
    const int status = RunProgramWithin("%p = @runpath + \"x\"\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of memory\n");
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(ErrorPending());
    StartCommand();  // puts @RUNPATH back
    ExecuteCommandWindowLine(vstring("scalar after = 2"));
    EXPECT_FALSE(ErrorPending());
}

// A program of many lines, each a statement; the first line stops it, so
// that only reading it into its records takes memory.
std::string StoppedProgramOfLines(int lines) {
    std::string text = "stop\n";
    for (int line = 1; line < lines; ++line) text += "!x = !x + 1\n";
    return text;
}

// A program is read into a record for each line before anything runs: one
// too long for the memory left fails with "Out of memory", runs nothing,
// and the session goes on; one that fits needs little heap a line (its
// record, and its share of the text and of the copy being read; records
// that doubled as they grew took some 800 bytes a line).
TEST_F(OutOfMemoryTest, AProgramTooLongForTheMemoryLeftFailsAndTheSessionGoesOn) {
    constexpr int kLines = 100000;
    const std::string program = StoppedProgramOfLines(kLines);
    testing::internal::CaptureStderr();
    // Room for the text and its copies, not for the records.
    int status = RunProgramWithin(program, kLines * 50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of memory\n");
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(ErrorPending());
    ExecuteCommandWindowLine(vstring("wfcreate u 10"));
    EXPECT_FALSE(ErrorPending());

    testing::internal::CaptureStderr();
    status = RunProgramWithin(program, std::size_t{1} << 30);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(status, 0);
    EXPECT_LT(FailingHeap::PeakBytes(), std::size_t{160} * kLines)
        << FailingHeap::PeakBytes() / kLines << " bytes a line";
}

}  // namespace
