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

class VarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kMacroRows, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        const char* names[3] = {"Y1", "Y2", "Y3"};
        for (int j = 0; j < 3; ++j) {
            auto* s = new series(names[j], 1, 1, kSeriesStored);
            for (int i = 0; i < kMacroRows; ++i) s->SetValue(i, kMacroData[i][j]);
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
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }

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

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterSamplePageAccess, GetSamplePageAccess> sampleHook_{GetSamplePageAccess()};
};
