// The step history of a stepwise search and its record.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/stepwise_search_spec.h"
#include "support/scoped_home.h"

namespace {

class StepwiseSearchSpecTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return home_.Root() + "/" + name; }

private:
    ScopedHome home_;
};

// Record 105 field by field: the method byte, the step capacity, the search
// names as a string record and the five arrays as records of type 63 (a
// 2-byte element size and a 4-byte count, the elements as the bulk); the
// combinatorial search keeps no t-statistics or R-squared arrays.
TEST_F(StepwiseSearchSpecTest, TheSearchRecordLayout) {
    StepwiseSearchSpec spec(kStepwiseComb, 1);
    spec.searchNames = "X1 X2 ";
    spec.direction = {0};
    spec.variable = {3};
    const std::string path = PathOf("spec.wf1");
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(path, 1, false));
    const RecordHeader header = WriteStepwiseSearchSpec(&file, spec);
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));
    EXPECT_EQ(header.type, 105);
    EXPECT_EQ(header.PrefixLength(), 111);

    workIOFile reading;
    ASSERT_TRUE(reading.OpenForRead(path));
    std::vector<unsigned char> prefix;
    ASSERT_TRUE(LoadRecordBytes(&reading, header, 0, header.PrefixLength(), &prefix));
    EXPECT_EQ(prefix[0], kStepwiseComb);
    EXPECT_EQ(GetLE16(&prefix[1]), 1);
    EXPECT_EQ(ReadStringRecordText(&reading, GetRecordHeader(&prefix[3])), "X1 X2 ");
    const RecordHeader direction = GetRecordHeader(&prefix[21]), variable = GetRecordHeader(&prefix[39]);
    EXPECT_EQ(direction.type, 63);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(LoadRecordBytes(&reading, variable, 0, variable.total, &bytes));
    EXPECT_EQ(GetLE16(&bytes[0]), 4);
    EXPECT_EQ(GetLE32(&bytes[2]), 1);
    EXPECT_EQ(GetLE32(&bytes[6]), 3);
    for (int offset : {57, 75, 93}) EXPECT_TRUE(GetRecordHeader(&prefix[offset]).IsEmpty()) << offset;

    std::unique_ptr<StepwiseSearchSpec> back(ReadStepwiseSearchSpec(&reading, header));
    ASSERT_TRUE(back) << ErrorCode();
    EXPECT_EQ(back->method, kStepwiseComb);
    EXPECT_EQ(back->variable, (std::vector<int>{3}));
    EXPECT_FALSE(back->hasR2);
    EXPECT_FALSE(back->hasTStatistics);
}

}  // namespace
