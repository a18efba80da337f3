// The window kit's fixture with an annual page of its own workbook, from
// 1901 to a given year, made the current workfile: for the dialogs of
// estimated equations, whose tests add series by name and compare the
// tables the dialogs and the typed commands give, without their date line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "output/table/table.h"
#include "ui_fixture.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace uitest {

class EquationPageTest : public KitTest {
protected:
    // Starts the data and formula layers and opens the page 1901 .. last.
    void OpenAnnualPage(const char* last) {
        StartData();
        StartExpr();
        auto* page = new workfile;
        {
            CurrentPageScope current(page);
            page->InitPage(kFrequencyAnnual, "1901", last, 1, 0);
        }
        book_ = new workbook(page);
        RegisterWorkbook(book_);
        SetCurrentWorkfile(book_);
        page_ = book_->ActivePage();
    }
    void TearDown() override {
        ClearError();
        SetCurrentWorkfile(nullptr);
        KitTest::TearDown();
    }
    void AddSeries(const char* name, const std::vector<double>& values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        page_->AddObject(made);
    }
    // The table as text, its date line left out; the view is deleted.
    static std::string Render(viewObject* view) {
        std::unique_ptr<Table> table(dynamic_cast<Table*>(view));
        if (!table) return std::string();
        std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
        std::string out, line;
        for (char c : std::string(text->Text()) + "\n") {
            if (c == '\r') continue;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.rfind("Date:", 0) != 0) out += line + "\n";
            line.clear();
        }
        return out;
    }

    workbook* book_ = nullptr;
    workfile* page_ = nullptr;
};

}  // namespace uitest
