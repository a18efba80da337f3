// The event queue's source: run only when the queue is empty, and what it
// posts is taken at once, an interrupt noted there first.
#include <gtest/gtest.h>

#include <vector>

#include "platform/event_queue.h"

namespace {

using platform::Event;

int sourceRuns = 0;
std::vector<Event> toPost;
bool interruptInSource = false;

void Source() {
    ++sourceRuns;
    for (const Event& event : toPost) platform::PostEvent(event);
    toPost.clear();
    if (interruptInSource) platform::NoteInterrupt();
    interruptInSource = false;
}

class EventSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Event drained;
        while (platform::TakeEvent(&drained)) {
        }
        sourceRuns = 0;
        platform::SetEventSource(Source);
    }
    void TearDown() override { platform::SetEventSource(nullptr); }
};

TEST_F(EventSourceTest, RunsOnlyWhenTheQueueIsEmpty) {
    struct Case {
        const char* name;
        std::vector<Event> queued;
        std::vector<Event> posted;
        bool interrupt;
        unsigned firstMessage;
        unsigned long firstKey;
        int runsForFirst;
    } cases[] = {
        {"queued first, source not run", {{0x0F, 0, 0}}, {{0x100, 0x70, 0}}, false, 0x0F, 0, 0},
        {"empty queue: what the source posts", {}, {{0x100, 0x70, 0}}, false, 0x100, 0x70, 1},
        {"an interrupt noted in the source is Esc", {}, {}, true, 0x100, 0x1B, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Event& event : c.queued) platform::PostEvent(event);
        toPost = c.posted;
        interruptInSource = c.interrupt;
        Event taken;
        ASSERT_TRUE(platform::TakeEvent(&taken));
        EXPECT_EQ(taken.message, c.firstMessage);
        EXPECT_EQ(taken.wParam, c.firstKey);
        EXPECT_EQ(sourceRuns, c.runsForFirst);
    }
    // With nothing anywhere the source runs once and the answer is no.
    SetUp();
    Event none;
    EXPECT_FALSE(platform::TakeEvent(&none));
    EXPECT_EQ(sourceRuns, 1);
    // Without a source nothing runs.
    platform::SetEventSource(nullptr);
    EXPECT_FALSE(platform::TakeEvent(&none));
    EXPECT_EQ(sourceRuns, 1);
}

}  // namespace
