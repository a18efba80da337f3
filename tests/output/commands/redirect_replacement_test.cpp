// Redirected output reaches its file whole or not at all: each append is
// written beside the target and replaces it once complete, so that a
// failed append leaves the file as it was and no partial copy behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/commands/output_commands.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

class RedirectReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        GetOutputRedirection() = OutputRedirection{};
        std::filesystem::create_directories(home.Path("out"));
    }
    void TearDown() override {
        GetOutputRedirection() = OutputRedirection{};
        ClearError();
    }
    void Redirect(int kind, const std::string& path) {
        OutputRedirection& state = GetOutputRedirection();
        state.active = 1;
        state.kind = kind;
        (kind == kRedirectText ? state.textFile : state.rtfFile) = path;
    }
    ScopedHome home;
};

TEST_F(RedirectReplacementTest, AppendsReplaceTheFileWhole) {
    struct Case {
        int kind;
        const char* name;
    } cases[] = {{kRedirectText, "res.txt"}, {kRedirectRtf, "res.rtf"}};
    for (const Case& c : cases) {
        const std::string path = home.Path("out/") + c.name;
        ScopedHome::WriteFile(path, c.kind == kRedirectText ? "earlier\r\n" : "");
        Redirect(c.kind, path);
        ASSERT_EQ(WriteRedirectedLine(vstring("first")), 1) << ErrorCode();
        DenseSheet table(1, 1, 100, 0);
        table.SetText(0, 0, vstring("cell"));
        ASSERT_EQ(WriteRedirectedTable(table), 1) << ErrorCode();
        const std::string text = ScopedHome::ReadFile(path);
        if (c.kind == kRedirectText) {
            EXPECT_EQ(text.substr(0, 16), "earlier\r\nfirst\r\n");
        }
        EXPECT_NE(text.find("cell"), std::string::npos) << text;
        if (c.kind == kRedirectRtf) {
            EXPECT_EQ(text.substr(0, 5), "{\\rtf");
            EXPECT_EQ(text.find("first"), text.rfind("first")) << "the line once";
        }
    }
    EXPECT_EQ(FilesIn(home.Path("out")).size(), 2u) << "no staged copies left";
}

TEST_F(RedirectReplacementTest, AFailedAppendLeavesTheFileAsItWas) {
    // A target that cannot be copied (a folder stands in its place): the
    // append fails with error 46 and nothing is left beside it.
    const std::string path = home.Path("out/taken.txt");
    std::filesystem::create_directories(path);
    Redirect(kRedirectText, path);
    EXPECT_EQ(WriteRedirectedLine(vstring("lost")), 0);
    EXPECT_EQ(ErrorCode(), 46);
    ClearError();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(FilesIn(home.Path("out")), std::vector<std::string>{"taken.txt"});
    // A folder that is gone takes no staged copy either.
    Redirect(kRedirectText, home.Path("gone/res.txt"));
    EXPECT_EQ(WriteRedirectedLine(vstring("lost")), 0);
    EXPECT_EQ(ErrorCode(), 46);
    EXPECT_FALSE(std::filesystem::exists(home.Path("gone")));
}

}  // namespace
