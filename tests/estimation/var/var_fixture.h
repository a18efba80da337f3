// A page of 202 undated observations holding Y1, Y2 and Y3, the quarterly
// growth rates of statsmodels' macrodata (macro_data.h), and VARs made on
// it through their own procedures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/var/var.h"
#include "matrix/objects/scalar.h"
#include "expr/expr_startup.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "macro_data.h"

// The libraries a VAR needs, the page hooks, and the clean-up of every
// workbook a test made.
class VarPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }
    // An undated page of the rows with the named columns of the data.
    template <size_t Columns>
    static void MakePage(int rows, const double (*data)[Columns], std::initializer_list<const char*> names) {
        CreateUndatedPage(nullptr, rows, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        size_t j = 0;
        for (const char* name : names) {
            auto* s = new series(name, 1, 1, kSeriesStored);
            for (int i = 0; i < rows; ++i) s->SetValue(i, data[i][j]);
            Page()->AddObject(s);
            ++j;
        }
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

class VarTest : public VarPageTest {
protected:
    void SetUp() override {
        VarPageTest::SetUp();
        MakePage(kMacroRows, kMacroData, {"Y1", "Y2", "Y3"});
    }
    // A VAR estimated by LS (kind 0) or EC (kind 1) with the argument text
    // and option words; the error, if any, stays pending.
    static std::unique_ptr<VAR> Estimated(const char* arguments, std::initializer_list<const char*> options = {},
                                          int kind = 0) {
        auto var = std::make_unique<VAR>();
        OptionList list;
        for (const char* option : options) list.Add(option);
        var->EstimateByProc(kind, arguments, &list);
        return var;
    }
    // The member's value; NA-checks are the caller's.
    static double Member(VAR& var, const char* name) {
        std::unique_ptr<object> value(var.GetDataMember(name));
        auto* scalar = dynamic_cast<Scalar*>(value.get());
        EXPECT_NE(scalar, nullptr) << name << " " << ErrorCode();
        return scalar ? scalar->GetValue() : 0;
    }
};
