// The effects estimates of panel equations: records 73, 76 and 77 written
// and read back whole, the weights dropped past 51,200 bytes, damaged
// counts refused as error 502, and the effects looked up and applied by
// identifier with error 1737.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "estimation/panel/effects_estimates.h"
#include "expr/expr_startup.h"
#include "output/table/dense_table.h"
#include "support/object_record_bytes.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// The tests build effects specs and panel estimates from one small page of six observations, write
// them to a record file and read them back, or apply them to a series on the page. SetUp fills the
// page with FIRM, YEAR and NAME, and FirmSpec and SurEstimates turn these into objects with known
// values. Written returns the file's bytes and fills in the header, which Read needs to rebuild
// the object, so a test can alter the bytes between the two calls. The lookup and apply tests skip
// the file and work on specs in memory.
constexpr int kRows = 6;

class EffectsEstimatesTest : public ::testing::Test {
protected:
    // The registrations come before the page is made and filled. The assertion after
    // CreateUndatedPage ends SetUp early on an error, before any series is built for the page.
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterRecordHooks();
        RegisterEffectsEstimatesRecords();
        CreateUndatedPage(nullptr, kRows, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        // Three firms by name and number, two of them in two years.
        const double firm[kRows] = {1, 1, 2, 2, 3, NA};
        // The years alternate within the firms, so period and cross-section effects can be told
        // apart in a sum. Observation 5 has a year but no firm number, which gives the tests a
        // half-missing row.
        const double year[kRows] = {1990, 1991, 1990, 1991, 1990, 1991};
        const char* const names[kRows] = {"ALPHA", "ALPHA", "BETA", "BETA", "GAMMA", "BETAVERYLONGNAME"};
        Add("FIRM", firm);
        Add("YEAR", year);
        auto* name = new seriesAlpha(8, "NAME", 1, 1);
        for (int i = 0; i < kRows; ++i) name->SetText(i, names[i], 1);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    // Workbooks are deleted from the last index down until none is open. The current workfile is
    // cleared afterwards, so the next test does not start with a pointer to a deleted one.
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    // The cast yields null when the name is absent or belongs to something other than a series.
    // Alpha series pass it too, so NAME can stand in an identifier list beside FIRM.
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }
    // The new series is not freed here; later calls to Series look it up on the page by name.
    static void Add(const char* name, const double* values) {
        auto* s = new series(name, 1, 1, kSeriesStored);
        for (int i = 0; i < kRows; ++i) s->SetValue(i, values[i]);
    }
    // The cross-section effects of the three firms, named by number and
    // text (ascending), from observations 0, 2 and 4.
    static std::unique_ptr<FixedEffectSpec> FirmSpec(bool random) {
        std::vector<series*> ids = {Series("FIRM"), Series("NAME")};
        auto spec = std::make_unique<FixedEffectSpec>(random, ids, 3);
        const double effects[3] = {-1.5, 0.25, 1.25};
        // Group g reads its identifiers at observation 2 * g. For g = 1 that is observation 2, so
        // firm 2 and BETA are stored with the effect 0.25.
        for (int g = 0; g < 3; ++g) spec->SetEntry(g, ids, 2 * g, effects[g]);
        return spec;
    }

    // The bytes of a file holding the object's record.
    std::vector<unsigned char> Written(object& stored, RecordHeader* header) {
        return WrittenRecordBytes(stored, header, home_.Root() + "/effects.wf1");
    }
    // The bytes are taken by value and moved onward, so passing a named vector leaves the caller's
    // own copy intact.
    template <class T>
    static std::unique_ptr<T> Read(std::vector<unsigned char> bytes, const RecordHeader& header) {
        return ReadRecordBytes<T>(std::move(bytes), header, "effects.wf1");
    }

private:
    // Members are constructed before SetUp runs, so factoryHook_ is given the record access in
    // force before RegisterRecordHooks is called.
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

// Estimates of 3 cross-sections by 2 periods with cross-section SUR
// weights, an instrument weighting of order 2 and both effects specs.
std::unique_ptr<TsCxEqEstimates> SurEstimates(int crossSections) {
    auto estimates = std::make_unique<TsCxEqEstimates>(5);
    // The effects run -1, -0.5, 0, 0.5, 1. All are exact in binary, so the round trip can be
    // compared with plain equality.
    for (int i = 0; i < 5; ++i) estimates->effects[static_cast<size_t>(i)] = 0.5 * i - 1;
    estimates->crossSections = crossSections;
    estimates->periods = 2;
    estimates->periodLabels = std::make_unique<std::string>("1990 1991");
    // Prepare must come before the loops below, because it gives the covariance the order they
    // index into.
    EXPECT_TRUE(estimates->weights.Prepare(2, crossSections, 2, true));
    // Only cells with i >= j are filled. With 3 cross-sections each has its own value, such as 1 +
    // 2 + 0.01 = 3.01 at (2, 1), so a shifted element would show after reading.
    for (int j = 0; j < crossSections; ++j)
        for (int i = j; i < crossSections; ++i) *estimates->weights.surCovariance.At(i, j) = 1.0 + i + 0.01 * j;
    estimates->weights.components[2] = 7.5;
    estimates->instrumentWeighting.Allocate(2);
    *estimates->instrumentWeighting.At(0, 0) = 2;
    *estimates->instrumentWeighting.At(1, 0) = -0.5;
    *estimates->instrumentWeighting.At(1, 1) = 3;
    return estimates;
}

TEST_F(EffectsEstimatesTest, EstimatesComeBackWholeWithTheirSpecs) {
    auto estimates = SurEstimates(3);
    estimates->crossSpec = FirmSpec(false);
    std::vector<series*> years = {Series("YEAR")};
    // The period spec is random with one identifier, while the cross spec is fixed with two. A
    // reader that exchanged them would fail the checks below.
    estimates->periodSpec = std::make_unique<FixedEffectSpec>(true, years, 2);
    estimates->periodSpec->SetEntry(0, years, 0, 4.0);
    estimates->periodSpec->SetEntry(1, years, 1, -4.0);
    RecordHeader header;
    auto after = Read<TsCxEqEstimates>(Written(*estimates, &header), header);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(header.type, kRecordEffectsEstimates);
    EXPECT_EQ(header.PrefixLength(), 228);  // with the detail members
    EXPECT_EQ(after->effects, estimates->effects);
    EXPECT_EQ(after->CrossSectionCount(), 3);
    EXPECT_EQ(after->PeriodCount(), 2);
    // SurEstimates never sets the cross-section labels, so their absence has to survive as null
    // and not turn into an empty string.
    EXPECT_EQ(after->crossLabels, nullptr);
    ASSERT_NE(after->periodLabels, nullptr);
    EXPECT_EQ(*after->periodLabels, "1990 1991");
    EXPECT_EQ(after->weights.status, 0);
    EXPECT_EQ(after->weights.dimension, 1);
    EXPECT_EQ(after->weights.components[2], 7.5);
    ASSERT_EQ(after->weights.surCovariance.order, 3);
    EXPECT_EQ(*after->weights.surCovariance.At(2, 1), 3.01);
    ASSERT_EQ(after->instrumentWeighting.order, 2);
    EXPECT_EQ(*after->instrumentWeighting.At(1, 0), -0.5);
    ASSERT_NE(after->crossSpec, nullptr);
    const FixedEffectSpec& firms = *after->crossSpec;
    EXPECT_FALSE(firms.IsRandom());
    ASSERT_EQ(firms.IdentifierCount(), 2);
    EXPECT_EQ(firms.IdentifierName(0), "FIRM");
    EXPECT_EQ(firms.IdentifierName(1), "NAME");
    EXPECT_TRUE(firms.IdentifierValues(1).IsAlpha());
    // The width follows the whole NAME series, not just the stored entries. BETAVERYLONGNAME, 16
    // characters, stands at observation 5, which no entry uses.
    EXPECT_EQ(firms.IdentifierValues(1).Width(), 17);  // the longest text and its terminator
    EXPECT_STREQ(firms.IdentifierValues(1).Text(2), "GAMMA");
    EXPECT_EQ(firms.IdentifierValues(0).Number(1), 2.0);
    EXPECT_EQ(firms.Values(), (std::vector<double>{-1.5, 0.25, 1.25}));
    ASSERT_NE(after->periodSpec, nullptr);
    EXPECT_TRUE(after->periodSpec->IsRandom());
    EXPECT_EQ(after->periodSpec->Values(), (std::vector<double>{4.0, -4.0}));
    // The copy of a copied equation is deep.
    auto copy = after->Clone();
    // Dropping the original's spec first means the table can only come from the copy's own one. A
    // shared spec would already be gone here.
    after->crossSpec.reset();
    std::unique_ptr<viewObject> table(copy->MakeEffectsTable(false));
    EXPECT_NE(table, nullptr) << ErrorCode();
}

TEST_F(EffectsEstimatesTest, LargeSurWeightsAreDroppedUnlessKept) {
    struct Case {
        int crossSections;
        bool dropped;
        int prefix;
    };
    // 112: 8 x 112 x 113 / 2 = 50,624 bytes and 8 for the weighting of
    // order 1; 113: 51,528 bytes.
    const Case cases[] = {{112, false, 228}, {113, true, 138}};
    for (const Case& c : cases) {
        // No effects and no specs are set, which leaves the weights as the part that differs
        // between the two cases.
        auto estimates = std::make_unique<TsCxEqEstimates>(0);
        estimates->crossSections = c.crossSections;
        estimates->periods = 2;
        ASSERT_TRUE(estimates->weights.Prepare(2, c.crossSections, 2, true));
        // Trimming is an explicit step taken before writing, and its result tells whether the
        // weights were dropped.
        EXPECT_EQ(estimates->TrimWeights(), c.dropped) << c.crossSections;
        RecordHeader header;
        auto after = Read<TsCxEqEstimates>(Written(*estimates, &header), header);
        ASSERT_NE(after, nullptr) << ErrorCode();
        // Dropping the weights shortens the prefix by 90 bytes, from 228 to 138. The object read
        // back then has covariance order 0 and status 2 in place of 0.
        EXPECT_EQ(header.PrefixLength(), c.prefix) << c.crossSections;
        EXPECT_EQ(after->weights.surCovariance.order, c.dropped ? 0 : c.crossSections);
        EXPECT_EQ(after->weights.status, c.dropped ? 2 : 0);
    }
}

TEST_F(EffectsEstimatesTest, DamagedCountsAreRefusedBeforeAllocation) {
    auto spec = FirmSpec(false);
    RecordHeader specHeader;
    const std::vector<unsigned char> specBytes = Written(*spec, &specHeader);
    auto estimates = SurEstimates(3);
    RecordHeader estimatesHeader;
    const std::vector<unsigned char> estimatesBytes = Written(*estimates, &estimatesHeader);
    struct Case {
        const char* what;
        bool onSpec;
        // Counted from header.position, not from the start of the file.
        int offset;
        int bytes;
        int value;
    };
    // The written spec has 2 identifiers and 3 effects, so 3 identifiers or 4 effects each claim
    // one more than the record holds. Changing the cross-sections from 3 to 4 leaves the stored
    // covariance at order 3, and the two no longer agree.
    const Case cases[] = {
        {"nine identifiers", true, 2, 2, 9},
        {"negative identifier count", true, 2, 2, -1},
        {"more identifiers than headers", true, 2, 2, 3},
        {"more effects than identifier values", true, 4, 4, 4},
        {"a huge effect count", true, 4, 4, 0x7fffffff},
        {"negative cross-sections", false, 0, 4, -3},
        {"a SUR order other than N", false, 0, 4, 4},
        {"an unknown state", false, 44, 2, 7},
    };
    for (const Case& c : cases) {
        ClearError();
        // Each case starts from a fresh copy of the good bytes, so exactly one field is damaged at
        // a time.
        std::vector<unsigned char> bytes = c.onSpec ? specBytes : estimatesBytes;
        const RecordHeader& header = c.onSpec ? specHeader : estimatesHeader;
        unsigned char* at = &bytes[static_cast<size_t>(header.position + c.offset)];
        if (c.bytes == 2) PutLE16(at, static_cast<uint16_t>(c.value));
        else PutLE32(at, static_cast<uint32_t>(c.value));
        // The two reads return different pointer types, so both are converted to the base type to
        // let the conditional expression compile.
        std::unique_ptr<object> read = c.onSpec ? std::unique_ptr<object>(Read<FixedEffectSpec>(bytes, header))
                                                : std::unique_ptr<object>(Read<TsCxEqEstimates>(bytes, header));
        EXPECT_EQ(read, nullptr) << c.what;
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << c.what;
    }
    ClearError();
}

TEST_F(EffectsEstimatesTest, IdentifierValuesRefuseABadWidth) {
    std::vector<unsigned char> block(16, 0);
    ANVector numbers(false, 8, block);
    RecordHeader header;
    const std::vector<unsigned char> written = Written(numbers, &header);
    EXPECT_EQ(header.type, kRecordANVector);
    EXPECT_EQ(header.PrefixLength(), 6);
    // Width 4 divides the 16-byte block evenly, so a check on divisibility alone would let it
    // through, yet a double needs 8 bytes. Zero and a negative width cannot step through the block
    // at all.
    for (int width : {0, 4, -8}) {
        ClearError();
        std::vector<unsigned char> bytes = written;
        // The width is the 4-byte field at offset 2, the last part of the 6-byte prefix.
        PutLE32(&bytes[static_cast<size_t>(header.position + 2)], static_cast<uint32_t>(width));
        EXPECT_EQ(Read<ANVector>(bytes, header), nullptr) << width;
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << width;
    }
    ClearError();
}

TEST_F(EffectsEstimatesTest, LookupFindsOnlyStoredIdentifiers) {
    // A 2-entry spec of firms 1 and 3: firm 2 lies between them.
    std::vector<series*> firm = {Series("FIRM")};
    FixedEffectSpec spec(false, firm, 2);
    spec.SetEntry(0, firm, 0, 10.0);
    spec.SetEntry(1, firm, 4, 30.0);
    struct Case {
        int observation;
        bool found;
        double value;
    };
    // Observation 5 has a missing firm, which counts as not found, just like the unstored firm 2.
    // A miss also overwrites value with NA, so the 0 it starts from does not remain.
    const Case cases[] = {{0, true, 10.0}, {2, false, NA}, {4, true, 30.0}, {5, false, NA}};
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(spec.Lookup(firm, c.observation, value), c.found) << c.observation;
        if (c.found) EXPECT_EQ(value, c.value);
        else EXPECT_TRUE(IsNA(value));
    }
    // Names: a text longer than the stored width - 1 never matches.
    std::vector<series*> name = {Series("NAME")};
    FixedEffectSpec byName(false, name, 1);
    byName.SetEntry(0, name, 2, 5.0);
    double value = 0;
    // The entry was taken from observation 2, but observation 3 matches as well because both hold
    // BETA. Lookup compares identifier values, not positions.
    EXPECT_TRUE(byName.Lookup(name, 3, value));
    auto* narrow = new seriesAlpha(8, "SHORT", 1, 1);
    for (int i = 0; i < kRows; ++i) narrow->SetText(i, "BETA", 1);
    std::vector<series*> shortNames = {narrow};
    FixedEffectSpec cut(false, shortNames, 1);
    cut.SetEntry(0, shortNames, 0, 1.0);
    // BETA and its terminator take 5 bytes. The first four characters of the long name are also
    // BETA, so a comparison cut to this width would wrongly report a match.
    EXPECT_EQ(cut.IdentifierValues(0).Width(), 5);
    EXPECT_FALSE(cut.Lookup(name, 5, value));  // "BETAVERYLONGNAME"
    EXPECT_TRUE(cut.Lookup(name, 2, value));
}

TEST_F(EffectsEstimatesTest, AddFixedEffectsSumsBothDimensionsWithTheDefault) {
    TsCxEqEstimates estimates(0);
    std::vector<series*> firm = {Series("FIRM")};
    estimates.crossSpec = std::make_unique<FixedEffectSpec>(false, firm, 2);
    estimates.crossSpec->SetEntry(0, firm, 0, 10.0);
    estimates.crossSpec->SetEntry(1, firm, 4, 30.0);
    std::vector<series*> year = {Series("YEAR")};
    estimates.periodSpec = std::make_unique<FixedEffectSpec>(false, year, 2);
    estimates.periodSpec->SetEntry(0, year, 0, 1.0);
    estimates.periodSpec->SetEntry(1, year, 1, 2.0);
    auto* target = new series("FX", 1, 1, kSeriesStored);
    // The default replaces just the dimension that has no match, and the other still adds its
    // effect. Observation 2 gives -100 for firm 2 plus 1 for 1990, so -99; observation 4 gives 30
    // + 1 = 31.
    ASSERT_TRUE(estimates.AddFixedEffects(*Page(), *target, nullptr, -100.0)) << ErrorCode();
    // Firm 2 and the missing firm take the default.
    const double expected[kRows] = {11, 12, -99, -98, 31, -98};
    for (int t = 0; t < kRows; ++t) EXPECT_EQ(target->Value(t), expected[t]) << t;
}

TEST_F(EffectsEstimatesTest, ApplyingNeedsTheIdentifiersOfTheirKind) {
    auto spec = FirmSpec(false);
    auto* target = new series("FX", 1, 1, kSeriesStored);
    // The filler 7 makes any write visible, so the loop after the failed call can show that the
    // identifiers are checked before the target is touched.
    for (int t = 0; t < kRows; ++t) target->SetValue(t, 7.0);
    // NAME given where the numbers of FIRM are stored.
    std::vector<series*> swapped = {Series("NAME"), Series("FIRM")};
    // Identifiers are matched by position, so NAME's text meets the stored numbers of FIRM. The
    // error names the stored identifier, not the series passed in.
    EXPECT_FALSE(spec->Apply(*target, swapped, nullptr, 0.0, 1.0, 0.0));
    EXPECT_EQ(ErrorCode(), kErrorEffectsIdentifier);
    EXPECT_EQ(std::string(CurrentError().detail.c_str()), "FIRM is of the wrong type");
    for (int t = 0; t < kRows; ++t) EXPECT_EQ(target->Value(t), 7.0);
    ClearError();
    ASSERT_TRUE(Page()->RemoveObject("NAME", 0, false));
    // ApplyByName finds the series on the page by their stored names. FIRM is still there, so the
    // error names NAME, the second identifier.
    EXPECT_FALSE(spec->ApplyByName(*Page(), *target, nullptr, 0.0, 1.0, 0.0));
    EXPECT_EQ(ErrorCode(), kErrorEffectsIdentifier);
    EXPECT_EQ(std::string(CurrentError().detail.c_str()), "NAME not found");
    ClearError();
}

}  // namespace
