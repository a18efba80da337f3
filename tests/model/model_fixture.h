// An undated page for model tests, with series made from value lists and
// models compiled from source lines; the object factory registered for
// writing and reading models.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/object_record_access.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/data_startup.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "model/model.h"
#include "support/scoped_hook.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterRecordHooks();
        RegisterModelRecord();
        CreateUndatedPage(nullptr, pageLength_, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }
    // A page series of the values (NA past their end).
    static series* MakeSeries(const char* name, const std::vector<double>& values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        return made;
    }
    // A model of the lines, compiled; errors stay pending.
    static std::unique_ptr<Model> Compiled(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        auto model = std::make_unique<Model>();
        model->SetText(text.c_str());
        model->CompileSource();
        return model;
    }
    static OptionList Options(std::initializer_list<const char*> items) {
        OptionList list;
        for (const char* item : items) list.Add(item);
        return list;
    }
    // Sets the page sample to observations first..last (0-based).
    static void SetSample(int first, int last) {
        Page()->pageSample->SetRange(first, last);
    }

    int pageLength_ = 12;

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};
