// WFOPEN of a workfile on the web: the file is fetched from a one-shot HTTP
// server on the loopback interface into a fresh temporary folder and opened
// from there; a server that answers with an error opens nothing.
#include <gtest/gtest.h>

#include <optional>

#include <fstream>
#include <sstream>
#include <string>

#include "command/program/program_executor.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "support/one_shot_server.h"
#include "support/scoped_home.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"
#include "workfile/pages/workbook.h"

namespace {

class UrlOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
    }
    void TearDown() override { runtime.reset(); }
    static int Type(const std::string& line) {
        ClearError();
        ExecuteCommandWindowLine(vstring(line.c_str()));
        return ErrorCode();
    }

    ScopedHome home;
    std::optional<FreshRuntime> runtime;
};

TEST_F(UrlOpenTest, AWorkfileOnTheWebOpensFromItsDownloadedCopy) {
    const std::string saved = std::string(std::getenv("TMPDIR")) + "/served";
    ASSERT_EQ(Type("wfcreate(wf=served) u 3"), 0);
    ASSERT_EQ(Type("series x = 7"), 0);
    // Typed at the command window the save would ask for its storage;
    // the option settles it as a user's answer would.
    ASSERT_EQ(Type("wfsave(2) " + saved), 0);
    ASSERT_EQ(Type("wfclose"), 0);
    std::ifstream in(saved + ".wf1", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());

    // A server that answers with an error opens nothing.
    {
        OneShotServer missing("404 Not Found", "no such file");
        Type("wfopen " + missing.Url("/missing.wf1"));
        EXPECT_EQ(OpenWorkbookCount(), 0);
    }
    OneShotServer server("200 OK", bytes.str());
    EXPECT_EQ(Type("wfopen " + server.Url("/data/served.wf1")), 0);
    ASSERT_EQ(OpenWorkbookCount(), 1);
    auto* x = dynamic_cast<series*>(FindPageObject("X", 0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Value(2), 7.0);
}

}  // namespace
