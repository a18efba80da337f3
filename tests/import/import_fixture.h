// The fixture of the foreign-file tests: the layers up to the command
// language and the foreign-file library started, a temporary home whose
// folder holds the files, an undated page of the test's size, and helpers
// that run a command and read a series back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/startup.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "import/import_startup.h"
#include "matrix/matrix_startup.h"
#include "numerics/distributions_startup.h"
#include "support/scoped_home.h"
#include "workfile/workfile_startup.h"

class ImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartCore();
        StartDistributions();
        StartMatrix();
        StartData();
        StartWorkfile();
        StartExpr();
        StartCommand();
        StartImport();
        ErrorDisplay quiet;
        quiet.ShowMessageDialog = [](void*, const char*, const char*) {};
        quiet.ShowOutOfMemoryMessage = [](void*, const char*) {};
        RegisterErrorDisplay(quiet);
    }
    void SetUp() override { ClearError(); }
    void TearDown() override {
        ExecuteCommandText("WFCLOSE(NOERR)", false);
        ClearError();
    }

    // Runs the command line; the code of the error it left (0 for none),
    // with its message kept in message.
    int Run(const std::string& line) {
        ClearError();
        ExecuteCommandText(line.c_str(), false);
        const int code = ErrorCode();
        message = code ? GetErrorMessage().c_str() : "";
        ClearError();
        return code;
    }
    std::string PathOf(const std::string& name) const { return home_.Path(name); }
    std::string Write(const std::string& name, const std::string& contents) const {
        ScopedHome::WriteFile(PathOf(name), contents);
        return PathOf(name);
    }
    std::string Read(const std::string& name) const { return ScopedHome::ReadFile(PathOf(name)); }

    static series* Series(const char* name) {
        return dynamic_cast<series*>(FindObjectIn(GetCurrentPage(), name, 0));
    }
    // The values of the numeric series; empty when there is none.
    static std::vector<double> Values(const char* name) {
        std::vector<double> values;
        if (series* s = Series(name))
            for (int k = 0; k < s->Count(); ++k) values.push_back(s->Value(k));
        return values;
    }
    static std::vector<std::string> Texts(const char* name) {
        std::vector<std::string> texts;
        if (series* s = Series(name))
            for (int k = 0; k < s->Count(); ++k) texts.push_back(s->GetText(k).c_str());
        return texts;
    }

    std::string message;

private:
    ScopedHome home_;
};

// Compares with NA equal to NA.
inline void ExpectValues(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        if (IsMissing(want[k])) {
            EXPECT_TRUE(IsMissing(got[k])) << what << " [" << k << "] = " << got[k];
        } else {
            EXPECT_EQ(got[k], want[k]) << what << " [" << k << "]";
        }
    }
}
