// Choosing the regions to reserve on synthetic address maps, and the
// reserve_mem setting read and written in the registry file.
#include "core/memory/region_choice.h"

#include "support/scoped_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory/memory_globals.h"
#include "core/memory/product_registry_access.h"

namespace {

constexpr uint64_t MB = 1048576;

struct ChoiceCase {
    const char* label;
    std::vector<AddressRegion> freeRegions;
    int reserveMem;
    uint64_t leave;
    std::vector<AddressRegion> kept;  // in descending order of size
    AddressRegion outsidePiece;
};

// Expected values worked by hand from the rules: leave = (r x 25 + 100) x 2 MB
// unless less than 200 MB would remain; piece limit = min(leave / 2, 176 MB);
// a piece for the system, then the smallest regions given up.
const ChoiceCase kChoiceCases[] = {
    {"one 4 GiB region, default setting", {{0, 4096 * MB}}, 4, 400 * MB, {{400 * MB, 3696 * MB}}, {0, 400 * MB}},
    {"setting out of range counts as 4", {{0, 4096 * MB}}, 21, 400 * MB, {{400 * MB, 3696 * MB}}, {0, 400 * MB}},
    {"negative setting counts as 4", {{0, 4096 * MB}}, -3, 400 * MB, {{400 * MB, 3696 * MB}}, {0, 400 * MB}},
    {"setting 0 leaves 200 MB", {{0, 4096 * MB}}, 0, 200 * MB, {{200 * MB, 3896 * MB}}, {0, 200 * MB}},
    {"setting 20 leaves 1,200 MB", {{0, 4096 * MB}}, 20, 1200 * MB, {{1200 * MB, 2896 * MB}}, {0, 1200 * MB}},
    {"200 MB floor for the allocators", {{0, 500 * MB}}, 4, 300 * MB, {{300 * MB, 200 * MB}}, {0, 300 * MB}},
    {"never less than 100 MB left", {{0, 250 * MB}}, 4, 100 * MB, {{100 * MB, 150 * MB}}, {0, 100 * MB}},
    {"small regions stay with the system, piece takes a whole region, smallest given up",
     {{0x00400000, 1 * MB}, {0x10000000, 300 * MB}, {0x30000000, 50 * MB}, {0x50000000, 1000 * MB},
      {0x90000000, 5 * MB}},
     4,
     400 * MB,
     {{0x50000000 + 44 * MB, 956 * MB}},
     {0x10000000, 300 * MB}},
    {"lowest region too small: the smallest region reaching the limit gives the piece",
     {{0x01000000, 90 * MB}, {0x20000000, 180 * MB}, {0x40000000, 900 * MB}},
     0,
     200 * MB,
     {{0x40000000, 900 * MB}, {0x01000000 + 20 * MB, 70 * MB}},
     {0x20000000, 180 * MB}},
    {"no region reaches the piece limit: the largest goes whole",
     {{0x01000000, 30 * MB}, {0x05000000, 40 * MB}, {0x09000000, 3 * MB}},
     4,
     100 * MB,
     {},
     {0, 0}},
};

TEST(RegionChoice, FollowsTheRulesOnSyntheticMaps) {
    for (const ChoiceCase& row : kChoiceCases) {
        SCOPED_TRACE(row.label);
        RegionChoice choice = ChooseRegions(row.freeRegions, row.reserveMem);
        EXPECT_EQ(choice.leave, row.leave);
        ASSERT_EQ(choice.kept.size(), row.kept.size());
        for (size_t index = 0; index < row.kept.size(); ++index) {
            EXPECT_EQ(choice.kept[index].start, row.kept[index].start) << index;
            EXPECT_EQ(choice.kept[index].size, row.kept[index].size) << index;
        }
        EXPECT_EQ(choice.outsidePiece.start, row.outsidePiece.start);
        EXPECT_EQ(choice.outsidePiece.size, row.outsidePiece.size);
    }
}

TEST(RegionChoice, ManyEqualRegionsWithoutPiece) {
    // 25 regions of 200 MB: the one pushed out of the 24 exceeds the piece
    // limit, so no piece is cut and one whole region is given up.
    std::vector<AddressRegion> regions;
    for (int index = 0; index < 25; ++index) regions.push_back({static_cast<uint64_t>(index) * 256 * MB, 200 * MB});
    RegionChoice choice = ChooseRegions(regions, 4);
    EXPECT_EQ(choice.outsidePiece.size, 0u);
    EXPECT_EQ(choice.kept.size(), 23u);
    EXPECT_EQ(choice.leftOver, 400 * MB);
    for (const AddressRegion& region : choice.kept) EXPECT_EQ(region.size, 200 * MB);
}

TEST(RegionChoice, TenRegionsBelowThePieceLimit) {
    std::vector<AddressRegion> regions;
    for (int index = 0; index < 10; ++index) regions.push_back({static_cast<uint64_t>(index) * 128 * MB, 100 * MB});
    RegionChoice choice = ChooseRegions(regions, 4);
    EXPECT_EQ(choice.outsidePiece.size, 0u);
    EXPECT_EQ(choice.kept.size(), 6u);
    EXPECT_EQ(choice.leftOver, 400 * MB);
}

TEST(RegionChoice, ReservationSizesRoundToTheRules) {
    std::vector<uint64_t> sizes = ReservationSizes({{0x10000, 100 * MB}, {0x12345, 100 * MB}, {0x20000, 60000}});
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], 100 * MB - 61440);
    // Start 0x12345 rounds up to 0x20000, 0xDCBB bytes lost; then less 61,440
    // and down to whole pages.
    EXPECT_EQ(sizes[1], (100 * MB - (0x20000 - 0x12345) - 61440) / 4096 * 4096);
}

TEST(RegionChoice, AddressSpaceOverrideFromTheEnvironment) {
    const char* saved = std::getenv("OSTREL_ADDRESS_SPACE_MB");
    std::string keep = saved ? saved : "";
    setenv("OSTREL_ADDRESS_SPACE_MB", "5000", 1);
    EXPECT_EQ(AddressSpaceToChooseFrom(), 5000 * MB);
    setenv("OSTREL_ADDRESS_SPACE_MB", "lots", 1);
    EXPECT_GE(AddressSpaceToChooseFrom(), 4096 * MB);
    unsetenv("OSTREL_ADDRESS_SPACE_MB");
    EXPECT_GE(AddressSpaceToChooseFrom(), 4096 * MB);
    if (saved) setenv("OSTREL_ADDRESS_SPACE_MB", keep.c_str(), 1);
}

// --- the reserve_mem setting ---------------------------------------------------------

// The product's key in the registry file of a home of the test's own.
class ReserveMemorySetting : public ::testing::Test {
protected:
    // The value as the registry holds it; "(none)" when missing.
    static std::string Stored() {
        char buffer[64];
        return ReadProductRegistryValue("reserve_mem", buffer, sizeof buffer) ? buffer : "(none)";
    }
    ScopedHome home_;
};

TEST_F(ReserveMemorySetting, ReadsDecimalValuesInRange) {
    EXPECT_EQ(GetReserveMemorySetting(), 4);  // missing
    const struct {
        const char* text;
        int expected;
    } rows[] = {{"0", 0}, {"20", 20}, {"7", 7}, {" 12 ", 12}, {"21", 4}, {"-1", 4},
                {"abc", 4}, {"12x", 4}, {"", 4}, {"99999999999999999999", 4}};
    for (const auto& row : rows) {
        ASSERT_TRUE(WriteProductRegistryValue("reserve_mem", row.text));
        EXPECT_EQ(GetReserveMemorySetting(), row.expected) << '"' << row.text << '"';
    }
}

TEST_F(ReserveMemorySetting, WritesOnlyValuesInRange) {
    SetReserveMemorySetting(20);
    EXPECT_EQ(Stored(), "20");
    SetReserveMemorySetting(21);
    SetReserveMemorySetting(-1);
    EXPECT_EQ(Stored(), "20");
    SetReserveMemorySetting(0);
    EXPECT_EQ(GetReserveMemorySetting(), 0);
}

TEST_F(ReserveMemorySetting, IsKeptInTheRegistryFile) {
    EXPECT_EQ(GetReserveMemorySetting(), 4);
    SetReserveMemorySetting(9);
    EXPECT_EQ(GetReserveMemorySetting(), 9);
    EXPECT_NE(ScopedHome::ReadFile(home_.Settings() + "/registry.ini").find("reserve_mem=9"), std::string::npos);
}

}  // namespace
