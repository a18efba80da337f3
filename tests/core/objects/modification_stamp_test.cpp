// Modification stamps: ordering within one second and the wrap of the
// sequence counter.
#include "core/objects/modification_stamp.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// A clock that shows 1000 for a given number of readings and then 1001.
int readingsBeforeTick = 0;
// Each reading uses up one count, so a test can see from what is left how often the clock was
// read. Once the count is 0 the clock stays at 1001, which lets a loop that waits for the next
// second end.
uint32_t TickingClock() {
    if (readingsBeforeTick > 0) {
        --readingsBeforeTick;
        return 1000;
    }
    return 1001;
}

// Time stands still here, so two stamps can differ only in their sequence.
uint32_t StoppedClock() { return 5000; }

class ModificationStampTest : public ::testing::Test {
protected:
    // The sequence counter outlives a test. It is saved here and put back in TearDown, so that the
    // test which moves it close to its limit does not affect later ones.
    void SetUp() override { savedSequence_ = ModificationSequence(); }
    void TearDown() override {
        SetUnixTimeSource(nullptr);
        SetModificationSequence(savedSequence_);
    }

private:
    uint32_t savedSequence_ = 0;
};

TEST_F(ModificationStampTest, StampsInOneSecondDifferBySequence) {
    SetUnixTimeSource(StoppedClock);
    ModificationStamp first, second;
    SetModificationStamp(first);
    SetModificationStamp(second);
    EXPECT_EQ(first.time, 5000u);
    EXPECT_EQ(second.time, 5000u);
    EXPECT_EQ(second.sequence, first.sequence + 1);
    EXPECT_TRUE(IsNewerStamp(second, first));
    EXPECT_FALSE(IsNewerStamp(first, second));
    EXPECT_FALSE(IsNewerStamp(first, first));
}

TEST_F(ModificationStampTest, NewerComparesTimeFirstThenSequence) {
    struct Case {
        ModificationStamp a, b;
        bool newer;
    };
    // Time decides before the sequence: {11, 0} is newer than {10, 99}. The last row holds that
    // equal stamps are not newer than each other.
    const Case cases[] = {
        {{11, 0}, {10, 99}, true},
        {{10, 99}, {11, 0}, false},
        {{10, 5}, {10, 4}, true},
        {{10, 4}, {10, 4}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerStamp(c.a, c.b), c.newer) << c.a.time << "," << c.a.sequence << " vs " << c.b.time << ","
                                                   << c.b.sequence;
}

TEST_F(ModificationStampTest, CounterAtTheLimitWaitsForTheNextSecondAndRestartsAtZero) {
    SetUnixTimeSource(TickingClock);
    readingsBeforeTick = 5;  // the stamp and some waiting still see second 1000
    // Two below the limit, the first stamp still gets a sequence in second 1000, and the second
    // stamp is the one that meets the limit.
    SetModificationSequence(kSequenceWrapLimit - 2);
    ModificationStamp beforeLimit;
    SetModificationStamp(beforeLimit);
    EXPECT_EQ(beforeLimit.time, 1000u);
    EXPECT_EQ(beforeLimit.sequence, 4294967279u);

    ModificationStamp atLimit;
    SetModificationStamp(atLimit);
    EXPECT_EQ(atLimit.time, 1001u);
    EXPECT_EQ(atLimit.sequence, 0u);
    EXPECT_EQ(readingsBeforeTick, 0);  // it kept reading until the second changed
    // The sequence fell from 4294967279 to 0, so only the later second keeps the order right. That
    // is why the restart has to wait for it.
    EXPECT_TRUE(IsNewerStamp(atLimit, beforeLimit));

    ModificationStamp next;
    SetModificationStamp(next);
    EXPECT_EQ(next.time, 1001u);
    EXPECT_EQ(next.sequence, 1u);
}

TEST_F(ModificationStampTest, SystemClockGivesSecondsSince1970) {
    // Reading the clock on both sides allows for a second that changes between the calls.
    uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    uint32_t now = CurrentUnixTime();
    uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
