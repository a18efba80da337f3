// The fixture of the workfile tests: the page hooks registered for the
// test (the previous ones back afterwards), no workfile open before it, and
// every workfile it opened closed after it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

class WorkfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    // A new workfile of one page; its workbook is current.
    workbook* NewWorkfile(int frequency, const char* start, const char* end, int crossSections = 1,
                          const char* name = nullptr) {
        workfile* made = CreatePage(nullptr, frequency, start, end, crossSections, nullptr, name);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return static_cast<workbook*>(made);
    }
    static workfile* Active() { return ActivePageOf(GetCurrentWorkfile()); }

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

// A workfile test whose questions are recorded in questions and answered
// with answer (6, Yes, unless the test sets another).
class QuestionedWorkfileTest : public WorkfileTest {
protected:
    void SetUp() override {
        WorkfileTest::SetUp();
        questions.clear();
        answer = 6;
        ObjectWindowAccess windows;
        windows.AskQuestion = Ask;
        windows_.emplace(windows);
    }
    void TearDown() override {
        windows_.reset();
        WorkfileTest::TearDown();
    }
    static inline std::vector<std::string> questions;
    static inline int answer = 6;

private:
    static int Ask(const char*, const char* text) {
        questions.push_back(text);
        return answer;
    }
    std::optional<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>> windows_;
};
