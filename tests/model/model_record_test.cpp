// The model record (type 35): its prefix of 226 + 77 n bytes, a model
// written and read back whole, the version gates of older files, the
// solve settings kept after the text, and damaged counts refused.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "model_fixture.h"

namespace {

class ModelRecordTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        MakeSeries("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    }
    std::vector<unsigned char> Written(Model& model, RecordHeader* header) {
        const std::string path = home_.Root() + "/model.wf1";
        workIOFile file;
        EXPECT_TRUE(file.CreateForWrite(path, 1, false));
        EXPECT_TRUE(WriteObjectRecord(&file, &model, header)) << ErrorCode();
        file.SetLastPage(true);
        EXPECT_TRUE(file.EndPage());
        EXPECT_TRUE(file.Finish(false));
        std::vector<unsigned char> bytes;
        FILE* in = std::fopen(path.c_str(), "rb");
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
        return bytes;
    }
    static std::unique_ptr<Model> Read(std::vector<unsigned char> bytes, const RecordHeader& header) {
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForReadFromBytes("model.wf1", std::move(bytes)));
        std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
        return std::unique_ptr<Model>(dynamic_cast<Model*>(built.release()));
    }
    static void SetVersion(std::vector<unsigned char>& bytes, int minor) {
        PutLE16(&bytes[34], 8);
        PutLE16(&bytes[36], minor);
    }
    // The prefix of the record in the file.
    static std::vector<unsigned char> Prefix(const std::vector<unsigned char>& bytes, const RecordHeader& header) {
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForReadFromBytes("model.wf1", bytes));
        std::vector<unsigned char> prefix;
        EXPECT_TRUE(LoadRecordBytes(&reading, header, 0, header.PrefixLength(), &prefix));
        return prefix;
    }

private:
    ScopedHome home_;
};

TEST_F(ModelRecordTest, ThreeScenariosGiveA457BytePrefixAndComeBackWhole) {
    Model model;
    model.SetText("y = x\r\n");
    model.scenarios.At(2)->overrides = "X";
    model.scenarios.At(2)->excludes = "Y(@NONE)";
    model.scenarios.At(2)->excludeWhereActuals = 1;
    model.scenarios.active = model.scenarios.At(2);
    model.options.tailProbability = 0.1;
    model.options.maxIterations = 77;
    model.options.startFromActuals = 0;
    model.options.bothDirections = 0;
    model.options.terminalCondition = 3;
    RecordHeader header;
    std::vector<unsigned char> bytes = Written(model, &header);
    EXPECT_EQ(header.type, 35);
    EXPECT_EQ(header.PrefixLength(), 457);
    const std::vector<unsigned char> prefix = Prefix(bytes, header);
    EXPECT_EQ(GetLE32(&prefix[2]), 7);        // the text's length
    EXPECT_EQ(GetLE16(&prefix[38]), 9);       // the count of tracking flags
    EXPECT_EQ(GetLE32(&prefix[60]), 77);      // maxIterations
    EXPECT_EQ(GetDoubleLE(&prefix[144]), 0.1);  // tailProbability
    EXPECT_EQ(GetLE16(&prefix[194]), 3);      // scenarios
    EXPECT_EQ(GetLE16(&prefix[196 + 72]), 2);     // Actuals: built-in
    EXPECT_EQ(GetLE16(&prefix[196 + 76 + 74]), 2);  // Baseline: still the alternate
    EXPECT_EQ(GetLE16(&prefix[196 + 152 + 74]), 1);  // Scenario 1: active
    EXPECT_EQ(prefix[226 + 3 * 76 + 2], 1);   // its exclude-where-actuals byte
    auto after = Read(bytes, header);
    ASSERT_NE(after, nullptr) << ErrorCode();
    EXPECT_STREQ(after->Text(), "y = x\r\n");
    ASSERT_EQ(after->scenarios.Count(), 3);
    EXPECT_EQ(after->scenarios.active, after->scenarios.At(2));
    EXPECT_EQ(after->scenarios.alternate, after->scenarios.At(1));
    EXPECT_EQ(after->scenarios.At(0)->builtIn, 1);
    EXPECT_EQ(after->scenarios.At(1)->aliasSuffix, "_0");
    EXPECT_EQ(after->scenarios.At(2)->overrides, "X");
    EXPECT_EQ(after->scenarios.At(2)->excludes, "Y(@NONE)");
    EXPECT_EQ(after->scenarios.At(2)->excludeWhereActuals, 1);
    EXPECT_EQ(after->options.maxIterations, 77);
    EXPECT_DOUBLE_EQ(after->options.tailProbability, 0.1);
    // Kept behind the text, where the plain layout ends.
    EXPECT_EQ(after->options.startFromActuals, 0);
    EXPECT_EQ(after->options.bothDirections, 0);
    EXPECT_EQ(after->options.terminalCondition, 3);
}

TEST_F(ModelRecordTest, VersionGates) {
    Model model;
    model.SetText("y = x\r\n");
    model.scenarios.FindOrCreate("Mine", "_9", false);
    model.options.tailProbability = 0.95;
    model.options.detailedMessages = 1;
    model.options.terminalCondition = 2;
    RecordHeader header;
    const std::vector<unsigned char> bytes = Written(model, &header);
    struct {
        int minor;
        int scenarios;
        double tail;
        int detailed;
        int terminal;
    } cases[] = {
        {433, 3, 0.05, 0, 0},   // no scenarios or options stored: the defaults
        {435, 4, 0.05, 0, 0},   // the stored 0.95 is a confidence level
        {436, 4, 0.95, 0, 0},
        {437, 4, 0.95, 1, 0},
        {551, 4, 0.95, 1, 2},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> copy = bytes;
        SetVersion(copy, c.minor);
        auto after = Read(copy, header);
        ASSERT_NE(after, nullptr) << c.minor << " " << ErrorCode();
        EXPECT_STREQ(after->Text(), "y = x\r\n") << c.minor;
        EXPECT_EQ(after->scenarios.Count(), c.scenarios) << c.minor;
        EXPECT_NEAR(after->options.tailProbability, c.tail, 1e-15) << c.minor;
        EXPECT_EQ(after->options.detailedMessages, c.detailed) << c.minor;
        EXPECT_EQ(after->options.terminalCondition, c.terminal) << c.minor;
    }
}

TEST_F(ModelRecordTest, OlderFilesHaveTheirKeywordLinesTakenOut) {
    Model model;
    model.SetText("@TRACE Y\r\ny = x\r\n\r\n@EXCLUDE Y\r\n");
    RecordHeader header;
    const std::vector<unsigned char> bytes = Written(model, &header);
    for (int minor : {432, 433}) {
        std::vector<unsigned char> copy = bytes;
        SetVersion(copy, minor);
        auto after = Read(copy, header);
        ASSERT_NE(after, nullptr) << minor << " " << ErrorCode();
        if (minor < 433) {
            EXPECT_STREQ(after->Text(), "y = x\r\n");
            EXPECT_EQ(after->options.tracedList, "Y");
            EXPECT_EQ(after->scenarios.active->excludes, "Y");
        } else {
            EXPECT_STREQ(after->Text(), "@TRACE Y\r\ny = x\r\n\r\n@EXCLUDE Y\r\n");
        }
    }
}

TEST_F(ModelRecordTest, ACompiledModelWritesItsRegeneratedText) {
    auto model = Compiled({"y = x", "@INNOV y 0.5"});
    ASSERT_TRUE(model->EnsureCompiled());
    // An edit of the entry list (as the equation view makes) is what the
    // record stores.
    model->entries[0]->equations[0]->innovationScale = 2;
    RecordHeader header;
    auto after = Read(Written(*model, &header), header);
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after->Text(), "y = x\r\n@INNOV Y  2\r\n");
}

TEST_F(ModelRecordTest, DamagedCountsAreRefused) {
    Model model;
    model.SetText("y = x\r\n");
    RecordHeader header;
    const std::vector<unsigned char> bytes = Written(model, &header);
    const int position = header.position;
    struct {
        int offset;
        int value;
        bool wide;
    } cases[] = {
        {2, 1000000, true},   // a text longer than the bulk
        {2, -5, true},
        {38, 30000, false},   // tracking flags beyond the prefix
        {194, 30000, false},  // scenarios beyond the prefix
        {194, -1, false},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> copy = bytes;
        if (c.wide) PutLE32(&copy[static_cast<size_t>(position + c.offset)], static_cast<uint32_t>(c.value));
        else PutLE16(&copy[static_cast<size_t>(position + c.offset)], c.value);
        ClearError();
        auto after = Read(copy, header);
        EXPECT_EQ(after, nullptr) << c.offset;
        EXPECT_TRUE(ErrorPending()) << c.offset;
        ClearError();
    }
}

// A damaged file whose model names itself as its own log record would be
// read level after level until the stack is gone: the nesting ends in an
// error instead.
TEST_F(ModelRecordTest, ARecordHoldingItselfEndsInAnError) {
    Model model;
    model.SetText("y = x\r\n");
    RecordHeader header;
    std::vector<unsigned char> bytes = Written(model, &header);
    // The log's header follows the version short and the text length.
    PutRecordHeader(&bytes[static_cast<size_t>(header.position + 6)], header);
    ClearError();
    auto after = Read(bytes, header);
    EXPECT_EQ(after, nullptr);
    EXPECT_TRUE(ErrorPending());
    ClearError();
}

}  // namespace
