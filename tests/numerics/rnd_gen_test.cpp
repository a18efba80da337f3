// The five generators reproduce their published streams from a seed, and the
// current generator, the keywords and the polar normal behave as users rely on.
#include "numerics/random/rnd_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/random/rnd_gen_classes.h"

namespace {

using Generator = std::unique_ptr<RndGen>;

Generator Make(int type) { return Generator(CreateRndGen(type)); }

// Reaches the raw routines of the Knuth generators, which the published
// check programs exercise directly.
template <class Base>
struct KnuthProbe : Base {
    void StartWith(uint32_t seed) { this->Start(seed); }
    void Fill(double* values, int n) { this->RanfArray(values, n); }
};

// Knuth's check: after seeding with 310952, 2009 calls producing 1009
// values leave the same first state word as 1009 calls producing 2009.
template <class Base>
double KnuthCheckValue(bool longCalls) {
    static double values[2009];
    KnuthProbe<Base> probe;
    probe.StartWith(310952);
    for (int call = 0; call < (longCalls ? 1009 : 2009); ++call) probe.Fill(values, longCalls ? 2009 : 1009);
    return probe.State()[0];
}

TEST(RndGenTest, KnuthGeneratorsGiveThePublishedCheckValues) {
    // The values printed by the check programs of the 2002 and the first
    // published floating-point generator.
    EXPECT_EQ(KnuthCheckValue<RndGenKnuth02>(false), 0.36410514377569680455);
    EXPECT_EQ(KnuthCheckValue<RndGenKnuth02>(true), 0.36410514377569680455);
    EXPECT_EQ(KnuthCheckValue<RndGenKnuth>(false), 0.27452626307394156768);
    EXPECT_EQ(KnuthCheckValue<RndGenKnuth>(true), 0.27452626307394156768);
}

TEST(RndGenTest, MersenneTwisterGivesTheStandardStream) {
    // MT19937 from init_genrand(5489): the first output and the 10000th (the
    // check value of the C++ standard's mt19937).
    RndGenMTwister02 twister;
    twister.Seed(5489);
    EXPECT_EQ(twister.NextWord(), 3499211612u);
    for (int k = 2; k < 10000; ++k) twister.NextWord();
    EXPECT_EQ(twister.NextWord(), 4123659995u);
}

TEST(RndGenTest, MersenneTwister98SeedingFeedsTheStandardRecurrence) {
    // numpy's MT19937 loaded with the 1998-initialised key of each seed.
    struct Case {
        uint32_t seed;
        uint32_t first, second, third;
    } cases[] = {{4357u, 2867219139u, 1585203162u, 3113124129u},
                 {0xFFFFFFFFu, 1255396560u, 1275255859u, 2016717621u}};
    for (const Case& c : cases) {
        RndGenMTwister twister;
        twister.Seed(c.seed);
        EXPECT_EQ(twister.NextWord(), c.first) << c.seed;
        EXPECT_EQ(twister.NextWord(), c.second) << c.seed;
        EXPECT_EQ(twister.NextWord(), c.third) << c.seed;
    }
}

TEST(RndGenTest, MersenneUniformIsTheWordTimesTwoToMinus32) {
    RndGenMTwister02 twister;
    twister.Seed(5489);
    EXPECT_EQ(twister.Uniform(), 3499211612.0 / 4294967296.0);
}

TEST(RndGenTest, LecuyerFollowsTheCombinedRecurrence) {
    // The recurrences and the seeding evaluated in exact integer arithmetic
    // (Python), the output being the combined integer over m1 + 1.
    struct Case {
        uint32_t seed;
        double first, second, thousandth;
    } cases[] = {{12345u, 3913160102.0, 1390144683.0, 1470556336.0},
                 {0xFFFFFFFFu, 2368654785.0, 3894145911.0, 3366560435.0}};
    const double norm = 2.3283163396834614e-10;
    for (const Case& c : cases) {
        RndGenLecuyer lecuyer;
        lecuyer.Seed(c.seed);
        EXPECT_EQ(lecuyer.Uniform(), c.first * norm) << c.seed;
        EXPECT_EQ(lecuyer.Uniform(), c.second * norm) << c.seed;
        for (int k = 3; k < 1000; ++k) lecuyer.Uniform();
        EXPECT_EQ(lecuyer.Uniform(), c.thousandth * norm) << c.seed;
    }
}

TEST(RndGenTest, UnseededGeneratorsStartFromTheirDefaultSeeds) {
    // The Mersenne generators seed themselves with 5489 (MT) and 4357 (MT4).
    for (auto [type, seed] : {std::pair{kRndGenMTwister02, 5489u}, std::pair{kRndGenMTwister98, 4357u}}) {
        Generator unseeded = Make(type), seeded = Make(type);
        seeded->Seed(seed);
        for (int k = 0; k < 700; ++k) ASSERT_EQ(unseeded->Uniform(), seeded->Uniform()) << type << " draw " << k;
    }
    // The Knuth generators seed with 314159 but discard nothing: the first
    // value is entry 0 of the first buffer.
    KnuthProbe<RndGenKnuth02> probe;
    static double buffer[RndGenKnuthBase::kBufferSize];
    probe.StartWith(314159);
    probe.Fill(buffer, RndGenKnuthBase::kBufferSize);
    Generator unseeded = Make(kRndGenKnuth02), seeded = Make(kRndGenKnuth02);
    seeded->Seed(314159);
    double first = unseeded->Uniform();
    EXPECT_EQ(first, buffer[0]);
    EXPECT_EQ(unseeded->Uniform(), buffer[1]);
    EXPECT_NE(seeded->Uniform(), first);
}

TEST(RndGenTest, KnuthSeedsUseOnlyTheirLow30Bits) {
    for (int type : {kRndGenKnuth97, kRndGenKnuth02}) {
        Generator a = Make(type), b = Make(type), c = Make(type), d = Make(type);
        a->Seed(5);
        b->Seed(5u + (1u << 30));
        // RNDSEED -1 reaches the Knuth generators as 0x3FFFFFFF.
        c->Seed(0xFFFFFFFFu);
        d->Seed(0x3FFFFFFFu);
        for (int k = 0; k < 300; ++k) {
            ASSERT_EQ(a->Uniform(), b->Uniform()) << type;
            ASSERT_EQ(c->Uniform(), d->Uniform()) << type;
        }
    }
}

TEST(RndGenTest, TheTwoSeedingsOfEachFamilyGiveDifferentStreams) {
    for (auto [one, other] : {std::pair{kRndGenKnuth97, kRndGenKnuth02}, std::pair{kRndGenMTwister98, kRndGenMTwister02}}) {
        Generator a = Make(one), b = Make(other);
        a->Seed(2024);
        b->Seed(2024);
        EXPECT_NE(a->Uniform(), b->Uniform());
        Generator c = Make(one), d = Make(other);  // never seeded
        EXPECT_NE(c->Uniform(), d->Uniform());
    }
}

TEST(RndGenTest, DrawsLieInTheirRangesWithTheRightMean) {
    struct Case {
        int type;
        bool zeroAllowed;
    } cases[] = {{kRndGenKnuth97, true}, {kRndGenMTwister98, true}, {kRndGenLecuyer, false},
                 {kRndGenKnuth02, true}, {kRndGenMTwister02, true}};
    for (const Case& c : cases) {
        Generator generator = Make(c.type);
        generator->Seed(987654321u);
        double sum = 0.0;
        const int count = 200000;
        for (int k = 0; k < count; ++k) {
            double u = generator->Uniform();
            ASSERT_LT(u, 1.0) << c.type;
            if (c.zeroAllowed) ASSERT_GE(u, 0.0) << c.type;
            else ASSERT_GT(u, 0.0) << c.type;
            sum += u;
        }
        // The standard error of the mean is 0.29 / sqrt(count), about 6.5e-4.
        EXPECT_NEAR(sum / count, 0.5, 0.004) << c.type;
    }
}

TEST(RndGenTest, NormalDeviatesComeInPairsThatSeedingRestarts) {
    Generator a = Make(kRndGenMTwister02), b = Make(kRndGenMTwister02);
    a->Seed(77);
    b->Seed(77);
    double first = a->Normal();
    a->Normal();
    a->Normal();  // the first of a new pair: its partner is cached now
    a->Seed(77);
    EXPECT_EQ(a->Normal(), first);
    EXPECT_EQ(b->Normal(), first);

    // Moments of many deviates: mean 0, variance 1, the share beyond 1.96.
    Generator c = Make(kRndGenKnuth02);
    c->Seed(1);
    const int count = 200000;
    double sum = 0.0, squares = 0.0, beyond = 0.0;
    for (int k = 0; k < count; ++k) {
        double n = c->Normal();
        sum += n;
        squares += n * n;
        if (std::fabs(n) > 1.959963984540054) beyond += 1.0;
    }
    EXPECT_NEAR(sum / count, 0.0, 0.01);
    EXPECT_NEAR(squares / count, 1.0, 0.015);
    EXPECT_NEAR(beyond / count, 0.05, 0.003);
}

TEST(RndGenTest, ManyNormalsAreTheCallsOneByOne) {
    // Batches of odd and even lengths, across a refill of the Knuth buffer
    // and the batch size, from a generator with and without a cached
    // deviate; the next draws show the state left behind.
    const int64_t lengths[] = {0, 1, 2, 7, 255, 256, 513, 5001};
    for (int type = 0; type <= 4; ++type)
        for (bool cached : {false, true})
            for (int64_t n : lengths) {
                Generator one = Make(type), many = Make(type);
                one->Seed(2024);
                many->Seed(2024);
                if (cached) {
                    one->Normal();
                    many->Normal();
                }
                std::vector<double> got(static_cast<size_t>(n) + 3);
                many->Normals(got.data(), n);
                got[n] = many->Normal();
                got[n + 1] = many->Normal();
                got[n + 2] = many->Uniform();
                for (int64_t k = 0; k < n + 2; ++k)
                    ASSERT_EQ(got[k], one->Normal()) << "type " << type << ", n " << n << ", at " << k;
                ASSERT_EQ(got[n + 2], one->Uniform()) << "type " << type << ", n " << n;
            }
}

TEST(RndGenTest, ManyUniformsAreTheCallsOneByOne) {
    // Runs that end inside the Knuth buffer, at its end and past a refill,
    // after the draws a seeding discards.
    const int lengths[] = {0, 1, 46, 47, 48, 100, 101, 1000};
    for (int type = 0; type <= 4; ++type) {
        Generator one = Make(type), many = Make(type);
        one->Seed(77);
        many->Seed(77);
        for (int n : lengths) {
            std::vector<double> got(static_cast<size_t>(n));
            many->Uniforms(got.data(), n);
            for (int k = 0; k < n; ++k) ASSERT_EQ(got[k], one->Uniform()) << "type " << type << ", n " << n << ", at " << k;
        }
        EXPECT_EQ(many->Uniform(), one->Uniform()) << type;
    }
}

TEST(RndGenTest, CloneContinuesTheSequenceIndependently) {
    for (int type = 0; type <= 4; ++type) {
        Generator source = Make(type);
        source->Seed(31337);
        for (int k = 0; k < 150; ++k) source->Uniform();
        source->Normal();  // leaves a cached deviate that the copy shares
        Generator copy(source->Clone());
        EXPECT_EQ(copy->GetType(), type);
        double fromCopy[5];
        for (double& value : fromCopy) value = copy->Normal();
        for (double value : fromCopy) EXPECT_EQ(source->Normal(), value) << type;
        for (int k = 0; k < 10; ++k) copy->Uniform();
        Generator again(source->Clone());
        EXPECT_EQ(source->Uniform(), again->Uniform()) << type;
    }
}

TEST(RndGenTest, ParseRndGenTypeReadsTheKeywords) {
    struct Case {
        const char* text;
        bool ok;
        int type;
    } cases[] = {{"KN4", true, kRndGenKnuth97}, {"mt4", true, kRndGenMTwister98}, {" le ", true, kRndGenLecuyer},
                 {"kn", true, kRndGenKnuth02},  {"Mt", true, kRndGenMTwister02},   {"\tMT  ", true, kRndGenMTwister02},
                 {"KN5", false, kRndGenKnuth02}, {"MTX", false, kRndGenMTwister02}, {"LEX", false, kRndGenLecuyer},
                 {"XY", false, -1},             {"", false, -1},                   {"M", false, -1}};
    for (const Case& c : cases) {
        int type = -1;
        EXPECT_EQ(ParseRndGenType(c.text, &type), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(type, c.type) << "'" << c.text << "'";
    }
}

TEST(RndGenTest, CurrentGeneratorIsReplacedByType) {
    EXPECT_EQ(CreateRndGen(5), nullptr);
    EXPECT_EQ(CreateRndGen(-1), nullptr);
    SetRndGen(kRndGenMTwister02);
    EXPECT_EQ(CurrentRndGen().GetType(), kRndGenMTwister02);
    CurrentRndGen().Seed(5489);
    EXPECT_EQ(CurrentRndGen().Uniform(), 3499211612.0 / 4294967296.0);
    SetRndGen(9);  // an unknown code keeps the current generator
    EXPECT_EQ(CurrentRndGen().GetType(), kRndGenMTwister02);
    SetRndGen(kRndGenKnuth02);
    EXPECT_EQ(CurrentRndGen().GetType(), kRndGenKnuth02);
}

TEST(RndGenTest, ClockSeedsDifferFromCallToCall) {
    uint32_t first = MakeRandomSeed();
    bool changed = false;
    for (int k = 0; k < 1000 && !changed; ++k) changed = MakeRandomSeed() != first;
    EXPECT_TRUE(changed);
}

}  // namespace
