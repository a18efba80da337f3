// The pool record (types 38 and 64): a pool written and read back, the
// records of older versions (written here field by field in their own
// layouts), the legacy conversion, damaged counts and a pool of 1,000
// cross-sections.
#include <string>
#include <vector>

#include "pool_fixture.h"

namespace {

// A pool written in the record layout of an older version: the fields
// that version did not have are left out, as its files lack them.
class OldLayoutPool : public Pool {
public:
    explicit OldLayoutPool(int minor) : minor_(minor) {}
    int Write(diskBuffer* stream, void*) override {
        const int version = 800000 + minor_;
        workIOFile* file = stream->File();
        diskBuffer equationSink(diskBuffer::Sink{}, file);
        Equation::Write(&equationSink, nullptr);
        diskBuffer record(file, kPoolRecord, PoolPrefixBytes(static_cast<int>(groups.size())));
        record.AppendRecordRef(equationSink.written);
        record.AppendStringRecord(identifierText);
        record.AppendShort(static_cast<int16_t>(effectsCase));
        record.AppendShort(static_cast<int16_t>(weightingType));
        if (version > 800014) record.AppendStringRecord(seriesListText);
        if (version > 800019) {
            record.AppendShort(static_cast<int16_t>(sampleCount));
            record.AppendShort(static_cast<int16_t>(balanced));
        }
        if (version >= 800435) record.AppendStringRecord(estimationIdentifierText);
        if (version >= 800458) {
            record.AppendShort(static_cast<int16_t>(groups.size()));
            for (const PoolGroupDef& group : groups) record.AppendStringRecord(group.name + " " + group.members);
            record.AppendRecordRef(RecordHeader());
        }
        return record.Flush(&stream->written, nullptr, 0);
    }

private:
    int minor_;
};

void Fill(Pool& pool) {
    pool.identifierText = "US JP UK";
    pool.estimationIdentifierText = "US UK";
    pool.seriesListText = "x? y?";
    pool.specification = "Y? X?";
    pool.sampleCount = 17;
    pool.balanced = 1;
    pool.weightingType = 3;
    pool.effectsCase = 7;
    pool.SetGroup("G1", "US JP");
    pool.SetGroup("ASIA", "JP");
}

TEST_F(PoolTest, APoolWrittenAndReadBackKeepsEverything) {
    Pool pool;
    Fill(pool);
    RecordHeader header;
    auto after = Read(Written(pool, &header), header);
    ASSERT_NE(after, nullptr) << ErrorCode();
    EXPECT_EQ(header.type, kPoolRecord);
    EXPECT_EQ(header.PrefixLength(), PoolPrefixBytes(2));
    EXPECT_EQ(after->GetTypeCode(), 12);
    EXPECT_EQ(after->identifierText, "US JP UK");
    EXPECT_EQ(after->estimationIdentifierText, "US UK");
    EXPECT_EQ(after->seriesListText, "x? y?");
    EXPECT_EQ(after->specification, "Y? X?");
    EXPECT_EQ(after->sampleCount, 17);
    EXPECT_EQ(after->balanced, 1);
    EXPECT_EQ(after->weightingType, 3);
    EXPECT_EQ(after->effectsCase, 7);
    ASSERT_EQ(after->Groups().size(), 2u);
    EXPECT_EQ(after->Groups()[0].name, "G1");
    EXPECT_EQ(after->Groups()[0].members, "US JP");
    EXPECT_EQ(after->Groups()[1].name, "ASIA");
    EXPECT_EQ(after->Groups()[1].members, "JP");
    EXPECT_EQ(after->optionFormatStamp, 6000);
}

// The gates: before 800020 the sample count is unknown (-1) and the flag
// 0; before 800435 the estimation identifiers are the identifiers; before
// 800458 there are no groups and the pool goes through the legacy
// conversion (every file before 800475 also gives the equation part the
// old option stamp, so those pools are legacy pools).
TEST_F(PoolTest, OlderRecordsDefaultWhatTheirVersionLacks) {
    const struct {
        int minor;
        int sampleCount;
        const char* estimationIdentifiers;
        size_t groups;
    } cases[] = {
        {14, -1, "US JP UK", 0},  {19, -1, "US JP UK", 0}, {20, 17, "US JP UK", 0},
        {434, 17, "US JP UK", 0}, {435, 17, "US UK", 0},   {457, 17, "US UK", 0},
        {458, 17, "US UK", 2},    {551, 17, "US UK", 2},
    };
    for (const auto& c : cases) {
        OldLayoutPool pool(c.minor);
        Fill(pool);
        // Effects code 0: the legacy conversion changes nothing it reads.
        pool.effectsCase = 0;
        pool.weightingType = 0;
        RecordHeader header;
        std::vector<unsigned char> bytes = Written(pool, &header);
        PatchVersion(bytes, c.minor);
        auto after = Read(bytes, header);
        ASSERT_NE(after, nullptr) << c.minor << " " << ErrorCode();
        EXPECT_EQ(after->sampleCount, c.sampleCount) << c.minor;
        EXPECT_EQ(after->balanced, c.sampleCount == -1 ? 0 : 1) << c.minor;
        EXPECT_EQ(after->estimationIdentifierText, c.estimationIdentifiers) << c.minor;
        EXPECT_EQ(after->Groups().size(), c.groups) << c.minor;
        EXPECT_EQ(after->seriesListText, c.minor > 14 ? "x? y?" : "") << c.minor;
    }
}

// Legacy effects codes: 1 a common constant (C second word, no option),
// 2 fixed effects (CX=F, case 1), 3 random effects (CX=R, case 2); the
// weighting word's bit 0 is cross-section weights and bit 4 simultaneous
// iteration, ahead of the M and C options found and B.
TEST_F(PoolTest, TheLegacyConversionRewritesSpecificationAndOptions) {
    const struct {
        int effects, weighting;
        const char* specification;
        const char* expected;
        int effectsCase, weightingType;
        std::vector<std::string> options;
    } cases[] = {
        {1, 0, "Y? X?", "Y? C X?", 0, 0, {"M=100", "C=0.001", "B"}},
        {2, 0, "Y? X? C @ Z?", "Y? C X? @ Z?", 1, 0, {"M=100", "C=0.001", "B", "CX=F"}},
        {3, 17, "Y?", "Y? C", 2, 1, {"ITER=SIM", "M=100", "C=0.001", "B", "CX=R"}},
        {0, 2, "Y? X?", "Y? X?", 0, 2, {"M=100", "C=0.001", "B"}},
    };
    for (const auto& c : cases) {
        OldLayoutPool pool(457);
        Fill(pool);
        pool.specification = c.specification;
        pool.effectsCase = c.effects;
        pool.weightingType = c.weighting;
        pool.options.items[0] = "B";
        pool.options.items[1] = "M=100";
        pool.options.items[2] = "C=0.001";
        RecordHeader header;
        std::vector<unsigned char> bytes = Written(pool, &header);
        PatchVersion(bytes, 457);
        auto after = Read(bytes, header);
        ASSERT_NE(after, nullptr) << c.specification << " " << ErrorCode();
        EXPECT_EQ(after->specification, c.expected);
        EXPECT_EQ(after->effectsCase, c.effectsCase) << c.specification;
        EXPECT_EQ(after->weightingType, c.weightingType) << c.specification;
        for (size_t i = 0; i < c.options.size(); ++i) EXPECT_EQ(after->options.items[i], c.options[i]) << c.specification << i;
        EXPECT_EQ(after->legacyEffectsCode, c.effects);
        EXPECT_EQ(after->legacySpecification, c.specification);
        EXPECT_LT(after->optionFormatStamp, Pool::kLegacyFormatLimit);
        // Written again, a legacy pool goes as record 38 in its old form and
        // reads back to the same conversion.
        RecordHeader again;
        auto twice = Read(Written(*after, &again), again);
        ASSERT_NE(twice, nullptr) << ErrorCode();
        EXPECT_EQ(again.type, kPoolRecordLegacy);
        EXPECT_EQ(twice->specification, c.expected);
        EXPECT_EQ(twice->effectsCase, c.effectsCase);
        EXPECT_EQ(after->specification, c.expected) << "the writer puts the current form back";
    }
}

// A sample count beyond 16 bits would come back wrapped; it is stored as
// the unknown count instead.
TEST_F(PoolTest, SampleCountsPast16BitsReadBackUnknown) {
    const struct {
        int written, read;
    } cases[] = {{32767, 32767}, {-1, -1}, {40000, -1}, {0, 0}};
    for (const auto& c : cases) {
        Pool pool("US");
        pool.sampleCount = c.written;
        RecordHeader header;
        auto after = Read(Written(pool, &header), header);
        ASSERT_NE(after, nullptr) << ErrorCode();
        EXPECT_EQ(after->sampleCount, c.read) << c.written;
    }
}

// The group count is bounded by what the prefix can hold.
TEST_F(PoolTest, ADamagedGroupCountIsRefused) {
    Pool pool("US JP");
    pool.SetGroup("G1", "US");
    RecordHeader header;
    std::vector<unsigned char> bytes = Written(pool, &header);
    // The group count follows five 18-byte references and four shorts.
    const size_t at = static_cast<size_t>(header.position) + 18 * 4 + 2 * 4;
    for (int damaged : {-3, 20000}) {
        std::vector<unsigned char> patched = bytes;
        PutLE16(&patched[at], damaged);
        auto after = Read(patched, header);
        EXPECT_EQ(after, nullptr);
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << damaged;
        ClearError();
    }
}

TEST_F(PoolTest, AThousandCrossSectionsAndGroupsRoundTrip) {
    std::string identifiers;
    Pool pool;
    for (int i = 0; i < 1000; ++i) {
        identifiers += "C" + std::to_string(i) + " ";
        pool.SetGroup("G" + std::to_string(i), "C" + std::to_string(i));
    }
    pool.identifierText = identifiers;
    RecordHeader header;
    auto after = Read(Written(pool, &header), header);
    ASSERT_NE(after, nullptr) << ErrorCode();
    EXPECT_EQ(after->CrossSectionCount(), 1000);
    ASSERT_EQ(after->Groups().size(), 1000u);
    EXPECT_EQ(after->Groups()[999].name, "G999");
    EXPECT_EQ(after->IsInGroup(after->FindGroup("G998"), "C998"), 1);
}

}  // namespace
