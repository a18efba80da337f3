// A page of 55 undated observations holding gretl's Danish money demand
// series LRM, LRY, IBO and IDE (denmark_data.h), with the unit-root table
// folder set so that the Johansen code can read its probability grid.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "estimation/var/johansen/cointegration_tables.h"
#include "output/table/table.h"
#include "stats/unit_root/urc_table.h"
#include "denmark_data.h"
#include "var_fixture.h"
#include "support/build_paths.h"

class DenmarkPageTest : public VarPageTest {
protected:
    void SetUp() override {
        VarPageTest::SetUp();
        SetUrcTableFolder(CheckoutPath("app"));
        MakePage(kDenmarkRows, kDenmarkData, {"LRM", "LRY", "IBO", "IDE"});
    }
    void TearDown() override {
        SetJohansenTableFolder("");
        SetUrcTableFolder("");
        VarPageTest::TearDown();
    }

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
};
