// The memory report over a small address space of its own.
#include "core/memory/memory_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/memory/address_space.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/object_allocator.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"

namespace {

// Builds the memory report for small address spaces with known contents and compares single lines
// of its text. Lines cuts the text into lines; the first ones are then checked by position and
// later sections are found by their heading, with the details read at fixed distances below it.
// The last test captures what ShowMemoryReport prints and checks only its start and its line ends.
constexpr uint64_t MB = 1048576;

// Each line has to end in CR LF; text after the last pair is dropped. Blank lines are kept as
// empty strings, which the checks by position rely on.
std::vector<std::string> Lines(const TextObject& text) {
    std::vector<std::string> lines;
    // Building a std::string from a null pointer is undefined, so a missing text is treated as an
    // empty one.
    std::string all = text.Text() ? text.Text() : "";
    size_t start = 0;
    for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

TEST(MemoryReport, SummarisesOwnersAndListsBlocks) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    ASSERT_TRUE(space.Ready());
    MultiBlockListAllocator strings(space, "String", 65536, 4, 12288, 16);
    ASSERT_TRUE(strings.Start());
    void* cells[3];
    for (void*& cell : cells) {
        cell = strings.Allocate(100);
        ASSERT_NE(cell, nullptr);
    }
    ASSERT_EQ(ErrorCode(), 0);
    // The middle cell has neighbours in use on both sides, so it stays in the chain as a free
    // cell. Releasing the last one would lower the top, and the report would show two cells and
    // none free.
    strings.Free(cells[1]);

    TextObject text(4096);
    BuildMemoryReport(space, text);
    std::vector<std::string> lines = Lines(text);
    // Must stop the test when it fails, because the lines below are read by index without a
    // further check.
    ASSERT_GT(lines.size(), 30u);

    EXPECT_EQ(lines[0], "Total Address Space: \t" + std::to_string(space.BlockSpaceSize() / 1024) + "k");
    EXPECT_EQ(lines[1], "VMEM Block Space: \t" + std::to_string(space.BlockSpaceSize() / 1024) + "k");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[8], std::string(52, '='));
    EXPECT_EQ(lines[9], "Block Allocation");

    // The string block holds three cells of 112 bytes, one of them free.
    auto at = std::find(lines.begin(), lines.end(), "   String Allocation within 1 Blocks");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(at[1], "        Address Space: 64k,  Committed: 4k");
    EXPECT_EQ(at[3], "        Objects  -  Allocated: 3,  Used: 2,  Free: 1");

    // Room at the top: one entry per block, in address order.
    // The class's block table is a block of its own, listed first.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Block 0 : String (Block Array)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "        Block Arrays : 1"), lines.end());
    auto entry = std::find(lines.begin(), lines.end(), "Block 1 : String");
    ASSERT_NE(entry, lines.end());
    // Only the start of the line is compared, since the address after it can differ from run to
    // run.
    EXPECT_EQ(entry[1].rfind("        Location: ", 0), 0u);
    EXPECT_EQ(entry[2], "        Address Space: 64k, Committed 4k");
    EXPECT_EQ(entry[4], "        Objects - Allocated: 3,  Free: 1");
}

TEST(MemoryReport, ShowsTheObjectBlocksKeptForReuseAndTheirLimit) {
    AddressSpace space(std::vector<uint64_t>{64 * MB});
    OstrelObjectAllocator objects(space);
    ASSERT_TRUE(objects.Start());
    // The limit has to be set before the release, which is when the allocator decides whether to
    // keep the block.
    objects.SetKeepLimit(MB);
    objects.Free(objects.Allocate(300000));  // 300,016 bytes: 74 pages kept
    TextObject text(8192);
    BuildMemoryReport(space, text, &objects);
    std::vector<std::string> lines = Lines(text);
    // One block for each of the three size classes plus the kept one, which still counts although
    // it holds no object.
    auto at = std::find(lines.begin(), lines.end(), "   Object Allocation within 4 Blocks");
    ASSERT_NE(at, lines.end());
    // 74 pages of 4k make 296k, and the limit of 1 MB is shown as 1024k.
    EXPECT_EQ(at[4], "        Kept for Reuse: 1 Blocks, 296k,  Limit: 1024k");
    objects.SetKeepLimit(0);
}

TEST(MemoryReport, ShowPrintsTheTextWithoutCarriageReturns) {
    ::testing::internal::CaptureStdout();
    // The call takes no address space, so the sizes it prints are not known here and only the
    // first label and the line ends are compared.
    ShowMemoryReport();
    const std::string shown = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown.rfind("Total Address Space: \t", 0), 0u);
    EXPECT_EQ(shown.find('\r'), std::string::npos);
}

}  // namespace
