// The fixture of the equation tests: an undated page of 40 observations
// holding the series Y, X, Z and WT of equation_data.h, current for the test and closed after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/text_object.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/views/output_table.h"

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "equation_data.h"

// The estimation output table of an equation as its text lines (LF ends).
inline std::string RenderOutput(const Equation& eq) {
    int row = 0;
    std::unique_ptr<Table> table(MakeOutputTable(eq, nullptr, row));
    EXPECT_TRUE(table) << ErrorCode();
    if (!table) return std::string();
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    std::string out = text->Text();
    for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r')) out.erase(at, 1);
    return out;
}

class EquationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, 40, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        const char* names[4] = {"Y", "X", "Z", "WT"};
        for (int j = 0; j < 4; ++j) {
            auto* s = new series(names[j], 1, 1, kSeriesStored);
            for (int i = 0; i < 40; ++i) s->SetValue(i, kEquationData[i][j]);
            Page()->AddObject(s);
        }
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    // Sets series name observation i to value.
    static void SetValue(const char* name, int i, double value) {
        dynamic_cast<series*>(Page()->FindObject(name, 0, false))->SetValue(i, value);
    }

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};
