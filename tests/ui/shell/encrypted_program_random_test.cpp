// Saving an encrypted program draws its key from a generator of its own:
// the user's seeded random stream gives the same numbers with and without
// a save between the draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "command/program/program.h"
#include "numerics/random/rnd_gen.h"
#include "support/scoped_home.h"
#include "ui/shell/ostrel_startup.h"

namespace {

class EncryptedSaveRandomTest : public ::testing::Test {
protected:
    void SetUp() override { StartOstrel(OstrelStartOptions{}); }
    ScopedHome home;
};

TEST_F(EncryptedSaveRandomTest, SavingLeavesTheUsersStreamAlone) {
    char pattern[] = "/tmp/ostrel-random-XXXXXX";
    std::string folder = mkdtemp(pattern);
    Program program;
    program.SetText("ls a\r\n");
    program.MarkEncrypted();

    double plain[4], withSaves[4];
    CurrentRndGen().Seed(12345);
    for (double& x : plain) x = CurrentRndGen().Uniform();
    CurrentRndGen().Seed(12345);
    for (double& x : withSaves) {
        ASSERT_TRUE(program.Save(vstring((folder + "/p.prg").c_str())));
        x = CurrentRndGen().Uniform();
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plain[i], withSaves[i]) << i;
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
