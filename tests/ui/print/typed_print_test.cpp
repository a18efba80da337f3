// PRINT of a table typed in the command window: the print options dialog
// comes first, as a table window's Print asks it, Cancel prints nothing and
// OK prints the whole table; a program prints without asking.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../typed_session.h"

namespace {

class TypedPrintTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        folder_ = std::filesystem::current_path();
        std::filesystem::create_directories(home.Path("work"));
        ASSERT_EQ(Type("cd \"" + home.Path("work") + "\""), "");
        ASSERT_EQ(Type("wfcreate u 3"), "");
        ASSERT_EQ(Type("table(2, 2) tab"), "");
        ASSERT_EQ(Type("tab(1, 1) = \"printed\""), "");
    }
    void TearDown() override {
        TypedSessionTest::TearDown();
        std::filesystem::current_path(folder_);
    }
    std::string Pdf() const { return home.Path("work") + "/tab.pdf"; }
    int Asked() const {
        int count = 0;
        for (const ShownDialog& shown : frontend.Transcript()) count += shown.templateName == "PRINTOPT_TEXT";
        return count;
    }
    std::filesystem::path folder_;
};

TEST_F(TypedPrintTest, ATypedPrintOfATableAsksForItsPrintOptionsFirst) {
    frontend.Answer("PRINTOPT_TEXT", kIdCancel);
    EXPECT_EQ(Type("print tab"), "");
    EXPECT_EQ(Asked(), 1);
    EXPECT_FALSE(std::filesystem::exists(Pdf())) << "Cancel prints nothing";

    frontend.Answer("PRINTOPT_TEXT", kIdOk);
    EXPECT_EQ(Type("print tab"), "");
    EXPECT_EQ(Asked(), 2);
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_TRUE(std::filesystem::exists(Pdf()));
}

TEST_F(TypedPrintTest, AProgramPrintsATableWithoutAsking) {
    const std::string program = home.Path("work") + "/print_tab.prg";
    ScopedHome::WriteFile(program, "print tab\n");
    EXPECT_EQ(Type("run \"" + program + "\""), "");
    EXPECT_EQ(Asked(), 0);
    EXPECT_TRUE(std::filesystem::exists(Pdf()));
}

}  // namespace
