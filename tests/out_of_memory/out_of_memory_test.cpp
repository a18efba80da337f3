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

}  // namespace
