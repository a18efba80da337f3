// A page of 55 undated observations holding gretl's Danish money demand
// series LRM, LRY, IBO and IDE (denmark_data.h), with the unit-root table
// folder set so that the Johansen code can read its probability grid.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/var/johansen/cointegration_tables.h"
#include "expr/expr_startup.h"
#include "output/table/table.h"
#include "stats/unit_root/urc_table.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "denmark_data.h"

class DenmarkPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        SetUrcTableFolder(OSTREL_URC_TABLE_FOLDER);
        CreateUndatedPage(nullptr, kDenmarkRows, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        const char* names[4] = {"LRM", "LRY", "IBO", "IDE"};
        for (int j = 0; j < 4; ++j) {
            auto* s = new series(names[j], 1, 1, kSeriesStored);
            for (int i = 0; i < kDenmarkRows; ++i) s->SetValue(i, kDenmarkData[i][j]);
            Page()->AddObject(s);
        }
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        SetJohansenTableFolder("");
        SetUrcTableFolder("");
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }

    // Every cell's text, a row per line, cells joined by " | ".
    static std::string TableText(Table& table) {
        std::string out;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            for (int c = 0; c < table.GetColumnCount(); ++c) {
                const vstring* text = table.GetCellText(c, r, 0);
                out += (c ? " | " : "") + std::string(text && text->c_str() ? text->c_str() : "");
            }
            out += "\n";
        }
        return out;
    }

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterSamplePageAccess, GetSamplePageAccess> sampleHook_{GetSamplePageAccess()};
};
