// Work shared among threads: every item is done once whatever the count of
// threads, and a failure of any item reaches the caller after all are done.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "core/threads/share_out.h"

namespace {

TEST(ShareOut, EveryItemIsDoneOnceAndAFailureReachesTheCaller) {
    const struct {
        size_t items, threads;
    } kCases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 4}, {1000, 1}};
    for (const auto& c : kCases) {
        std::vector<std::atomic<int>> done(c.items);
        ShareOut(c.items, c.threads, [&](size_t k) { ++done[k]; });
        for (size_t k = 0; k < c.items; ++k) EXPECT_EQ(done[k].load(), 1) << c.items << " items, item " << k;
    }
    EXPECT_THROW(ShareOut(100, 4,
                          [](size_t k) {
                              if (k == 7) throw std::runtime_error("item 7");
                          }),
                 std::runtime_error);
    EXPECT_GE(UsableCores(), 1);
}

}  // namespace
