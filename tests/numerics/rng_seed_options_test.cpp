// The generator and seed choice of option records: the seeds read, their
// validation and the items written back.
#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "numerics/random/rng_seed_options.h"

namespace {

struct SeedCase {
    const char* text;
    long long seed;
    bool valid;
};

TEST(RngSeedOptionsTest, Seeds) {
    const SeedCase cases[] = {
        {"12345", 12345, true},
        {"-5", 5, true},
        {"", RngSeedOptions::kNoSeed, true},
        // Beyond the 32-bit range: refused, never wrapped.
        {"99999999999", -1, false},
        {"12x", -1, false},
    };
    for (const SeedCase& c : cases) {
        RngSeedOptions options;
        options.Init();
        const std::string items[] = {"BTSEED=" + std::string(c.text)};
        options.ParseOptions(items, 1, "BT");
        if (*c.text == '\0') options.seedText.clear();
        EXPECT_EQ(options.GetSeed(), c.seed) << c.text;
        EXPECT_EQ(options.ValidateSeed(true), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
            EXPECT_STREQ(CurrentError().detail.c_str(), "for the random number seed.");
        }
        ClearError();
    }
}

TEST(RngSeedOptionsTest, EnsureSeedAndFormat) {
    RngSeedOptions options;
    options.Init(4);
    options.EnsureSeed([]() -> long long { return 2147483647LL; });
    EXPECT_EQ(options.seedText, "2147483647");
    const std::string items[] = {"", "btrng=KN"};
    options.ParseOptions(items, 2, "bt");
    std::string out[20];
    EXPECT_EQ(options.FormatOptions(out, 20, "bt", 0), 2);
    EXPECT_EQ(out[0], "BTSEED=2147483647");
    EXPECT_EQ(out[1], "BTRNG=KN");
    // A full list takes nothing past its end.
    std::string one[1];
    EXPECT_EQ(options.FormatOptions(one, 1, "bt", 0), 2);
    EXPECT_EQ(one[0], "BTSEED=2147483647");
}

}  // namespace
